// The discovery library with its WS-Discovery backend registered beside our own protocol, as the library
// builds them, against the simulator's ONVIF cameras and hand-made announcements, in network namespaces that
// the tests make: Hello and Bye as device events, one listing for a camera that speaks both, the MAC of a
// camera that names none, and the address change by MAC over ONVIF.
#include "camsim/discovery_responder.h"
#include "camsim/onvif/device_service.h"
#include "camsim/onvif/onvif_face.h"
#include "sdk/layout/device_record.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/protocol/mac_text.h"
#include "sdk/sadp/discovery_library.h"
#include "sdk/sadp/native_discovery.h"
#include "sdk/sadp/sadp_errors.h"
#include "sdk/sadp/ws_discovery_backend.h"
#include "tests/integration/onvif_lan.h"
#include "tests/integration/onvif_requests.h"

#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

using namespace std::chrono_literals;
namespace onvif = sdk::onvif;
namespace layout = sdk::layout::device_record;
using sdk::sadp::AddressSettings;

struct Event {
  int kind;
  std::string identity, mac, address, mask, gateway, label, deviceType;
  std::uint16_t loginPort, httpPort;
};

// Every record the library hands to its callback, for the test to wait on.
class Recorder {
public:
  static void Callback(const void *record, void *user) {
    std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), layout::kSize);
    auto text = [&](std::size_t offset, std::size_t width) {
      return record_bytes::ReadText(bytes, offset, width);
    };
    Event event{static_cast<int>(record_bytes::ReadU32(bytes, layout::kResultKind)),
                text(layout::kIdentity, layout::kIdentityWidth),
                text(layout::kMac, layout::kMacWidth),
                text(layout::kAddress, layout::kAddressWidth),
                text(layout::kMask, layout::kMaskWidth),
                text(layout::kGateway, layout::kGatewayWidth),
                text(layout::kLabel, layout::kLabelWidth),
                text(layout::kDeviceType, layout::kDeviceTypeWidth),
                record_bytes::ReadU16(bytes, layout::kLoginPort),
                record_bytes::ReadU16(bytes, layout::kHttpPort)};
    auto &self = *static_cast<Recorder *>(user);
    std::lock_guard lock(self.mutex_);
    self.events_.push_back(event);
    self.changed_.notify_all();
  }
  // The first event since from that satisfies want; nullopt after the time is up.
  std::optional<Event> WaitFor(const std::function<bool(const Event &)> &want, std::size_t from = 0,
                               std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    std::optional<Event> found;
    changed_.wait_for(lock, timeout, [&] {
      for (std::size_t i = from; i < events_.size(); ++i)
        if (want(events_[i]))
          return found = events_[i], true;
      return false;
    });
    return found;
  }
  std::vector<Event> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// The library with both backends, as it builds them, on a thread of the calling namespace.
class RunningLibrary {
public:
  // settle: how long a changed camera has to answer at its new address.
  RunningLibrary(Recorder &recorder, const std::string &pinFile, std::chrono::milliseconds settle = 5s)
      : library_(&Recorder::Callback, &recorder) {
    std::vector<std::unique_ptr<sdk::sadp::DiscoveryBackend>> backends;
    backends.push_back(std::make_unique<sdk::sadp::NativeDiscovery>());
    sdk::sadp::WsDiscoveryTiming timing;
    timing.settle = settle;
    timing.request = 3s;
    backends.push_back(std::make_unique<sdk::sadp::WsDiscovery>(onvif::kDiscoveryPort, timing,
                                                                onvif::CertificatePins(pinFile)));
    opened_ = library_.Open(std::move(backends));
    if (opened_)
      library_.thread = std::thread([this] { library_.Run(); });
  }
  ~RunningLibrary() {
    if (opened_) {
      library_.RequestStop();
      library_.thread.join();
    }
  }
  bool Opened() const { return opened_; }
  sdk::sadp::DiscoveryLibrary &operator*() { return library_; }
  sdk::sadp::DiscoveryLibrary *operator->() { return &library_; }

private:
  sdk::sadp::DiscoveryLibrary library_;
  bool opened_ = false;
};

