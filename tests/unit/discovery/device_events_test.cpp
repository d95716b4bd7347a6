#include "discovery/device_events.h"

#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>
#include <string>
#include <vector>

namespace {

using discoverytest::DeviceFields;
using discoverytest::MakeDevice;

// Cameras by letter; b and B differ only in letter case, d shares a's identity, e shares a's MAC.
DeviceFields Camera(char name) {
  switch (name) {
  case 'a':
    return {"cam-a", "02-00-00-00-00-0a"};
  case 'b':
    return {"cam-b", "02-00-00-00-00-0b"};
  case 'B':
    return {"CAM-B", "02-00-00-00-00-0B"};
  case 'c':
    return {"cam-c", "02-00-00-00-00-0c"};
  case 'd':
    return {"cam-a", "02-00-00-00-00-0d"};
  case 'e':
    return {"cam-e", "02-00-00-00-00-0a"};
  }
  return {};
}

// One event: the camera, the kind, and a tag in the label that tells the events' records apart.
struct Event {
  char camera;
  std::int32_t kind;
  std::string tag;
};

DeviceRecord RecordOf(const Event &event) {
  DeviceFields fields = Camera(event.camera);
  fields.cameraLabel = event.tag;
  fields.ipAddress = "10.0.0." + std::to_string(static_cast<int>(event.camera));
  return MakeDevice(fields, event.kind);
}

struct SequenceCase {
  const char *name;
  std::vector<Event> events;
  std::vector<std::size_t> expected; // the live list: which events' records, in order
};

class EventSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(EventSequence, LeavesTheLiveList) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  for (const Event &event : GetParam().events) {
    const DeviceRecord record = RecordOf(event);
    ASSERT_TRUE(harness.sadp.Deliver(record.bytes.data()));
  }
  std::vector<DeviceRecord> expected;
  for (std::size_t index : GetParam().expected)
    expected.push_back(RecordOf(GetParam().events[index]));
  EXPECT_EQ(view.m_liveDevices, expected);
  EXPECT_TRUE(view.m_listedDevices.empty());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceEventCallback, EventSequence,
    testing::Values(
        SequenceCase{"KindOneTwiceListsTheCameraTwice", {{'a', 1, "1"}, {'a', 1, "1"}}, {0, 1}},
        SequenceCase{"KindFourAppendsAsKindOne", {{'a', 4, "1"}, {'b', 1, "2"}, {'a', 4, "3"}}, {0, 1, 2}},
        SequenceCase{"UpdateOverwritesEveryMatchInPlace",
                     {{'a', 1, "1"}, {'b', 1, "2"}, {'a', 4, "3"}, {'a', 2, "new"}},
                     {3, 1, 3}},
        SequenceCase{"UpdateOfAnUnlistedCameraAddsNothing", {{'a', 1, "1"}, {'b', 2, "2"}}, {0}},
        SequenceCase{"RemovalTakesEveryDuplicateAndKeepsTheOrder",
                     {{'a', 1, "1"}, {'b', 1, "2"}, {'a', 4, "3"}, {'c', 1, "4"}, {'a', 3, ""}},
                     {1, 3}},
        SequenceCase{"RemovalOfAnUnlistedCameraChangesNothing", {{'a', 1, "1"}, {'b', 3, ""}}, {0}},
        SequenceCase{"RemovedCameraCanComeBack", {{'a', 1, "1"}, {'a', 3, ""}, {'a', 1, "2"}}, {2}},
        SequenceCase{"OtherKindsChangeNothing",
                     {{'a', 1, "1"},
                      {'a', 0, "x"},
                      {'b', 5, "x"},
                      {'a', -1, "x"},
                      {'a', -3, "x"},
                      {'b', INT_MIN, "x"},
                      {'a', INT_MAX, "x"},
                      {'a', 0x101, "x"}},
                     {0}},
        SequenceCase{"KeysDifferingInCaseAreOtherCameras",
                     {{'b', 1, "1"}, {'B', 1, "2"}, {'B', 2, "3"}, {'b', 3, ""}},
                     {2}},
        SequenceCase{"SameIdentityOrSameMacAreOtherCameras",
                     {{'a', 1, "1"}, {'d', 1, "2"}, {'e', 1, "3"}, {'d', 2, "4"}, {'a', 3, ""}},
                     {3, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeviceEventCallback, NullRecordIsIgnored) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  EXPECT_TRUE(harness.sadp.Deliver(nullptr));
  EXPECT_TRUE(view.m_liveDevices.empty());
}

// Whether the callback returns while the user-interface thread holds the lock: a record that fails the
// validity test is dropped without taking it. The bound only ends a failing test.
bool ReturnsWhileLocked(CLaunaraView &view, const std::uint8_t *record) {
  view.m_deviceLock.lock();
  auto done = std::async(std::launch::async, [&] { DeviceEventCallback(record, &view); });
  const bool returned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  view.m_deviceLock.unlock();
  done.wait();
  return returned;
}

struct ValidityCase {
  const char *name;
  std::size_t nonZeroUpTo; // bytes 0 to this one are non-zero, the rest zero
};

class Validity : public testing::TestWithParam<ValidityCase> {};

TEST_P(Validity, RecordWithoutAShortTextIsDropped) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  DeviceRecord record;
  std::fill_n(record.bytes.begin(), GetParam().nonZeroUpTo, 0x01); // resultKind 0x01010101
  EXPECT_TRUE(ReturnsWhileLocked(view, record.bytes.data()));
  EXPECT_TRUE(view.m_liveDevices.empty());
}

INSTANTIATE_TEST_SUITE_P(DeviceEventCallback, Validity,
                         testing::Values(ValidityCase{"First288Bytes", 288},
                                         ValidityCase{"WholeRecord", 500}),
                         [](const auto &info) { return std::string(info.param.name); });

// The bound of the validity texts, pinned at the last one's 64th byte: no other text reaches it.
struct ZeroAtCase {
  const char *name;
  std::size_t zeroAt; // the only zero byte of the first 288
  bool passes;
};

void PrintTo(const ZeroAtCase &c, std::ostream *os) {
  *os << c.name;
}

class ValidityBound : public testing::TestWithParam<ZeroAtCase> {};

TEST_P(ValidityBound, OneZeroByteWithinAnyTextsFirst64BytesIsEnough) {
  std::vector<std::uint8_t> head(288, 'x');
  if (GetParam().zeroAt < head.size())
    head[GetParam().zeroAt] = 0;
  EXPECT_EQ(PassesValidityTest(head.data()), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(DeviceEventCallback, ValidityBound,
                         testing::Values(ZeroAtCase{"NoZero", 288, false},
                                         ZeroAtCase{"LastTextsLastByte", 287, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DeviceEventCallback, ValidityTestReadsNothingPastThe288Bytes) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  // Exactly the tested bytes: AddressSanitizer reports any read beyond them.
  std::vector<std::uint8_t> head(DeviceRecord::kValidityTestSpan, 'x');
  EXPECT_TRUE(ReturnsWhileLocked(view, head.data()));
}

TEST(DeviceEventCallback, RecordShortOnlyAtTheLastTextIsKept) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  // Bytes 0 to 271 non-zero; the kind's own zero bytes at 273 end the text at 224.
  DeviceRecord record;
  std::fill_n(record.bytes.begin(), DeviceRecord::kResultKindOffset, 'x');
  record.SetResultKind(kDeviceAppeared);
  harness.sadp.Deliver(record.bytes.data());
  ASSERT_EQ(view.m_liveDevices.size(), 1u);
  EXPECT_EQ(view.m_liveDevices[0], record);
  EXPECT_EQ(view.m_liveDevices[0].ipAddress(),
            std::string(DeviceRecord::kResultKindOffset - 80, 'x') + "\x01");
}

TEST(DeviceEventCallback, RecordIsCopiedWhole) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  DeviceRecord record = RecordOf({'a', 1, "1"});
  for (std::size_t offset : {112u, 118u, 127u, 499u}) // bytes the program never reads
    record.bytes[offset] = 0xA5;
  DeviceRecord delivered = record;
  harness.sadp.Deliver(delivered.bytes.data());
  delivered.bytes.fill(0); // the library's buffer is valid during the call only
  ASSERT_EQ(view.m_liveDevices.size(), 1u);
  EXPECT_EQ(view.m_liveDevices[0], record);
}

} // namespace
