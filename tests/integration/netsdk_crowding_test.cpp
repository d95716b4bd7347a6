// A real user's logins while 32 other addresses crowd the camera's login port: silent connections, Hellos
// that never end, connections opened and closed at once, and password guessing, in a network namespace of
// the test's own. The user has logged in before from the same address, as the wizard does at every step.
#include "tests/integration/netsdk_harness.h"

#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/srp.h"
#include "tests/support/netns/netns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace netsdk_test {
namespace {

namespace proto = sdk::protocol;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kAttackers = 32;
constexpr int kLogins = 10;
constexpr auto kLoginBound = 10s;

// A connection to the camera from 127.0.1.(k+1); -1 when it could not be made.
int ConnectFrom(int k, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(0x7f000101 + static_cast<std::uint32_t>(k));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

Bytes HelloFrame(const Bytes &clientPublic) {
  return proto::EncodeFrame(proto::FrameType::kHello, proto::Encode(proto::HelloMessage{
                                                          proto::kProtocolVersion, "admin", clientPublic}));
}

// One wrong-password login from address k, with the protocol's own messages; true when it got an answer.
bool Guess(int k, std::uint16_t port, int n) {
  const int fd = ConnectFrom(k, port);
  if (fd < 0)
    return false;
  proto::SrpClient srp(proto::DefaultSrpParameters(), "admin", "guess-" + std::to_string(n));
  const auto deadline = [] { return Clock::now() + 3s; };
  proto::Frame frame;
  bool answered = false;
  if (proto::SendAll(fd, HelloFrame(srp.PublicKey()), deadline()) == proto::IoStatus::kOk &&
      proto::ReceiveFrame(fd, frame, deadline()) == proto::IoStatus::kOk &&
      frame.type == proto::FrameType::kChallenge) {
    auto challenge = proto::DecodeChallenge(frame.body);
    auto proof = challenge ? srp.ProcessChallenge(challenge->salt, challenge->serverPublic) : std::nullopt;
    if (proof &&
        proto::SendAll(
            fd, proto::EncodeFrame(proto::FrameType::kProof, proto::Encode(proto::ProofMessage{*proof})),
            deadline()) == proto::IoStatus::kOk)
      answered = proto::ReceiveFrame(fd, frame, deadline()) == proto::IoStatus::kOk;
  }
  ::close(fd);
  return answered;
}

// Address k's part of the flood, until stop: a quarter each hold silent connections, send half a Hello
// and wait, open and close at once, and guess the password. Bounded by stop and by a time limit.
void Crowd(int k, std::uint16_t port, const std::atomic<bool> &stop, std::atomic<int> &opened) {
  const auto end = Clock::now() + 60s;
  const Bytes hello = HelloFrame(Bytes(256, 7));
  std::vector<int> held;
  for (int n = 0; !stop && Clock::now() < end; ++n) {
    if (k % 4 == 3) {
      Guess(k, port, n);
      ++opened;
      continue;
    }
    const int fd = ConnectFrom(k, port);
    if (fd < 0) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    ++opened;
    if (k % 4 == 2) { // churning
      ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
      ::close(fd);
      continue;
    }
    if (k % 4 == 1) // slow Hello: its first half only
      ::send(fd, hello.data(), hello.size() / 2, MSG_NOSIGNAL);
    held.push_back(fd);
    // Hold two, and reopen as soon as the camera closes one.
    while (held.size() >= 2 && !stop) {
      std::vector<pollfd> fds;
      for (int h : held)
        fds.push_back({h, POLLIN, 0});
      ::poll(fds.data(), fds.size(), 20);
      for (std::size_t i = fds.size(); i-- > 0;) {
        std::uint8_t buffer[512];
        if (fds[i].revents && ::recv(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
          ::close(fds[i].fd);
          held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
  }
  for (int fd : held)
    ::close(fd);
}

TEST(NetsdkCrowding, AUserWhoLoggedInBeforeGetsThroughAFloodFrom32Addresses) {
  if (!netns::Available())
    GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
  netns::Namespace ns("crowd");
  netns::Entered inside(ns);
  // The camera's own bounds, not the shortened ones of the other tests: the flood meets what a camera has.
  CameraFixture camera(camsim::SimulatorOptions{});
  const auto first = Login(camera.port);
  ASSERT_GE(first, 0) << NET_DVR_GetLastError();
  NET_DVR_Logout_V30(first);

  std::atomic<bool> stop{false};
  std::atomic<int> opened{0};
  std::vector<std::thread> crowd;
  for (int k = 0; k < kAttackers; ++k)
    crowd.emplace_back([&, k] { Crowd(k, camera.port, stop, opened); });
  // The flood is under way: every address holds what it may, and the guessing has filled the schedule.
  const auto started = Clock::now();
  while (opened < 4 * kAttackers && Clock::now() - started < 10s)
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(1500ms);

  int failed = 0;
  std::vector<std::uint32_t> codes;
  for (int i = 0; i < kLogins; ++i) {
    // The user tries again, as the page's text says to, until the bound.
    const auto begin = Clock::now();
    std::int32_t handle = -1;
    while (handle < 0 && Clock::now() - begin < kLoginBound) {
      handle = Login(camera.port);
      if (handle < 0) {
        codes.push_back(NET_DVR_GetLastError());
        std::this_thread::sleep_for(100ms);
      }
    }
    if (handle < 0)
      ++failed;
    else
      NET_DVR_Logout_V30(handle);
  }
  stop = true;
  for (auto &thread : crowd)
    thread.join();
  EXPECT_EQ(failed, 0);
  // A refusal for load says so: the camera is busy, not the cable gone.
  EXPECT_EQ(
      std::count_if(codes.begin(), codes.end(), [](std::uint32_t c) { return c != proto::kCameraBusy; }), 0);
  std::printf("flood: %d connections; the user's refused attempts: %zu\n", opened.load(), codes.size());
}

} // namespace
} // namespace netsdk_test