AddressSettings Fixed(const std::string &address, const std::string &gateway = "") {
  AddressSettings settings;
  settings.address = address;
  settings.mask = "255.255.255.0";
  settings.gateway = gateway;
  settings.loginPort = 8000;
  settings.httpPort = 80;
  return settings;
}

class SadpOnvif : public OnvifLanTest {
protected:
  void StartCameras(const std::function<void(std::vector<camsim::Camera> &)> &adjust = {},
                    std::size_t onvifCameras = 2) {
    camsim::SimulatorOptions options;
    options.onvifDiscovery.answerDelay = 50ms;
    OnvifLanTest::StartCameras(options, adjust, onvifCameras);
  }
  std::string Pins() { return temp_.Path() + "/pins"; }
  static std::function<bool(const Event &)> Is(int kind, const std::string &identity) {
    return [=](const Event &event) { return event.kind == kind && event.identity == identity; };
  }
};

TEST_F(SadpOnvif, HelloAndByeAreDeviceEventsWithTheWholeRecord) {
  ns_->Within([&] {
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    // No inquiry: the cameras' own Hellos as they start.
    StartCameras();
    for (std::size_t i : {1u, 2u}) {
      const auto camera = store_->Get(i);
      const auto hello = recorder.WaitFor(Is(1, camera.onvif.endpointReference));
      ASSERT_TRUE(hello) << i;
      EXPECT_EQ(hello->address, camera.ipv4.address);
      EXPECT_EQ(hello->loginPort, 443); // it offers both: HTTPS
      EXPECT_EQ(hello->httpPort, 80);
      EXPECT_EQ(hello->mac, sdk::protocol::FormatMac(camera.mac));
      EXPECT_EQ(hello->label, camera.label);
      EXPECT_EQ(hello->deviceType, "ONVIF");
      EXPECT_EQ(hello->mask, "");
      EXPECT_EQ(hello->gateway, "");
    }
    const auto before = recorder.Events().size();
    simulator_->Stop();
    for (std::size_t i : {1u, 2u})
      EXPECT_TRUE(recorder.WaitFor(Is(3, Endpoint(i)), before)) << i;
  });
}

// The record says the channel: the login port is the HTTPS one whenever the camera offers it, and the
// HTTP port the plain one, 0 without; equal ports are an unencrypted login.
TEST_F(SadpOnvif, TheRecordsPortsSayWhetherTheLoginIsEncrypted) {
  ns_->Within([&] {
    StartCameras(
        [](auto &cameras) {
          cameras[1].onvif.http = false;  // HTTPS only
          cameras[2].onvif.https = false; // HTTP only
          cameras[2].onvif.httpPort = 8080;
          cameras[3].onvif.httpsPort = 8443; // both
        },
        3);
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    const struct {
      std::size_t camera;
      std::uint16_t loginPort, httpPort;
    } cases[] = {{1, 443, 0}, {2, 8080, 8080}, {3, 8443, 80}};
    for (const auto &c : cases) {
      SCOPED_TRACE(c.camera);
      const auto listed = recorder.WaitFor(Is(1, Endpoint(c.camera)));
      ASSERT_TRUE(listed);
      EXPECT_EQ(listed->deviceType, "ONVIF");
      EXPECT_EQ(listed->address, store_->Get(c.camera).ipv4.address);
      EXPECT_EQ(listed->loginPort, c.loginPort);
      EXPECT_EQ(listed->httpPort, c.httpPort);
    }
  });
}

