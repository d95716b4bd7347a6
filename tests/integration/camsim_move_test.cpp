// A simulated camera that moves its address, in network namespaces that the tests make: it answers the
// request that moves it where it was asked, listens at the new address before it announces the move, and
// announces the port it listens on there, so that a login sent the moment the announcement arrives gets in,
// however the move was asked for.
#include "tests/integration/netsdk_harness.h"
#include "tests/integration/sadp_harness.h"

#include "camsim/simulator.h"
#include "sdk/protocol/error_codes.h"
#include "tests/support/netns/netns.h"

#include <functional>

namespace {

using namespace sadp_test;
using sdk::sadp::kDeviceAppeared;
using sdk::sadp::kDeviceChanged;
namespace records = sdk::layout::records;

constexpr const char *kOldAddress = "10.1.0.20";
constexpr const char *kNewAddress = "10.1.0.50";

// One camera with its login server and discovery side, as launara-camsim runs it, inside a namespace of its
// own: made, started and destroyed there, since its sockets and interfaces are that namespace's.
class CameraHost {
public:
  explicit CameraHost(const std::string &name) : ns_(name) {}
  ~CameraHost() {
    ns_.Within([&] {
      discovery_.reset();
      simulator_.reset();
      store_.reset();
    });
  }
  const netns::Namespace &Ns() const { return ns_; }
  void Start() {
    ns_.Within([&] {
      auto camera = camsim::MakeCamera(0, kOldAddress, camsim::kDefaultLoginPort, kPassword, {});
      camera.ipv4.mask = "255.255.255.0";
      camera.ipv4.gateway = "10.1.0.1";
      store_ = std::make_unique<camsim::CameraStore>(dir_.path / "cameras.json", std::vector{camera});
      camsim::SimulatorOptions options = netsdk_test::CameraFixture::FastOptions();
      ASSERT_TRUE(options.moveInterfaceAddresses); // inside a namespace of its own
      simulator_ = std::make_unique<camsim::Simulator>(*store_, options);
      std::string error;
      ASSERT_TRUE(simulator_->Start(error)) << error;
      discovery_ = camsim::StartDiscovery(*simulator_, error);
      ASSERT_TRUE(discovery_) << error;
    });
  }
  std::string Mac() const { return camsim::FormatMac(store_->Get(0).mac); }
  std::uint32_t Update(const std::function<std::uint32_t(camsim::Camera &)> &change) {
    std::uint32_t code = 0;
    ns_.Within([&] { code = store_->Update(0, change); });
    return code;
  }
  std::uint16_t ListeningPort() const { return simulator_->ListeningPort(0); }

private:
  netns::Namespace ns_;
  netsdk_test::TempDir dir_;
  std::unique_ptr<camsim::CameraStore> store_;
  std::unique_ptr<camsim::Simulator> simulator_;
  std::unique_ptr<camsim::DiscoveryResponder> discovery_;
};

std::int32_t LoginAt(const std::string &address, std::uint16_t port) {
  std::uint8_t info[80] = {};
  return NET_DVR_Login_V30(address.c_str(), port, "admin", kPassword.c_str(), info);
}

// Asks the camera to move to kNewAddress; true once it said yes.
using Move = std::function<bool(CameraHost &camera)>;

bool MoveByMac(CameraHost &camera) {
  const auto record = ChangeRecord(kNewAddress, "255.255.255.0", "10.1.0.1");
  const bool moved = SADP_ModifyDeviceNetParam(camera.Mac().c_str(), kPassword.c_str(), record.data()) != 0;
  EXPECT_TRUE(moved) << SADP_GetLastError();
  return moved;
}

// As the ONVIF device service moves it: a change of the camera's own, made inside its namespace.
bool MoveByItsOwnChange(CameraHost &camera) {
  return camera.Update([](camsim::Camera &changed) {
    changed.ipv4.address = kNewAddress;
    return sdk::protocol::kNoError;
  }) == sdk::protocol::kNoError;
}

// Writes a record that moves the camera through a login at its old address: the answer must come from
// there, before the address goes. The session's address is gone then; NET_DVR_Cleanup closes it.
bool MoveByRecord(std::uint32_t command,
                  const std::function<netsdk_test::Bytes(std::int32_t handle)> &record) {
  const auto handle = LoginAt(kOldAddress, camsim::kDefaultLoginPort);
  EXPECT_GE(handle, 0) << "login at " << kOldAddress << ": " << NET_DVR_GetLastError();
  if (handle < 0)
    return false;
  const bool written = netsdk_test::Write(handle, command, record(handle));
  EXPECT_TRUE(written) << "write of " << command << ": error " << NET_DVR_GetLastError();
  return written;
}

bool MoveByNetworkRecord(CameraHost &) {
  return MoveByRecord(records::kSetNetworkConfig, [](std::int32_t handle) {
    auto record = netsdk_test::Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    record_bytes::WriteText(record, records::network::kAddress, records::kAddressTextSize, kNewAddress);
    return record;
  });
}

bool MoveByWirelessRecord(CameraHost &) {
  return MoveByRecord(records::kSetWirelessConfig, [](std::int32_t) {
    namespace wc = records::wificonfig;
    auto record = netsdk_test::WirelessRecord(kNewAddress, "lab", "a-wpa2-key-123");
    record_bytes::WriteText(record, wc::kMask, records::kAddressTextSize, "255.255.255.0");
    record_bytes::WriteText(record, wc::kGateway, records::kAddressTextSize, "10.1.0.1");
    return record;
  });
}

struct MoveCase {
  const char *name;
  Move move;
};

const MoveCase kMoves[] = {
    {"by its MAC address", MoveByMac},
    {"by a change of its own", MoveByItsOwnChange},
    {"by its network record, through a login at its old address", MoveByNetworkRecord},
    {"by its wireless record, through a login at its old address", MoveByWirelessRecord},
};

TEST(CamsimMove, ALoginRightAfterTheAnnouncementOfTheNewAddressGetsIn) {
  if (!netns::Available())
    GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
  UseOwnDiscoveryPort();
  for (const auto &[name, move] : kMoves) {
    SCOPED_TRACE(name);
    netns::Segment lan("lan");
    netns::Namespace pc("pc");
    CameraHost camera("cam");
    ASSERT_TRUE(lan.Attach(pc, "eth0", "10.1.0.1/24"));
    ASSERT_TRUE(lan.Attach(camera.Ns(), "eth0", std::string(kOldAddress) + "/24"));

    netns::Entered inPc(pc);
    Library library;
    camera.Start(); // its first announcement finds the library listening
    ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, camera.Mac()));
    ASSERT_TRUE(move(camera));

    std::optional<Event> announced;
    ASSERT_TRUE(library.Log().WaitFor([&](const std::vector<Event> &events) {
      for (const auto &event : events)
        if (event.kind == kDeviceChanged && event.Address() == kNewAddress)
          announced = event;
      return announced.has_value();
    }));
    const auto port = record_bytes::ReadU16(announced->record, sdk::sadp::device_layout::kLoginPort);
    const auto handle = LoginAt(kNewAddress, port);
    EXPECT_GE(handle, 0) << "login at " << kNewAddress << ":" << port << ": " << NET_DVR_GetLastError();
    EXPECT_EQ(port, camsim::kDefaultLoginPort);
    EXPECT_EQ(port, camera.ListeningPort());
    if (handle >= 0)
      NET_DVR_Logout_V30(handle);
  }
  NET_DVR_Cleanup();
}

} // namespace
