// libSadp.so against simulated cameras on plain loopback: the event kinds, the address change and its
// refusals, replays, and the guarantees of SADP_Stop.
#include "tests/integration/sadp_harness.h"

#include "sdk/sadp/known_cameras.h"
#include "sdk/sadp/sadp_errors.h"

#include <poll.h>

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace sadp_test;
using namespace sdk::sadp;

namespace {

class SadpLoopback : public ::testing::Test {
protected:
  static void SetUpTestSuite() { UseOwnDiscoveryPort(); }
};

// A socket that hears what the library sends to the cameras, as a camera (or an eavesdropper) would.
class Listener {
public:
  Listener() : fd_(OpenUdpSocket(DiscoveryPort(), true)) {}
  ~Listener() { close(fd_); }
  // The next datagram of that type, within the timeout, and who sent it.
  std::optional<Bytes> Next(MessageType type, std::chrono::milliseconds timeout = kEventTimeout,
                            Peer *sender = nullptr) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::array<std::uint8_t, kMaxDatagramSize> buffer;
    while (std::chrono::steady_clock::now() < end) {
      pollfd fd{fd_, POLLIN, 0};
      poll(&fd, 1, 50);
      Peer from;
      const long size = ReceiveDatagram(fd_, buffer.data(), buffer.size(), from);
      if (size > 0 && PeekType(ByteView(buffer.data(), size)) == type) {
        if (sender)
          *sender = from;
        return Bytes(buffer.begin(), buffer.begin() + size);
      }
    }
    return std::nullopt;
  }
  // Sends datagram to the cameras, as the library would.
  void Replay(ByteView datagram) { SendToEveryInterface(fd_, datagram, DiscoveryPort()); }
  int Fd() const { return fd_; }

private:
  int fd_;
};

// Asks the cameras from a port of its own and waits for an answer.
class Prober {
public:
  Prober() : fd_(OpenUdpSocket(0, false)) {}
  ~Prober() { close(fd_); }
  bool Ask() {
    SendToEveryInterface(fd_, Encode(Inquiry{4242}), DiscoveryPort());
    const auto end = std::chrono::steady_clock::now() + kEventTimeout;
    std::array<std::uint8_t, kMaxDatagramSize> buffer;
    while (std::chrono::steady_clock::now() < end) {
      pollfd fd{fd_, POLLIN, 0};
      poll(&fd, 1, 50);
      Peer from;
      const long size = ReceiveDatagram(fd_, buffer.data(), buffer.size(), from);
      if (size > 0 && DecodeAnswer(ByteView(buffer.data(), size)))
        return true;
    }
    return false;
  }

private:
  int fd_;
};

// Sends an announcement of a camera that exists only in this datagram, from the discovery port.
void Announce(int fd, const std::string &identity, std::uint8_t macTail, const std::string &label = "Fake") {
  CameraDescription camera;
  camera.identity = identity;
  camera.mac = {0x02, 0x00, 0x00, 0x00, 0x00, macTail};
  camera.address = *ParseAddress("127.0.0.200");
  camera.mask = *ParseAddress("255.0.0.0");
  camera.loginPort = 8000;
  camera.label = label;
  SendToEveryInterface(fd, Encode(Answer{MessageType::kAnnounce, 0, camera}), AnnouncePort());
}