TEST_F(SadpOnvif, ACameraThatSpeaksBothIsListedOnceAsNative) {
  ns_->Within([&] {
    // The native camera's MAC also answers over ONVIF.
    StartCameras([](auto &cameras) { cameras[1].mac = cameras[0].mac; });
    std::string error;
    const auto native = camsim::StartDiscovery(*simulator_, error);
    ASSERT_TRUE(native) << error;
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    const auto serial = store_->Get(0).serial;
    ASSERT_TRUE(recorder.WaitFor(Is(1, serial)));
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(2))));
    // A second inquiry: whichever protocol answers first, the list the program keeps from the events holds
    // the camera once, as native.
    library->RequestInquiry();
    recorder.WaitFor([](const Event &) { return false; }, 0, 700ms);
    const auto mac = sdk::protocol::FormatMac(store_->Get(0).mac);
    std::vector<Event> listed;
    for (const auto &event : recorder.Events()) {
      auto same = [&](const Event &other) {
        return other.identity == event.identity && other.mac == event.mac;
      };
      if (event.kind == 1)
        listed.push_back(event);
      else if (event.kind == 3)
        std::erase_if(listed, same);
    }
    std::vector<std::string> withMac;
    for (const auto &event : listed)
      if (event.mac == mac)
        withMac.push_back(event.identity);
    EXPECT_EQ(withMac, std::vector<std::string>{serial});
  });
}

TEST_F(SadpOnvif, AnAddressChangeByMacIsDoneOnceTheCameraAnswersAtItsNewAddress) {
  ns_->Within([&] {
    StartCameras();
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(1))));
    const auto mac = store_->Get(1).mac;

    // A wrong password: the native refusal's code, and nothing changes.
    EXPECT_EQ(library->ChangeAddress(mac, "wrong", Fixed("192.168.1.80")), sdk::sadp::kSadpWrongPassword);
    EXPECT_EQ(store_->Get(1).ipv4.address, "192.168.1.64");
    // A new address that no interface of the computer reaches is refused before anything is sent.
    EXPECT_EQ(library->ChangeAddress(mac, "pw", Fixed("10.1.2.3")), sdk::sadp::kSadpOnvifUnreachable);

    const auto before = recorder.Events().size();
    EXPECT_EQ(library->ChangeAddress(mac, "pw", Fixed("192.168.1.80", "192.168.1.1")),
              sdk::sadp::kSadpNoError);
    EXPECT_EQ(store_->Get(1).ipv4.address, "192.168.1.80");
    EXPECT_EQ(store_->Get(1).ipv4.gateway, "192.168.1.1");
    // It went over HTTPS, which the camera offers: its certificate is pinned now.
    onvif::Fingerprint pin{};
    EXPECT_EQ(onvif::CertificatePins(Pins()).Find(Endpoint(1), pin), onvif::CertificatePins::Lookup::kPinned);
    // The program's search after the change finds it there.
    const auto moved = recorder.WaitFor(Is(2, Endpoint(1)), before);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->address, "192.168.1.80");
  });
}

// ONVIF reaches a camera by its address: while another listed camera has the same one, the request could
// land there, so nothing is sent. A camera at an address of its own still takes its change.
TEST_F(SadpOnvif, ACameraWhoseAddressAnotherListedCameraHasIsRefusedWithoutAWord) {
  ns_->Within([&] {
    // The ONVIF camera 1 on the native camera's address.
    StartCameras([](auto &cameras) { cameras[1].ipv4.address = cameras[0].ipv4.address; });
    std::string error;
    const auto native = camsim::StartDiscovery(*simulator_, error);
    ASSERT_TRUE(native) << error;
    std::atomic<int> requests{0};
    simulator_->Onvif(1)->Device().CollectRequests([&](const std::string &) { ++requests; });
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    ASSERT_TRUE(recorder.WaitFor(Is(1, store_->Get(0).serial)));
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(1))));
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(2))));
    for (const auto &settings : {Fixed("192.168.1.80"), Fixed("192.168.1.80", "192.168.1.1")}) {
      EXPECT_EQ(library->ChangeAddress(store_->Get(1).mac, "pw", settings), sdk::sadp::kSadpAddressShared);
      EXPECT_EQ(store_->Get(1).ipv4.address, "192.168.1.63");
    }
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(library->ChangeAddress(store_->Get(2).mac, "pw", Fixed("192.168.1.81")),
              sdk::sadp::kSadpNoError);
    EXPECT_EQ(store_->Get(2).ipv4.address, "192.168.1.81");
  });
}

