#include "tests/integration/netsdk_harness.h"

#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/messages.h"

#include <chrono>
#include <thread>

namespace netsdk_test {
namespace {

namespace proto = sdk::protocol;

TEST(NetsdkLogin, RightPasswordOpensAndWrongOnesGiveCodeOne) {
  CameraFixture camera;
  const auto handle = Login(camera.port);
  ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
  EXPECT_EQ(NET_DVR_GetLastError(), 0u);
  EXPECT_EQ(NET_DVR_Logout_V30(handle), 1);

  // An unknown user, a name in the wrong case and a bad or empty password all give the same code,
  // so the answer doesn't tell which part was wrong.
  struct Case {
    const char *user;
    const char *password;
  } refused[] = {
      {"admin", "wrong"}, {"admin", ""}, {"Admin", kPassword.c_str()}, {"nobody", kPassword.c_str()}};
  // Repeated failures grow the camera's delay, which stays below the bound: still code 1, never a time-out.
  for (int round = 0; round < 2; ++round)
    for (const auto &c : refused) {
      EXPECT_LT(Login(camera.port, c.password, c.user), 0);
      EXPECT_EQ(NET_DVR_GetLastError(), proto::kWrongUserOrPassword) << c.user << "/" << c.password;
    }
  // Eight refusals have gone before, two rounds of four. They may slow the camera down but must
  // not lock the account.
  EXPECT_GE(Login(camera.port), 0);
}

TEST(NetsdkLogin, BadArgumentsFailAtOnceWithTheirOwnCode) {
  CameraFixture camera;
  std::uint8_t info[80];
  // The camera does listen on its port, so the argument is the only reason to fail. The address
  // has to be a full dotted one: "localhost" isn't looked up and "127.0.0" lacks a part.
  struct Case {
    const char *address;
    std::uint16_t port;
    std::uint32_t code;
  } cases[] = {
      {"", camera.port, proto::kInvalidArgument},          {"127.0.0.1", 0, proto::kInvalidArgument},
      {"localhost", camera.port, proto::kInvalidArgument}, {"127.0.0", camera.port, proto::kInvalidArgument},
      {nullptr, camera.port, proto::kInvalidArgument},
  };
  for (const auto &c : cases) {
    EXPECT_LT(NET_DVR_Login_V30(c.address, c.port, "admin", kPassword.c_str(), info), 0);
    // A null address can't be streamed as text, so the message names it instead.
    EXPECT_EQ(NET_DVR_GetLastError(), c.code) << (c.address ? c.address : "null") << ":" << c.port;
  }
  // The table varies only address and port; the missing user name is tried on its own.
  EXPECT_LT(NET_DVR_Login_V30("127.0.0.1", camera.port, nullptr, kPassword.c_str(), info), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kInvalidArgument);
}

TEST(NetsdkLogin, NobodyListeningIsAConnectFailure) {
  // A port that was just free: bind, read it, close.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  // Port 0 was bound, so the number the kernel picked has to be read back before the socket is
  // closed.
  socklen_t size = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size);
  ::close(fd);
  // Loopback refuses a connection to a port without a listener at once, which is why the code is a
  // connect failure and not a time-out.
  EXPECT_LT(Login(ntohs(a.sin_port)), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kConnectFailed);
}

TEST(NetsdkLogin, HandlesAreNeverIssuedTwice) {
  CameraFixture camera;
  const auto first = Login(camera.port);
  const auto second = Login(camera.port);
  ASSERT_GE(first, 0);
  ASSERT_GT(second, first);
  EXPECT_EQ(NET_DVR_Logout_V30(first), 1);
  // The first logout used the handle up; a second one must fail rather than end some other
  // session.
  EXPECT_EQ(NET_DVR_Logout_V30(first), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kInvalidHandle);
  const auto third = Login(camera.port);
  // The first handle is free by now, yet the new one must lie above the second. A stale handle
  // therefore can't reach a later session.
  EXPECT_GT(third, second);

  // Cleanup ends the second and third sessions without a logout. The loop adds two numbers that no
  // login here returned.
  EXPECT_EQ(NET_DVR_Cleanup(), 1);
  Bytes record(records::kWirelessListSize);
  for (auto closed : {second, third, std::int32_t{-1}, std::int32_t{1 << 30}}) {
    // Command and size would suit an open session, which leaves the handle as the only thing to
    // refuse.
    EXPECT_EQ(NET_DVR_GetDVRConfig(closed, records::kGetWirelessList, -1, record.data(), 1048, nullptr), 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kInvalidHandle);
  }
  // Numbering goes on after a cleanup and doesn't start over.
  EXPECT_GT(Login(camera.port), third);
}

TEST(NetsdkLogin, ErrorStateBelongsToEachThread) {
  CameraFixture camera;
  // Sets this thread's error to 0, the value that the other thread's failure must leave alone.
  ASSERT_GE(Login(camera.port), 0);
  std::uint32_t otherThread = 0;
  // The join comes before otherThread is read, so a plain variable is enough.
  std::thread([&] {
    Login(camera.port, "wrong");
    otherThread = NET_DVR_GetLastError();
  }).join();
  EXPECT_EQ(otherThread, proto::kWrongUserOrPassword);
  EXPECT_EQ(NET_DVR_GetLastError(), 0u);
}

TEST(NetsdkLogin, CameraCapsItsOpenSessions) {
  auto options = CameraFixture::FastOptions();
  // Two logins fill the cap, so the third fails although its password is right.
  options.maxSessionsPerCamera = 2;
  CameraFixture camera(options);
  const auto a = Login(camera.port);
  const auto b = Login(camera.port);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_LT(Login(camera.port), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kCameraBusy);
  NET_DVR_Logout_V30(a);
  // The camera reaps the closed session in its own time: try for a while.
  std::int32_t c = -1;
  // At most 100 tries with 10 ms between them, so about a second of waiting before the test gives
  // up.
  for (int i = 0; i < 100 && c < 0; ++i) {
    c = Login(camera.port);
    if (c < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(c, 0);
  NET_DVR_Cleanup();
}

// Connections that never log in, from several addresses, reopened the moment the camera closes them: half
// stay silent, half send a Hello and then nothing.
class IdleFlood {
public:
  explicit IdleFlood(std::uint16_t port) : port_(port), thread_([this] { Run(); }) {}
  ~IdleFlood() {
    // Run checks the flag after each poll of at most 20 ms, and closes its sockets before it ends.
    stop_ = true;
    thread_.join();
  }
  int Opened() const { return opened_; }

private:
  int Open(std::size_t k) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 100 + k % 6);
    ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // Odd slots send the Hello. As 6 is even, a source address is either silent or sends Hellos in
    // all its slots.
    if (k % 2) {
      const auto hello = proto::EncodeFrame(
          proto::FrameType::kHello,
          proto::Encode(proto::HelloMessage{proto::kProtocolVersion, "admin", Bytes(256, 7)}));
      ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
    }
    // Counts every opening, replacements included, whether or not the connect succeeded.
    ++opened_;
    return fd;
  }
  void Run() {
    std::vector<pollfd> fds;
    for (std::size_t k = 0; k < 24; ++k)
      fds.push_back({Open(k), POLLIN, 0});
    while (!stop_) {
      ::poll(fds.data(), fds.size(), 20);
      for (std::size_t k = 0; k < fds.size(); ++k) {
        std::uint8_t buffer[4096];
        // Received bytes, such as an answer to the Hello, are thrown away and the connection
        // stays. A result of 0 or less means it is finished, and the same slot is opened again
        // with the same address and behaviour.
        if (fds[k].revents && ::recv(fds[k].fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
          ::close(fds[k].fd);
          fds[k].fd = Open(k);
        }
        fds[k].revents = 0;
      }
    }
    for (auto &fd : fds)
      ::close(fd.fd);
  }

  std::uint16_t port_;
  std::atomic<bool> stop_{false};
  std::atomic<int> opened_{0};
  // Has to stay the last member: the constructor starts the thread in its initializer list, and
  // members are set up in declaration order, so Run finds stop_ and opened_ ready.
  std::thread thread_;
};

TEST(NetsdkLogin, LoginsSucceedDuringAnIdleFlood) {
  CameraFixture camera;
  // The flood opens 24 connections at first, so a count of 48 means 24 replacements. Declared
  // after the camera, it ends before the camera stops.
  IdleFlood flood(camera.port);
  // Past the first-message limit, so that the camera has dropped and the flood reopened connections.
  while (flood.Opened() < 48)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int i = 0; i < 10; ++i) {
    const auto handle = Login(camera.port);
    ASSERT_GE(handle, 0) << "login " << i << ": " << NET_DVR_GetLastError();
    // A request shows that the session works, not only that the login was let in.
    Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    EXPECT_EQ(NET_DVR_Logout_V30(handle), 1);
  }
}

TEST(NetsdkLogin, ARefusalForLoadIsCameraBusyNotALostConnection) {
  CameraFixture camera;
  // This address's connections that have not logged in are all taken by silent ones.
  std::vector<int> silent;
  for (int k = 0; k < 2; ++k) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(camera.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to), 0);
    silent.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50)); // both admitted
  EXPECT_LT(Login(camera.port), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kCameraBusy);
  for (const int fd : silent)
    ::close(fd);
}