TEST_F(SadpLoopback, EventKindsFromFirstSightToGoodbye) {
  Library library;
  Cameras cameras({"127.0.0.21", "127.0.0.22"});
  cameras.Start();
  const auto mac = cameras.Mac(0);

  // The start's announcement, then an inquiry's answer for the same camera: one first sighting only.
  auto appeared = library.Log().WaitForKind(kDeviceAppeared, mac);
  ASSERT_TRUE(appeared);
  ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, cameras.Mac(1)));
  SADP_SendInquiry();
  EXPECT_EQ(appeared->Identity(), cameras.Store().Get(0).serial);
  EXPECT_EQ(appeared->Mac(), "02-4C-51-00-00-01");
  EXPECT_EQ(appeared->Address(), "127.0.0.21");
  EXPECT_EQ(appeared->Text(device_layout::kMask, 16), "255.0.0.0");
  EXPECT_EQ(appeared->Text(device_layout::kGateway, 176), "0.0.0.0");
  EXPECT_EQ(appeared->Label(), cameras.Store().Get(0).label);
  EXPECT_EQ(record_bytes::ReadU16(appeared->record, device_layout::kLoginPort),
            cameras.Store().Get(0).loginPort);
  for (std::size_t offset : {0, 128, 176, 224})
    EXPECT_FALSE(appeared->Text(offset, 64).empty()) << offset;

  // A change of what the camera announces: kind 2 with the new data.
  ASSERT_EQ(cameras.Store().Update(0,
                                   [](camsim::Camera &camera) {
                                     camera.label = "Porch";
                                     return 0u;
                                   }),
            0u);
  auto changed = library.Log().WaitForKind(kDeviceChanged, mac);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->Label(), "Porch");

  // Goodbye: kind 3 for each camera.
  cameras.Stop();
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceGone, mac));
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceGone, cameras.Mac(1)));
  EXPECT_EQ(library.Log().Count(kDeviceAppeared, mac), 1u);
}

TEST_F(SadpLoopback, CameraSilentForSeveralInquiriesIsGone) {
  Library library;
  Listener camera;
  Announce(camera.Fd(), "SILENT-1", 0x31);
  ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, "02-00-00-00-00-31"));
  // Each inquiry is seen going out before the next is asked for, so that none is merged with another. The
  // camera is reported gone as the inquiry after its last missed one goes out; a late copy of its
  // announcement (from the packet tap) may count as one answer more.
  const std::string mac = "02-00-00-00-00-31";
  std::uint32_t last = 0;
  unsigned inquiries = 0;
  while (library.Log().Count(kDeviceGone, mac) == 0 && inquiries <= kMissedInquiriesUntilGone + 1) {
    SADP_SendInquiry();
    ++inquiries;
    for (;;) {
      auto inquiry = camera.Next(MessageType::kInquiry);
      ASSERT_TRUE(inquiry);
      if (const auto id = DecodeInquiry(*inquiry)->id; id != last) {
        last = id;
        break;
      }
    }
  }
  EXPECT_EQ(library.Log().Count(kDeviceGone, mac), 1u);
  EXPECT_GT(inquiries, kMissedInquiriesUntilGone);
}

TEST_F(SadpLoopback, InquiryFindsCamerasThatStartedBeforeTheLibrary) {
  Cameras cameras({"127.0.0.23"});
  cameras.Start();
  Library library;
  SADP_SendInquiry();
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceAppeared, cameras.Mac(0)));
}