TEST_F(SadpOnvif, AnHttpOnlyCameraHoursOffTakesTheChangeTooSinceItsClockIsReadFirst) {
  ns_->Within([&] {
    StartCameras([](auto &cameras) {
      cameras[2].onvif.https = false;
      cameras[2].onvif.clockOffsetSeconds = 7200;
    });
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(2))));
    EXPECT_EQ(library->ChangeAddress(store_->Get(2).mac, "pw", Fixed("192.168.1.81")),
              sdk::sadp::kSadpNoError);
    EXPECT_EQ(store_->Get(2).ipv4.address, "192.168.1.81");
    onvif::Fingerprint pin{};
    EXPECT_EQ(onvif::CertificatePins(Pins()).Find(Endpoint(2), pin),
              onvif::CertificatePins::Lookup::kNotPinned);
  });
}

// ONVIF cameras come out of the box on DHCP, and the wizard's DHCP mode asks for it again: the camera keeps
// its lease and announces nothing new, so the change is read back where it is.
TEST_F(SadpOnvif, ACameraOnDhcpAskedForDhcpKeepsItsLeaseAndIsDone) {
  ns_->Within([&] {
    StartCameras([](auto &cameras) { cameras[1].ipv4.dhcp = true; });
    // A wait for an answer from elsewhere would use up this whole second and fail.
    Recorder recorder;
    RunningLibrary library(recorder, Pins(), 1s);
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(1))));
    const auto before = store_->Get(1).ipv4;
    AddressSettings dhcp = Fixed(before.address);
    dhcp.dhcp = true;
    EXPECT_EQ(library->ChangeAddress(store_->Get(1).mac, "pw", dhcp), sdk::sadp::kSadpNoError);
    EXPECT_TRUE(store_->Get(1).ipv4.dhcp);
    EXPECT_EQ(store_->Get(1).ipv4.address, before.address);
  });
}

TEST_F(SadpOnvif, AChangeTheCameraAcknowledgesAndNeverAppliesIsNotApplied) {
  ns_->Within([&] {
    StartCameras();
    simulator_->Onvif(1)->Device().AcknowledgeWithoutApplying(true);
    // The camera stays where it was, so the whole wait for it at its new address passes: keep it short.
    Recorder recorder;
    RunningLibrary library(recorder, Pins(), 1s);
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(1))));
    const auto before = store_->Get(1).ipv4;
    EXPECT_EQ(library->ChangeAddress(store_->Get(1).mac, "pw", Fixed("192.168.1.80", "192.168.1.1")),
              sdk::sadp::kSadpNotApplied);
    EXPECT_EQ(store_->Get(1).ipv4.address, before.address);
    EXPECT_EQ(store_->Get(1).ipv4.gateway, before.gateway);
  });
}

// A camera that needs a reboot to apply the change: SystemReboot follows, and the change is done once the
// camera answers at its new address; one that never comes back from its reboot is not applied, within the
// wait for it.
TEST_F(SadpOnvif, ACameraThatNeedsARebootGetsOneAndOneThatVanishesIsNotApplied) {
  ns_->Within([&] {
    StartCameras();
    simulator_->Onvif(1)->Device().ApplyOnReboot(true);
    simulator_->Onvif(2)->Device().ApplyOnReboot(true, true);
    CollectedRequests requests(temp_.Path() + "/requests");
    for (std::size_t i : {1u, 2u})
      requests.From(simulator_->Onvif(i)->Device());
    constexpr auto kSettle = 1500ms;
    Recorder recorder;
    RunningLibrary library(recorder, Pins(), kSettle);
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    const struct {
      std::size_t camera;
      const char *address;
      std::int32_t code;
      const char *stays;
    } cases[] = {
        {1, "192.168.1.80", sdk::sadp::kSadpNoError, "192.168.1.80"},
        {2, "192.168.1.81", sdk::sadp::kSadpNotApplied, "192.168.1.65"},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(c.address);
      ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(c.camera))));
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(library->ChangeAddress(store_->Get(c.camera).mac, "pw", Fixed(c.address, "192.168.1.1")),
                c.code);
      EXPECT_LT(std::chrono::steady_clock::now() - start, kSettle + 2s);
      EXPECT_EQ(store_->Get(c.camera).ipv4.address, c.stays);
    }
    EXPECT_EQ(store_->Get(1).ipv4.gateway, "192.168.1.1");
    ExpectValidRequests(requests);
  });
}