TEST(NetsdkLogin, CameraEndsIdleSessions) {
  auto options = CameraFixture::FastOptions();
  options.idleTimeout = std::chrono::milliseconds(50);
  CameraFixture camera(options);
  const auto handle = Login(camera.port);
  ASSERT_GE(handle, 0);
  // Four times the idle limit, to leave the camera time to notice.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Bytes record(records::kWirelessListSize);
  EXPECT_EQ(NET_DVR_GetDVRConfig(handle, records::kGetWirelessList, -1, record.data(), 1048, nullptr), 0);
  // The handle itself is still known to the library; it is the connection behind it that has gone.
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kConnectionLost);
  NET_DVR_Logout_V30(handle);
}

TEST(NetsdkLogin, CameraThatStopsAnsweringGivesAnErrorWithinTheBound) {
  CameraFixture camera;
  // Long enough for a login on a loaded machine, short enough for the test.
  const auto kBound = std::chrono::milliseconds(1000);
  TimeoutBound bound(static_cast<int>(kBound.count()));
  // Uses the steady clock, so a change of the system time can't distort the measurement.
  const auto elapsedOf = [](auto call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
  };

  { // Silent from the start: the login's exchange runs out.
    Relay relay(camera.port);
    relay.Hold();
    // Starts at 0, which would count as a valid handle, so only a real failure passes the check
    // below.
    std::int32_t handle = 0;
    const auto elapsed = elapsedOf([&] { handle = Login(relay.Port()); });
    EXPECT_LT(handle, 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kTimedOut);
    // Twice the bound leaves room for scheduling delays, while a call that hangs still fails the
    // test.
    EXPECT_LT(elapsed, 2 * kBound);
  }
  { // Silent after the login: the next request runs out, and the session stays failed.
    Relay relay(camera.port);
    const auto handle = Login(relay.Port());
    ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
    relay.Hold();
    Bytes record(records::kNetworkConfigSize);
    int result = 1;
    const auto elapsed = elapsedOf([&] {
      result = NET_DVR_GetDVRConfig(handle, records::kGetNetworkConfig, -1, record.data(), 1956, nullptr);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kTimedOut);
    EXPECT_LT(elapsed, 2 * kBound);
    // A second request on the failed session must give the same code again, without a fresh answer
    // from the camera.
    EXPECT_EQ(NET_DVR_GetDVRConfig(handle, records::kGetNetworkConfig, -1, record.data(), 1956, nullptr), 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kTimedOut);
    // A failed session keeps its handle until it is logged out.
    EXPECT_EQ(NET_DVR_Logout_V30(handle), 1);
  }
}

TEST(NetsdkLogin, TheLibrarysStopEndsALoginThatWaits) {
  // A camera that takes the connection and never answers: the login would wait for its whole bound.
  TimeoutBound bound(60'000);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t size = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &size);

  std::int32_t handle = 0;
  std::uint32_t code = 0;
  std::thread login([&] {
    handle = Login(ntohs(a.sin_port));
    code = NET_DVR_GetLastError();
  });
  // Connected: the login is past its connect and waits for the camera's answer, or is about to.
  const int camera = ::accept(listener, nullptr, nullptr);
  EXPECT_EQ(NET_DVR_Cleanup(), 1);
  login.join();
  EXPECT_LT(handle, 0);
  EXPECT_EQ(code, proto::kConnectionLost); // ended by the stop, not by the bound
  ::close(camera);
  ::close(listener);
}

} // namespace
} // namespace netsdk_test
