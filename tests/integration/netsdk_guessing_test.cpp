// How fast a password can be guessed against one camera, with one connection and with several at once, in
// a network namespace of the test's own. The camera's schedule bounds the wrong-password answers per
// account however many connections share the guessing, and the real user logs in again once it stops.
// The schedule is shortened (a 50 ms cap instead of 1 s) so that a minute's worth takes seconds.
#include "tests/integration/netsdk_harness.h"

#include "tests/support/netns/netns.h"
#include "sdk/protocol/error_codes.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace netsdk_test {
namespace {

namespace proto = sdk::protocol;
using namespace std::chrono_literals;

constexpr auto kCap = 50ms;
constexpr auto kRun = 3s;

struct Tally {
  std::atomic<int> wrong{0};
  std::atomic<int> busy{0};
  std::atomic<int> other{0};
};

// Guesses from several connections at once until the run is over.
void Guess(std::uint16_t port, int attackers, Tally &tally) {
  const auto end = std::chrono::steady_clock::now() + kRun;
  std::vector<std::thread> threads;
  for (int a = 0; a < attackers; ++a)
    threads.emplace_back([&, a] {
      for (int guess = 0; std::chrono::steady_clock::now() < end; ++guess) {
        const auto handle = Login(port, "guess-" + std::to_string(a) + "-" + std::to_string(guess));
        const auto code = NET_DVR_GetLastError();
        if (handle >= 0)
          NET_DVR_Logout_V30(handle);
        (code == proto::kWrongUserOrPassword ? tally.wrong
         : code == proto::kCameraBusy        ? tally.busy
                                             : tally.other)++;
      }
    });
  for (auto &thread : threads)
    thread.join();
}

TEST(NetsdkGuessing, ParallelConnectionsGuessNoFasterThanOne) {
  if (!netns::Available())
    GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
  netns::Namespace ns("guess");
  netns::Entered inside(ns);
  auto options = CameraFixture::FastOptions();
  options.throttle = {10ms, kCap};
  // Every attacker comes from the namespace's loopback: let them all in at once, so that only the schedule
  // holds them back (a connection closed the moment it is refused still counts until the camera reaps it).
  options.maxUnprovenPerPeer = 32;
  options.maxSessionsPerCamera = 16;
  CameraFixture camera(options);

  // At the cap, one refusal per cap per account, plus the first few of the ramp and the short queue.
  const int bound = static_cast<int>(kRun / kCap) + 6;
  for (int attackers : {1, 4, 8}) {
    Tally tally;
    Guess(camera.port, attackers, tally);
    const double perMinute = tally.wrong * (60s / std::chrono::duration<double>(kRun));
    std::printf("%d attackers: %d wrong-password answers in %lld s (%.0f a minute at a %lld ms cap, %.0f a "
                "minute at 1 s), %d busy, %d other\n",
                attackers, tally.wrong.load(), static_cast<long long>(kRun / 1s), perMinute,
                static_cast<long long>(kCap.count()), perMinute * kCap / 1s, tally.busy.load(),
                tally.other.load());
    EXPECT_LE(tally.wrong, bound) << attackers << " attackers";
    EXPECT_GT(tally.wrong, 0) << attackers << " attackers";
    EXPECT_EQ(tally.other, 0) << attackers << " attackers";
    // The guessing has stopped: the real user gets in at once.
    const auto handle = Login(camera.port);
    EXPECT_GE(handle, 0) << "after " << attackers << " attackers: " << NET_DVR_GetLastError();
    NET_DVR_Logout_V30(handle);
  }
  NET_DVR_Cleanup();
}

} // namespace
} // namespace netsdk_test
