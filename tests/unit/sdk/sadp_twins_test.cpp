/*
 * Plays lists of datagrams, each arriving by the socket or by the tap, into TappedTwins and checks
 * which ones it calls a second copy. A datagram is a second copy when equal bytes came by the
 * other path a short while before and have not been paired yet.
 */
#include "sdk/sadp/packet_tap.h"

#include <gtest/gtest.h>

#include <string>

using sdk::sadp::TappedTwins;
using namespace std::chrono_literals;

namespace {

struct Arrival {
  bool tapped;
  std::string bytes;
  int atMs;
  bool secondCopy; // what IsSecondCopy must answer
};

struct Case {
  const char *name;
  std::vector<Arrival> arrivals;
};

// In the case with the same path twice, two socket arrivals wait for their partners. The tap
// copies at 6 and 7 ms use up one each, so the one at 8 ms finds none left and counts as new.
class TappedTwinsTest : public testing::TestWithParam<Case> {};

TEST_P(TappedTwinsTest, HandsEachDatagramOnOnce) {
  TappedTwins twins;
  // Times are made up from a fixed start, so ageing out after 1500 ms is tested without waiting.
  const auto start = TappedTwins::Clock::time_point{} + 1h;
  int index = 0;
  for (const Arrival &a : GetParam().arrivals) {
    const sdk::protocol::ByteView bytes(reinterpret_cast<const std::uint8_t *>(a.bytes.data()),
                                        a.bytes.size());
    EXPECT_EQ(twins.IsSecondCopy(a.tapped, bytes, start + std::chrono::milliseconds(a.atMs)), a.secondCopy)
        << "arrival " << index;
    ++index;
  }
}

// The goodbye case: answer and goodbye reach the socket before the tap's copy of the answer is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, TappedTwinsTest,
    testing::Values(Case{"TapCopyAfterTheGoodbyeIsDropped",
                         {{false, "answer", 0, false},
                          {false, "goodbye", 1, false},
                          {true, "answer", 2, true},
                          {true, "goodbye", 3, true}}},
                    Case{"EitherPathMayComeFirst", {{true, "answer", 0, false}, {false, "answer", 1, true}}},
                    Case{"SamePathTwiceIsTwoDatagrams",
                         {{false, "announce", 0, false},
                          {false, "announce", 5, false},
                          {true, "announce", 6, true},
                          {true, "announce", 7, true},
                          {true, "announce", 8, false}}},
                    Case{"OnlyEqualBytesPair", {{false, "answer-1", 0, false}, {true, "answer-2", 1, false}}},
                    Case{"AFirstCopyAgesOut", {{true, "answer", 0, false}, {false, "answer", 1500, false}}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