TEST_F(SadpLoopback, AddressChangeMovesTheCameraAndPersists) {
  Library library;
  Cameras cameras({"127.0.0.24"});
  cameras.Start();
  const auto mac = cameras.Mac(0);
  ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, mac));

  const auto record = ChangeRecord("127.0.0.54", "255.255.255.0", "127.0.0.1");
  ASSERT_NE(SADP_ModifyDeviceNetParam(mac.c_str(), kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
  auto changed = library.Log().WaitForKind(kDeviceChanged, mac);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->Address(), "127.0.0.54");
  EXPECT_EQ(changed->Text(device_layout::kMask, 16), "255.255.255.0");
  EXPECT_EQ(changed->Text(device_layout::kGateway, 176), "127.0.0.1");

  std::string error;
  auto saved = camsim::LoadCameras(cameras.Store().Path(), error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ((*saved)[0].ipv4.address, "127.0.0.54");
  EXPECT_FALSE((*saved)[0].ipv4.dhcp);
}

TEST_F(SadpLoopback, DhcpModeTakesAnAddressFromThePool) {
  Library library;
  camsim::DiscoveryOptions options;
  options.dhcpPool = "127.0.3.10-127.0.3.11/24,127.0.3.1";
  Cameras cameras({"127.0.0.25", "127.0.0.26"}, options);
  cameras.Start();
  const auto record = ChangeRecord("192.168.1.50", "", "", true);
  for (std::size_t i = 0; i < 2; ++i)
    ASSERT_NE(SADP_ModifyDeviceNetParam(cameras.Mac(i).c_str(), kPassword.c_str(), record.data()), 0)
        << SADP_GetLastError();
  EXPECT_EQ(cameras.Store().Get(0).ipv4.address, "127.0.3.10");
  EXPECT_EQ(cameras.Store().Get(1).ipv4.address, "127.0.3.11");
  EXPECT_EQ(cameras.Store().Get(1).ipv4.mask, "255.255.255.0");
  EXPECT_EQ(cameras.Store().Get(1).ipv4.gateway, "127.0.3.1");
  EXPECT_TRUE(cameras.Store().Get(1).ipv4.dhcp);
}

struct Refusal {
  const char *name;
  std::string mac; // empty: the camera's
  std::string password;
  std::string address;
  std::string mask;
  std::int32_t code;
  std::string gateway = "";
};

TEST_F(SadpLoopback, RefusedChangesTellTheirCauseAndChangeNothing) {
  const Refusal cases[] = {
      {"wrong password", "", "wrong horse", "127.0.0.60", "255.0.0.0", kSadpWrongPassword},
      {"empty password", "", "", "127.0.0.60", "255.0.0.0", kSadpWrongPassword},
      {"address not dotted", "", kPassword, "127.0.0.256", "255.0.0.0", kSadpInvalidSettings},
      {"mask with a hole", "", kPassword, "127.0.0.60", "255.0.255.0", kSadpInvalidSettings},
      {"broadcast address", "", kPassword, "127.0.0.255", "255.255.255.0", kSadpInvalidSettings},
      {"another camera's address", "", kPassword, "127.0.0.28", "255.0.0.0", kSadpInvalidSettings},
      // What would break the computer's, the router's or the camera's own link.
      {"the computer's own address", "", kPassword, "127.0.0.1", "255.0.0.0", kSadpInvalidSettings},
      {"multicast", "", kPassword, "224.0.0.1", "255.255.255.0", kSadpInvalidSettings},
      {"reserved", "", kPassword, "240.0.0.1", "255.255.255.0", kSadpInvalidSettings},
      {"the gateway", "", kPassword, "127.0.0.60", "255.0.0.0", kSadpInvalidSettings, "127.0.0.60"},
      {"a gateway outside the subnet", "", kPassword, "127.0.0.60", "255.255.255.0", kSadpInvalidSettings,
       "127.0.1.1"},
      {"no such camera", "02-00-00-00-99-99", kPassword, "127.0.0.60", "255.0.0.0", kSadpNoSuchCamera},
      {"not a MAC text", "02:4C:51:00:00:01", kPassword, "127.0.0.60", "255.0.0.0", kSadpInvalidParameter},
  };
  Library library;
  Cameras cameras({"127.0.0.27", "127.0.0.28"});
  cameras.Start();
  for (const auto &refusal : cases) {
    const auto mac = refusal.mac.empty() ? cameras.Mac(0) : refusal.mac;
    const auto record = ChangeRecord(refusal.address, refusal.mask, refusal.gateway);
    EXPECT_EQ(SADP_ModifyDeviceNetParam(mac.c_str(), refusal.password.c_str(), record.data()), 0)
        << refusal.name;
    EXPECT_EQ(SADP_GetLastError(), refusal.code) << refusal.name;
    EXPECT_EQ(cameras.Store().Get(0).ipv4.address, "127.0.0.27") << refusal.name;
  }
  const auto record = ChangeRecord("127.0.0.60", "255.0.0.0", "");
  const auto mac = cameras.Mac(0);
  EXPECT_EQ(SADP_ModifyDeviceNetParam(nullptr, kPassword.c_str(), record.data()), 0);
  EXPECT_EQ(SADP_ModifyDeviceNetParam(mac.c_str(), nullptr, record.data()), 0);
  EXPECT_EQ(SADP_ModifyDeviceNetParam(mac.c_str(), kPassword.c_str(), nullptr), 0);
  EXPECT_EQ(SADP_GetLastError(), kSadpInvalidParameter);
}

TEST_F(SadpLoopback, WrongPasswordAfterFailuresIsStillWrongPassword) {
  Library library;
  Cameras cameras({"127.0.0.29"});
  cameras.Start();
  const auto record = ChangeRecord("127.0.0.61", "255.0.0.0", "");
  // The camera's delay grows with each failure, but stays below the library's patience.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SADP_ModifyDeviceNetParam(cameras.Mac(0).c_str(), "guess", record.data()), 0);
    EXPECT_EQ(SADP_GetLastError(), kSadpWrongPassword) << i;
  }
  EXPECT_NE(SADP_ModifyDeviceNetParam(cameras.Mac(0).c_str(), kPassword.c_str(), record.data()), 0);
}