// DHCP over ONVIF: the camera takes an address from the LAN's server and is done once it announces itself.
TEST_F(SadpOnvif, AnAddressChangeToDhcpIsDoneOnceTheCameraAnnouncesItself) {
  ::setenv("LAUNARA_CAMSIM_DHCP_POOL", "192.168.1.100-192.168.1.109/24,192.168.1.1", 1);
  ns_->Within([&] {
    StartCameras([](auto &cameras) { cameras[2].onvif.https = false; });
    CollectedRequests requests(temp_.Path() + "/requests");
    for (std::size_t i : {1u, 2u})
      requests.From(simulator_->Onvif(i)->Device());
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    AddressSettings dhcp = Fixed("");
    dhcp.mask.clear();
    dhcp.dhcp = true;
    for (std::size_t i : {1u, 2u}) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(i))));
      EXPECT_EQ(library->ChangeAddress(store_->Get(i).mac, "pw", dhcp), sdk::sadp::kSadpNoError);
      const auto camera = store_->Get(i);
      EXPECT_TRUE(camera.ipv4.dhcp);
      EXPECT_EQ(camera.ipv4.address.rfind("192.168.1.10", 0), 0u) << camera.ipv4.address;
    }
    ExpectValidRequests(requests);
  });
  ::unsetenv("LAUNARA_CAMSIM_DHCP_POOL");
}

TEST_F(SadpOnvif, ACameraThatInsistsOnHttpDigestTakesTheChangeOverDigest) {
  ns_->Within([&] {
    StartCameras([](auto &cameras) { cameras[2].onvif.https = false; });
    for (std::size_t i : {1u, 2u})
      simulator_->Onvif(i)->Device().RequireHttpDigest(true);
    Recorder recorder;
    RunningLibrary library(recorder, Pins());
    ASSERT_TRUE(library.Opened());
    library->RequestInquiry();
    // Over HTTPS and over plain HTTP; the gateway goes in a second call, at the camera's new address.
    const struct {
      std::size_t camera;
      const char *address;
    } cases[] = {{1, "192.168.1.80"}, {2, "192.168.1.81"}};
    for (const auto &c : cases) {
      SCOPED_TRACE(c.address);
      ASSERT_TRUE(recorder.WaitFor(Is(1, Endpoint(c.camera))));
      EXPECT_EQ(library->ChangeAddress(store_->Get(c.camera).mac, "wrong", Fixed(c.address)),
                sdk::sadp::kSadpWrongPassword);
      EXPECT_EQ(library->ChangeAddress(store_->Get(c.camera).mac, "pw", Fixed(c.address, "192.168.1.1")),
                sdk::sadp::kSadpNoError);
      EXPECT_EQ(store_->Get(c.camera).ipv4.address, c.address);
      EXPECT_EQ(store_->Get(c.camera).ipv4.gateway, "192.168.1.1");
    }
  });
}

