/*
 * Tests the protected session on the wire: what a capture of it shows, what becomes of requests
 * that are replayed, altered, dropped or taken from another session, and whether a peer without
 * the right verifier is refused. Relay sits between library and camera, and its filter runs on the
 * relay's thread, once for each frame from the library. The filters find requests with IsSealed
 * and pick them by their order, so an extra request placed ahead of the chosen one would shift the
 * target. Outcomes are checked on the camera as well as in the library's answer.
 */
#include "tests/integration/netsdk_harness.h"

#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/srp.h"

namespace netsdk_test {
namespace {

namespace proto = sdk::protocol;

// The type is the first byte of a frame. Relay passes on whole frames only, so that byte is
// present.
bool IsSealed(const Bytes &frame) {
  return frame[0] == static_cast<std::uint8_t>(proto::FrameType::kSealed);
}

TEST(NetsdkSecurity, CaptureOfAWholeSessionHoldsNoSecret) {
  CameraFixture camera;
  Relay relay(camera.port);
  const std::string newPassword = "Fresh-Secret-93";
  const std::string wifiKey = "wifi-key-Zebra-5521";

  auto handle = Login(relay.Port());
  ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
  const Bytes accounts = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  ASSERT_TRUE(Write(handle, records::kSetUserAccounts, WithPassword(accounts, 0, newPassword)));
  // The relay serves one connection at a time, so the first session has to end before the second
  // login can get through.
  NET_DVR_Logout_V30(handle);
  handle = Login(relay.Port(), newPassword);
  ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
  Read(handle, records::kGetWirelessList, records::kWirelessListSize);
  ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", wifiKey)));
  NET_DVR_Logout_V30(handle);
  // Shows that the key did cross the relay. Without this, its absence from the capture would prove
  // nothing.
  EXPECT_EQ(camera.Camera().wifi.key, wifiKey);

  const Bytes wire = relay.Captured();
  // The accounts were read once and written once, so more than two such records must have passed.
  // This guards against searching an almost empty capture.
  EXPECT_GT(wire.size(), 2 * records::kUserAccountsSize);
  for (const auto &secret : {kPassword, newPassword, wifiKey})
    EXPECT_FALSE(Contains(wire, secret)) << secret;
  // Nor the records' plain texts: they travel sealed.
  EXPECT_FALSE(Contains(wire, "127.0.0.53"));
  EXPECT_FALSE(Contains(wire, "Kestrova"));
}

// Each case spoils the library's frames on the way to the camera in its own way.
struct TamperCase {
  const char *name;
  bool secondApplies; // the genuine second request reached the camera before the spoiled frame
  // Given every frame so far and the current one, returns what the camera receives instead.
  std::vector<Bytes> (*spoil)(std::vector<Bytes> &seen, const Bytes &frame);
};

TEST(NetsdkSecurity, ReplayedOrAlteredRequestsAreRefused) {
  // The current frame isn't in seen yet when a case runs, so a count of one sealed frame means
  // that this is the second request. Frames of the login aren't sealed and pass unchanged.
  const TamperCase cases[] = {
      {"replay of the first request", false,
       [](std::vector<Bytes> &seen, const Bytes &frame) {
         const auto sealed = std::count_if(seen.begin(), seen.end(), IsSealed);
         if (IsSealed(frame) && sealed == 1)
           return std::vector<Bytes>{*std::find_if(seen.begin(), seen.end(), IsSealed)};
         return std::vector<Bytes>{frame};
       }},
      {"request sent twice", true,
       [](std::vector<Bytes> &seen, const Bytes &frame) {
         const auto sealed = std::count_if(seen.begin(), seen.end(), IsSealed);
         if (IsSealed(frame) && sealed == 1)
           return std::vector<Bytes>{frame, frame};
         return std::vector<Bytes>{frame};
       }},
      {"one bit of the ciphertext", false,
       [](std::vector<Bytes> &seen, const Bytes &frame) {
         Bytes out = frame;
         // The middle of the frame lies in the sealed content, well behind the header, so the
         // length stays right and only the content is damaged.
         if (IsSealed(frame) && std::count_if(seen.begin(), seen.end(), IsSealed) == 1)
           out[out.size() / 2] ^= 0x04;
         return std::vector<Bytes>{out};
       }},
      {"request dropped", false,
       [](std::vector<Bytes> &seen, const Bytes &frame) {
         if (IsSealed(frame) && std::count_if(seen.begin(), seen.end(), IsSealed) == 1)
           return std::vector<Bytes>{};
         return std::vector<Bytes>{frame};
       }},
  };
  for (const auto &c : cases) {
    CameraFixture camera;
    TimeoutBound bound(2000); // the dropped request is never answered
    // Declared before the relay, so it outlives the relay's thread, which fills it through the
    // filter.
    std::vector<Bytes> seen;
    Relay relay(camera.port, [&](const Bytes &frame) {
      auto out = c.spoil(seen, frame);
      // Added only after the case has run; the counting in the cases relies on that.
      seen.push_back(frame);
      return out;
    });
    const auto handle = Login(relay.Port());
    ASSERT_GE(handle, 0) << c.name << ": " << NET_DVR_GetLastError();
    // First request: a wireless write with key one; second: the same write with key two.
    ASSERT_TRUE(
        Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", "key-number-one")))
        << c.name;
    // With the request sent twice, the genuine copy arrives first and is answered, so this write
    // succeeds. The other cases keep the genuine frame from the camera, and it fails.
    const bool second =
        Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", "key-number-two"));
    EXPECT_EQ(second, c.secondApplies) << c.name;
    // The key in the camera tells which write was applied, whatever the library reported.
    EXPECT_EQ(camera.Camera().wifi.key, c.secondApplies ? "key-number-two" : "key-number-one") << c.name;
    // The session is over for good: the camera closed it at the spoiled frame.
    EXPECT_FALSE(
        Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", "key-number-three")))
        << c.name;
    const auto code = NET_DVR_GetLastError();
    // Which code appears depends on how the session ended: the dropped request runs out of time,
    // while in the other cases the camera closes the connection.
    EXPECT_TRUE(code == proto::kConnectionLost || code == proto::kProtocolError || code == proto::kTimedOut)
        << c.name << ": " << code;
    EXPECT_NE(camera.Camera().wifi.key, "key-number-three") << c.name;
    NET_DVR_Logout_V30(handle);
  }
}

TEST(NetsdkSecurity, RequestsFromAnotherSessionAreRefused) {
  CameraFixture camera;
  std::vector<Bytes> recorded;
  // Set on the test's thread and cleared by the filter on the relay's thread.
  std::atomic<bool> injecting{false};
  Relay relay(camera.port, [&](const Bytes &frame) {
    if (!IsSealed(frame))
      return std::vector<Bytes>{frame};
    if (!injecting) {
      // Keeps the first session's requests in the order they were sent.
      recorded.push_back(frame);
      return std::vector<Bytes>{frame};
    }
    // The second session's first request is swapped for the first session's password change.
    injecting = false;
    // Entry 0 is the read of the accounts and entry 1 the first password change. Another request
    // ahead of it in the first session would move that index.
    return std::vector<Bytes>{recorded.at(1)};
  });
  auto handle = Login(relay.Port());
  ASSERT_GE(handle, 0);
  const Bytes accounts = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  ASSERT_TRUE(Write(handle, records::kSetUserAccounts, WithPassword(accounts, 0, "attacker-wants")));
  // Sets the original password again, so a later login with the other one could succeed only if
  // the replayed change had been applied. The accounts are read anew for this write.
  ASSERT_TRUE(
      Write(handle, records::kSetUserAccounts,
            WithPassword(Read(handle, records::kGetUserAccounts, records::kUserAccountsSize), 0, kPassword)));
  NET_DVR_Logout_V30(handle);

  // Can be set before the login, because only sealed frames reach the swap.
  injecting = true;
  handle = Login(relay.Port());
  ASSERT_GE(handle, 0);
  Bytes record(records::kWirelessListSize);
  // The camera gets the old password change in place of this request, so no list may come back.
  EXPECT_EQ(NET_DVR_GetDVRConfig(handle, records::kGetWirelessList, -1, record.data(), 1048, nullptr), 0);
  NET_DVR_Logout_V30(handle);
  // Goes straight to the camera and past the relay, so the answer shows what the camera itself
  // holds.
  EXPECT_LT(Login(camera.port, "attacker-wants"), 0);
  EXPECT_GE(Login(camera.port, kPassword), 0);
  NET_DVR_Cleanup();
}

// A camera that doesn't hold the verifier can't finish the exchange, even when it says "accepted".
TEST(NetsdkSecurity, ImpostorCameraIsNotTrusted) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  ::listen(listener, 1);
  socklen_t size = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &size);

  std::thread impostor([listener] {
    const int fd = ::accept(listener, nullptr, nullptr);
    // Each send and receive gets five seconds of its own, so once a connection is accepted the
    // thread ends even if the library hangs up early.
    const auto deadline = [] { return proto::Clock::now() + std::chrono::seconds(5); };
    proto::Frame frame;
    // The Hello has to be taken off the connection first, but its content isn't used.
    proto::ReceiveFrame(fd, frame, deadline());
    // A verifier of a guessed password: the exchange runs, but the proof can't fit.
    proto::SrpServer srp(proto::DefaultSrpParameters(), "admin",
                         proto::MakeSrpVerifier(proto::DefaultSrpParameters(), "admin", "a guess"));
    proto::SendAll(fd,
                   proto::EncodeFrame(proto::FrameType::kChallenge,
                                      proto::Encode(proto::ChallengeMessage{srp.Salt(), srp.PublicKey()})),
                   deadline());
    // Waits for the library's next message, so that the acceptance arrives at the point where a
    // real camera would send it.
    proto::ReceiveFrame(fd, frame, deadline());
    // The 32 bytes of value 1 stand in the place of the camera's proof. The library has to check
    // them and not rely on the frame type.
    proto::SendAll(
        fd,
        proto::EncodeFrame(proto::FrameType::kAccepted, proto::Encode(proto::AcceptedMessage{Bytes(32, 1)})),
        deadline());
    ::close(fd);
  });
  EXPECT_LT(Login(ntohs(a.sin_port)), 0);
  // A code of its own, so a program can tell a false camera from a wrong password.
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kCameraNotAuthentic);
  // Joined before the listening socket is closed, because the thread accepts on it.
  impostor.join();
  ::close(listener);
}

} // namespace
} // namespace netsdk_test