TEST_F(SadpLoopback, InquiryGetsAnswersNoLargerThanItself) {
  CameraDescription longest;
  longest.identity = std::string(kMaxIdentitySize, 'S');
  longest.label = std::string(kMaxLabelSize, 'L');
  longest.deviceType = std::string(kMaxDeviceTypeSize, 'T');
  longest.model = longest.firmware = std::string(kMaxDescriptionTextSize, 'M');
  EXPECT_EQ(Encode(Answer{MessageType::kAnswer, 1, longest}).size(), kMaxAnswerSize);
  EXPECT_EQ(Encode(Inquiry{1}).size(), kInquirySize);

  camsim::DiscoveryOptions options;
  options.answerSpread = 0ms; // answers in the order of the inquiries
  Cameras cameras({"127.0.0.32", "127.0.0.33"}, options);
  // The longest label makes the largest answer this camera can send.
  cameras.Store().Update(0, [](camsim::Camera &camera) {
    camera.label = std::string(kMaxLabelSize, 'L');
    return std::uint32_t{0};
  });
  cameras.Start();
  const int fd = OpenUdpSocket(0, false);
  const Bytes inquiry = Encode(Inquiry{2});
  // An inquiry without its padding is not one: a camera would send far more than it got.
  const Bytes unpadded(inquiry.begin(), inquiry.begin() + 10);
  SendToEveryInterface(fd, unpadded, DiscoveryPort());
  SendToEveryInterface(fd, inquiry, DiscoveryPort());

  std::vector<Bytes> answers;
  const auto end = std::chrono::steady_clock::now() + kEventTimeout;
  std::array<std::uint8_t, kMaxDatagramSize> buffer;
  while (answers.size() < 2 && std::chrono::steady_clock::now() < end) {
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 50);
    Peer from;
    const long size = ReceiveDatagram(fd, buffer.data(), buffer.size(), from);
    if (size > 0)
      answers.emplace_back(buffer.begin(), buffer.begin() + size);
  }
  close(fd);
  ASSERT_EQ(answers.size(), 2u);
  for (const auto &answer : answers) {
    auto decoded = DecodeAnswer(answer);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->inquiryId, 2u);
    EXPECT_LE(answer.size(), inquiry.size());
    EXPECT_GT(answer.size(), unpadded.size());
  }
}