// A computer and a camera host in two namespaces joined by a cable, for announcements made by hand: a
// camera that names no MAC, or sits in a subnet of its own.
class SadpOnvifTwoHosts : public ::testing::Test {
protected:
  void SetUp() override {
    if (!netns::Available())
      GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
    computer_ = std::make_unique<netns::Namespace>("onvifpc");
    camera_ = std::make_unique<netns::Namespace>("onvifcam");
    ASSERT_TRUE(computer_->Ip(
        {"link", "add", "pc0", "type", "veth", "peer", "name", "cam0", "netns", camera_->Name()}));
    ASSERT_TRUE(camera_->Ip({"link", "set", "cam0", "address", kCameraMac}));
    ASSERT_TRUE(computer_->Ip({"address", "add", "192.0.2.1/24", "dev", "pc0"}));
    ASSERT_TRUE(camera_->Ip({"address", "add", "192.0.2.9/24", "dev", "cam0"}));
    ASSERT_TRUE(camera_->Ip({"address", "add", "198.51.100.9/24", "dev", "cam0"}));
    ASSERT_TRUE(computer_->Ip({"link", "set", "pc0", "up"}));
    ASSERT_TRUE(camera_->Ip({"link", "set", "cam0", "up"}));
  }
  // A Hello from the camera host's address source for a device service at xaddr, with scopes.
  void SendHello(const std::string &identity, const char *source, const std::string &xaddr,
                 std::vector<std::string> scopes) {
    camera_->Within([&] {
      onvif::Hello hello{onvif::NewUuidUrn(), {1, "", 1}, {identity, {}, scopes, {xaddr}, 1}};
      const auto text = onvif::WriteHello(hello);
      const int fd = sdk::sadp::OpenUdpSocket(0, false);
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(sdk::sadp::SendDatagram(
          fd, {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()},
          *sdk::sadp::ParseAddress(onvif::kDiscoveryMulticastAddress), onvif::kDiscoveryPort,
          if_nametoindex("cam0"), *sdk::sadp::ParseAddress(source)));
      close(fd);
    });
  }
  static constexpr const char *kCameraMac = "02:4c:51:00:77:01";
  testsupport::TempDir temp_;
  std::unique_ptr<netns::Namespace> computer_, camera_;
};

TEST_F(SadpOnvifTwoHosts, ACameraThatNamesNoMacIsListedWithItsNeighbourEntry) {
  computer_->Within([&] {
    Recorder recorder;
    RunningLibrary library(recorder, temp_.Path() + "/pins");
    ASSERT_TRUE(library.Opened());
    const std::string identity = "urn:uuid:7e0f1c3a-0000-4000-8000-000000000001";
    SendHello(identity, "192.0.2.9", "http://192.0.2.9/onvif/device_service",
              {onvif::OnvifScope("name", "Porch")});
    const auto hello = recorder.WaitFor([&](const Event &e) { return e.identity == identity; });
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->kind, 1);
    EXPECT_EQ(hello->mac, "02-4C-51-00-77-01");
    EXPECT_EQ(hello->label, "Porch");
  });
}

TEST_F(SadpOnvifTwoHosts, ACameraInASubnetOfItsOwnHasACodeOfItsOwn) {
  computer_->Within([&] {
    Recorder recorder;
    RunningLibrary library(recorder, temp_.Path() + "/pins");
    ASSERT_TRUE(library.Opened());
    // On the same cable, but in a subnet the computer has no address in: its Hello arrives, its device
    // service is out of reach.
    const std::string identity = "urn:uuid:7e0f1c3a-0000-4000-8000-000000000002";
    SendHello(identity, "198.51.100.9", "http://198.51.100.9/onvif/device_service",
              {onvif::OnvifScope("MacAddress", "02-4C-51-00-77-02")});
    ASSERT_TRUE(recorder.WaitFor([&](const Event &e) { return e.identity == identity && e.kind == 1; }));
    const auto mac = *sdk::protocol::ParseMac("02-4C-51-00-77-02");
    EXPECT_EQ(library->ChangeAddress(mac, "pw", Fixed("192.0.2.50")), sdk::sadp::kSadpOnvifUnreachable);
  });
}

} // namespace