// A neighbour that answers the library's address change before the camera can: every proof it hears gets
// forged results at once, a wrong password without proof and a success and a refusal with made-up proofs.
class Impostor {
public:
  Impostor() : thread_([this] { Run(); }) {}
  ~Impostor() {
    stop_ = true;
    thread_.join();
  }
  // Waits until the forged results of one proof went out, so that the camera's own come after them.
  bool WaitUntilForged() {
    std::unique_lock lock(mutex_);
    return forgedChanged_.wait_for(lock, kEventTimeout, [this] { return forged_; });
  }

private:
  void Run() {
    Listener wire;
    while (!stop_) {
      Peer library;
      auto datagram = wire.Next(MessageType::kChangeProof, 100ms, &library);
      auto proof = datagram ? DecodeChangeProof(*datagram) : std::nullopt;
      if (!proof)
        continue;
      for (const auto &forged :
           {ChangeResult{proof->transaction, proof->mac, kSadpWrongPassword, {}, {}},
            ChangeResult{proof->transaction, proof->mac, kSadpNoError, Bytes(32, 1), Bytes(28, 2)},
            ChangeResult{proof->transaction, proof->mac, kSadpInvalidSettings, Bytes(32, 3), Bytes(28, 4)}})
        SendToPeer(wire.Fd(), Encode(forged), library, false, 0);
      {
        std::lock_guard lock(mutex_);
        forged_ = true;
      }
      forgedChanged_.notify_all();
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable forgedChanged_;
  bool forged_ = false;
  std::thread thread_;
};

TEST_F(SadpLoopback, ForgedResultsThatComeFirstDoNotHideTheCamerasOwn) {
  struct Case {
    const char *name;
    std::string password;
    std::int32_t code;
  } cases[] = {
      {"applied", kPassword, kSadpNoError},
      {"refused", "wrong horse", kSadpWrongPassword},
  };
  for (const auto &c : cases) {
    Library library;
    Cameras cameras({"127.0.0.31"});
    // The camera commits an accepted change only after the forgeries went out, so they surely come first.
    auto impostor = std::make_shared<Impostor>();
    cameras.Store().AddObserver([weak = std::weak_ptr<Impostor>(impostor)](
                                    std::size_t, const camsim::Camera &, const camsim::Camera &) {
      if (auto alive = weak.lock()) {
        EXPECT_TRUE(alive->WaitUntilForged());
      }
    });
    cameras.Start();
    const auto record = ChangeRecord("127.0.0.64", "255.0.0.0", "");
    const int applied = SADP_ModifyDeviceNetParam(cameras.Mac(0).c_str(), c.password.c_str(), record.data());
    EXPECT_EQ(applied != 0 ? kSadpNoError : SADP_GetLastError(), c.code) << c.name;
    EXPECT_EQ(cameras.Store().Get(0).ipv4.address, c.code == kSadpNoError ? "127.0.0.64" : "127.0.0.31")
        << c.name;
    impostor.reset();
  }
}

TEST_F(SadpLoopback, AddressChangeWaitsItsTurnBehindTheLoginsGuesses) {
  Library library;
  Cameras cameras({"127.0.0.34"});
  cameras.Start();
  const auto record = ChangeRecord("127.0.0.65", "255.0.0.0", "");
  {
    // Logins that guess the admin password keep its schedule full, as a double of their connections.
    std::atomic<bool> guessing{true};
    std::thread guesses([&] {
      // Any turn that comes free is taken at once, as by many connections.
      while (guessing) {
        (void)cameras.Throttle(0).Claim(0, std::chrono::steady_clock::now());
        std::this_thread::yield();
      }
    });
    // The change finds no turn either: its proof is never checked, however right.
    EXPECT_EQ(SADP_ModifyDeviceNetParam(cameras.Mac(0).c_str(), kPassword.c_str(), record.data()), 0);
    EXPECT_EQ(SADP_GetLastError(), kSadpNoAnswer);
    guessing = false;
    guesses.join();
  }
  // Once the guessing stops, the real user's change goes through.
  EXPECT_NE(SADP_ModifyDeviceNetParam(cameras.Mac(0).c_str(), kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
  EXPECT_EQ(cameras.Store().Get(0).ipv4.address, "127.0.0.65");
}

TEST_F(SadpLoopback, ReplayedAddressChangeIsRefused) {
  for (auto lifetime : {30'000ms, 0ms}) { // with the camera's answer kept for repeats, and without
    Library library;
    camsim::DiscoveryOptions options;
    options.resultLifetime = lifetime;
    Cameras cameras({"127.0.0.30"}, options);
    cameras.Start();
    const auto mac = cameras.Mac(0);
    Listener eavesdropper;

    auto first = ChangeRecord("127.0.0.62", "255.0.0.0", "");
    ASSERT_NE(SADP_ModifyDeviceNetParam(mac.c_str(), kPassword.c_str(), first.data()), 0);
    auto begin = eavesdropper.Next(MessageType::kChangeBegin);
    auto proof = eavesdropper.Next(MessageType::kChangeProof);
    ASSERT_TRUE(begin && proof);
    auto second = ChangeRecord("127.0.0.63", "255.0.0.0", "");
    ASSERT_NE(SADP_ModifyDeviceNetParam(mac.c_str(), kPassword.c_str(), second.data()), 0);

    eavesdropper.Replay(*begin);
    eavesdropper.Replay(*proof);
    // The camera handles datagrams in order: once it answered a later inquiry, the replay is behind it.
    Prober prober;
    ASSERT_TRUE(prober.Ask());
    EXPECT_EQ(cameras.Store().Get(0).ipv4.address, "127.0.0.63") << lifetime.count();
  }
}

TEST_F(SadpLoopback, NoCallbackRunsOrFollowsAfterStop) {
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    Listener sender;
    for (unsigned n = 0; flooding; ++n)
      Announce(sender.Fd(), "FLOOD-" + std::to_string(n % 3000), static_cast<std::uint8_t>(n),
               std::to_string(n));
  });
  struct Probe {
    std::atomic<int> running{0};
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> calls{0};
  };
  std::vector<std::unique_ptr<Probe>> probes;
  for (int round = 0; round < 20; ++round) {
    auto probePtr = std::make_unique<Probe>();
    auto &probe = *probePtr;
    auto callback = [](const void *, void *user) {
      auto *p = static_cast<Probe *>(user);
      ++p->running;
      if (p->stopped)
        ++p->late;
      ++p->calls;
      std::this_thread::yield();
      --p->running;
    };
    ASSERT_NE(SADP_Start_V30(callback, 1, &probe), 0);
    const auto end = std::chrono::steady_clock::now() + kEventTimeout;
    while (probe.calls < 5 && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    EXPECT_GE(probe.calls, 5);
    ASSERT_NE(SADP_Stop(), 0);
    probe.stopped = true;
    EXPECT_EQ(probe.running, 0);
    probes.push_back(std::move(probePtr));
  }
  flooding = false;
  flood.join();
  // Whatever was still queued in the kernel belongs to no one: no probe was called after its stop.
  for (const auto &probe : probes)
    EXPECT_EQ(probe->late, 0);
}

TEST_F(SadpLoopback, StopFromTheCallbackIsRefusedRatherThanHanging) {
  struct Probe {
    std::atomic<int> result{-1};
  } probe;
  ASSERT_NE(SADP_Start_V30([](const void *, void *user) { static_cast<Probe *>(user)->result = SADP_Stop(); },
                           1, &probe),
            0);
  Listener sender;
  Announce(sender.Fd(), "SELF-STOP", 0x41);
  while (probe.result < 0)
    std::this_thread::yield();
  EXPECT_EQ(probe.result, 0);
  EXPECT_NE(SADP_Stop(), 0);
}

TEST_F(SadpLoopback, ExitWithoutStopWhileEventsFlowDoesNotCrash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The program's own objects outlive its exit's return, as a view that is never destroyed does.
        static auto *log = new EventLog;
        SADP_Start_V30(&EventLog::Callback, 1, log);
        Listener sender;
        for (int n = 0; n < 200; ++n)
          Announce(sender.Fd(), "EXIT-" + std::to_string(n), static_cast<std::uint8_t>(n));
        log->WaitFor([](const auto &events) { return events.size() >= 10; });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SadpLoopback, StartTwiceKeepsTheFirstAndCallsBeforeStartFail) {
  EXPECT_EQ(SADP_SendInquiry(), 0);
  EXPECT_EQ(SADP_GetLastError(), kSadpNotStarted);
  const auto record = ChangeRecord("127.0.0.64", "255.0.0.0", "");
  EXPECT_EQ(SADP_ModifyDeviceNetParam("02-4C-51-00-00-01", "x", record.data()), 0);
  EXPECT_EQ(SADP_GetLastError(), kSadpNotStarted);
  EventLog log;
  ASSERT_NE(SADP_Start_V30(&EventLog::Callback, 1, &log), 0);
  EXPECT_EQ(SADP_Start_V30(&EventLog::Callback, 1, &log), 0);
  EXPECT_NE(SADP_Stop(), 0);
  EXPECT_EQ(SADP_Stop(), 0);
}

} // namespace
