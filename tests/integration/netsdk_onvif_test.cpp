// The device network library's C functions against simulated ONVIF cameras, in a network namespace that the
// test makes: a native camera at .63, an HTTPS-only ONVIF camera at .64, an HTTP-only one at .65 and one with
// both whose clock runs two hours ahead at .66 (which has no Wi-Fi).
#include "camsim/camera_state.h"
#include "camsim/onvif/device_operations.h"
#include "camsim/onvif/device_service.h"
#include "camsim/onvif/onvif_face.h"
#include "camsim/simulator.h"
#include "sdk/include/hcnetsdk.h"
#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/onvif/certificate_pins.h"
#include "sdk/protocol/error_codes.h"
#include "tests/integration/onvif_requests.h"
#include "tests/support/netns/netns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace records = sdk::layout::records;
namespace proto = sdk::protocol;
namespace onvif = sdk::onvif;
using Bytes = std::vector<std::uint8_t>;

const std::string kPassword = "initial-Pass-41";
// A fresh folder for the state file and the certificate pins, removed with the test.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "netsdk-onvif-XXXXXX";
    path = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::string &Path() const { return path; }
};

constexpr std::size_t kNative = 0, kHttpsOnly = 1, kHttpOnly = 2, kClockOff = 3;

struct CameraPlan {
  const char *address;
  std::uint16_t
      loginPort; // as discovery reports it: HTTPS's port whenever offered, or 8000 for the native one
  bool onvif, http, https;
  std::int64_t clockOffset;
  bool wifi;
};
constexpr CameraPlan kPlans[] = {
    {"192.168.1.63", 8000, false, false, false, 0, true},
    {"192.168.1.64", 443, true, false, true, 0, true},
    {"192.168.1.65", 80, true, true, false, 0, true},
    {"192.168.1.66", 443, true, true, true, 7200, false},
};

class NetsdkOnvifTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!netns::Available())
      GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
    ns_ = std::make_unique<netns::Namespace>("netsdkonvif");
    ASSERT_TRUE(ns_->Ip({"link", "add", "lan0", "type", "veth", "peer", "name", "lan1"}));
    ASSERT_TRUE(ns_->Ip({"link", "set", "lan1", "up"}));
    ASSERT_TRUE(ns_->Ip({"link", "set", "lan0", "up"}));
    ASSERT_TRUE(ns_->Ip({"address", "add", "192.168.1.2/24", "dev", "lan0"}));
    for (const auto &plan : kPlans)
      ASSERT_TRUE(ns_->Ip({"address", "add", std::string(plan.address) + "/24", "dev", "lan0"}));
    entered_ = std::make_unique<netns::Entered>(*ns_);
    ::setenv("XDG_STATE_HOME", temp_.Path().c_str(), 1);
    ::setenv("LAUNARA_NETSDK_TIMEOUT_MS", "3000", 1);
    // The cameras' stand-in for a DHCP server leases on the LAN.
    ::setenv("LAUNARA_CAMSIM_DHCP_POOL", "192.168.1.100-192.168.1.109/24,192.168.1.1", 1);

    std::vector<camsim::Camera> cameras;
    for (std::size_t i = 0; i < std::size(kPlans); ++i) {
      const auto &plan = kPlans[i];
      std::vector<camsim::VisibleNetwork> networks;
      if (plan.wifi)
        networks = {{"home", 0, 4, 6, 85, 54}, {"lab", 0, 2, 11, 45, 0}};
      auto camera = camsim::MakeCamera(i, plan.address, 8000, kPassword, networks);
      camera.ipv4.mask = "255.255.255.0";
      camera.ipv4.gateway = "192.168.1.1";
      if (plan.onvif) {
        camera.protocol = camsim::Protocol::kOnvif;
        camera.onvif.endpointReference = camsim::NewEndpointReference();
        camera.onvif.http = plan.http;
        camera.onvif.https = plan.https;
        camera.onvif.clockOffsetSeconds = plan.clockOffset;
        camera.accounts[0].password = kPassword;
      }
      cameras.push_back(std::move(camera));
    }
    store_ = std::make_unique<camsim::CameraStore>(temp_.Path() + "/cameras.json", cameras);
    simulator_ = std::make_unique<camsim::Simulator>(*store_, camsim::SimulatorOptions{});
    std::string error;
    ASSERT_TRUE(simulator_->Start(error)) << error;
    ASSERT_TRUE(NET_DVR_Init());
  }

  void TearDown() override {
    if (!ns_)
      return;
    NET_DVR_Cleanup();
    simulator_.reset();
    store_.reset();
    entered_.reset();
    ::unsetenv("LAUNARA_NETSDK_TIMEOUT_MS");
    ::unsetenv("LAUNARA_CAMSIM_DHCP_POOL");
  }

  std::int32_t Login(std::size_t camera, const std::string &password = kPassword) {
    std::uint8_t info[80];
    return NET_DVR_Login_V30(kPlans[camera].address, kPlans[camera].loginPort, "admin", password.c_str(),
                             info);
  }

  Bytes Read(std::int32_t handle, std::uint32_t command, std::size_t size) {
    Bytes record(size, 0);
    std::uint32_t returned = 0;
    EXPECT_TRUE(
        NET_DVR_GetDVRConfig(handle, command, -1, record.data(), static_cast<std::uint32_t>(size), &returned))
        << "command " << command << " code " << NET_DVR_GetLastError();
    return record;
  }

  // The result of a write: 0 after success, else the library's code.
  std::uint32_t Write(std::int32_t handle, std::uint32_t command, const Bytes &record) {
    if (NET_DVR_SetDVRConfig(handle, command, -1, record.data(), static_cast<std::uint32_t>(record.size())))
      return proto::kNoError;
    return NET_DVR_GetLastError();
  }

  // The accounts record as read, with a new password for admin.
  Bytes PasswordChange(std::int32_t handle, const std::string &password) {
    auto record = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
    record_bytes::WriteText(record, records::accounts::EntryOffset(0) + records::accounts::kPassword,
                            records::accounts::kPasswordSize, password);
    return record;
  }

  // A wireless configuration that keeps the camera's address and joins a WPA2 network.
  Bytes WirelessJoin(std::size_t camera, const std::string &ssid, const std::string &key) {
    namespace wc = records::wificonfig;
    Bytes record(records::kWirelessConfigSize, 0);
    record_bytes::WriteU32(record, wc::kSize, records::kWirelessConfigSize);
    record_bytes::WriteText(record, wc::kAddress, 16, kPlans[camera].address);
    record_bytes::WriteText(record, wc::kMask, 16, "255.255.255.0");
    record_bytes::WriteText(record, wc::kGateway, 16, "192.168.1.1");
    record_bytes::WriteText(record, wc::kName, wc::kNameSize, ssid);
    record_bytes::WriteU32(record, wc::kSecurity, 4);
    record_bytes::WriteU32(record, wc::kPskLength, static_cast<std::uint32_t>(key.size()));
    record_bytes::WriteText(record, wc::kPskKey, wc::kPskKeySize, key);
    record_bytes::WriteU8(record, wc::kPskFlag, 1);
    return record;
  }

  TempFolder temp_;
  std::unique_ptr<netns::Namespace> ns_;
  std::unique_ptr<netns::Entered> entered_;
  std::unique_ptr<camsim::CameraStore> store_;
  std::unique_ptr<camsim::Simulator> simulator_;
};

TEST_F(NetsdkOnvifTest, EveryOnvifCameraLogsInAndReadsItsNetworkRecord) {
  for (std::size_t camera : {kHttpsOnly, kHttpOnly, kClockOff}) {
    SCOPED_TRACE(kPlans[camera].address);
    const auto handle = Login(camera);
    ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
    const auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    namespace n = records::network;
    EXPECT_EQ(record_bytes::ReadU32(record, n::kSize), records::kNetworkConfigSize);
    EXPECT_EQ(record_bytes::ReadText(record, n::kAddress, 16), kPlans[camera].address);
    EXPECT_EQ(record_bytes::ReadText(record, n::kMask, 16), "255.255.255.0");
    EXPECT_EQ(record_bytes::ReadText(record, n::kGateway, 16), "192.168.1.1");
    EXPECT_EQ(record[n::kDhcp], 0);
    EXPECT_EQ(record_bytes::ReadU16(record, n::kLoginPort), kPlans[camera].loginPort);
    const auto mac = store_->Get(camera).mac;
    EXPECT_TRUE(std::equal(mac.begin(), mac.end(), record.begin() + n::kMac));
    EXPECT_TRUE(NET_DVR_Logout_V30(handle));
  }
}

TEST_F(NetsdkOnvifTest, TheNativeCameraBesideThemLogsInAsBefore) {
  const auto start = std::chrono::steady_clock::now();
  const auto handle = Login(kNative);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
  std::cout << "native login beside ONVIF cameras: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
  Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  EXPECT_TRUE(NET_DVR_Logout_V30(handle));
}

TEST_F(NetsdkOnvifTest, AWrongPasswordIsCodeOne) {
  for (std::size_t camera : {kHttpsOnly, kHttpOnly, kClockOff}) {
    SCOPED_TRACE(kPlans[camera].address);
    EXPECT_LT(Login(camera, "wrong-Pass-99"), 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kWrongUserOrPassword);
  }
}

TEST_F(NetsdkOnvifTest, ACameraThatInsistsOnHttpDigestLogsInAndReadsOverDigest) {
  for (std::size_t camera : {kHttpsOnly, kHttpOnly, kClockOff}) {
    SCOPED_TRACE(kPlans[camera].address);
    simulator_->Onvif(camera)->Device().RequireHttpDigest(true);
    EXPECT_LT(Login(camera, "wrong-Pass-99"), 0);
    EXPECT_EQ(NET_DVR_GetLastError(), proto::kWrongUserOrPassword);
    const auto handle = Login(camera);
    ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
    const auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    EXPECT_EQ(record_bytes::ReadText(record, records::network::kAddress, 16), kPlans[camera].address);
    EXPECT_TRUE(NET_DVR_Logout_V30(handle));
  }
}

// Over HTTP Digest too, a new password goes (with consent over HTTP) and the camera keeps it.
TEST_F(NetsdkOnvifTest, ACameraThatInsistsOnHttpDigestTakesAPasswordChange) {
  for (std::size_t camera : {kHttpsOnly, kHttpOnly}) {
    SCOPED_TRACE(kPlans[camera].address);
    simulator_->Onvif(camera)->Device().RequireHttpDigest(true);
    const auto handle = Login(camera);
    ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
    ASSERT_TRUE(NET_DVR_AllowUnencryptedSecrets(handle, 1));
    EXPECT_EQ(Write(handle, records::kSetUserAccounts, PasswordChange(handle, "second-Pass-42")),
              proto::kNoError);
    EXPECT_EQ(store_->Get(camera).accounts[0].password, "second-Pass-42");
    // The session goes on with the new password.
    Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    EXPECT_LT(Login(camera), 0);
    EXPECT_GE(Login(camera, "second-Pass-42"), 0);
  }
}

// A network record that turns DHCP on: the camera takes its address from the LAN's DHCP server.
TEST_F(NetsdkOnvifTest, TheNetworkRecordTurnsDhcpOn) {
  CollectedRequests requests(temp_.Path() + "/requests");
  requests.From(simulator_->Onvif(kHttpsOnly)->Device());
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  record[records::network::kDhcp] = 1;
  EXPECT_EQ(Write(handle, records::kSetNetworkConfig, record), proto::kNoError) << NET_DVR_GetLastError();
  const auto camera = store_->Get(kHttpsOnly);
  EXPECT_TRUE(camera.ipv4.dhcp);
  EXPECT_EQ(camera.ipv4.address.rfind("192.168.1.10", 0), 0u) << camera.ipv4.address;
  // The login found the camera where its server put it, and goes on there.
  const auto now = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  EXPECT_EQ(now[records::network::kDhcp], 1);
  EXPECT_EQ(record_bytes::ReadText(now, records::network::kAddress, 16), camera.ipv4.address);
  ExpectValidRequests(requests);
}

TEST_F(NetsdkOnvifTest, DnsServersAreWrittenAndReadBack) {
  for (std::size_t camera : {kHttpsOnly, kHttpOnly, kClockOff}) {
    SCOPED_TRACE(kPlans[camera].address);
    const auto handle = Login(camera);
    ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
    auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    record_bytes::WriteText(record, records::network::kDns1, 16, "192.168.1.53");
    record_bytes::WriteText(record, records::network::kDns2, 16, "192.168.1.54");
    EXPECT_EQ(Write(handle, records::kSetNetworkConfig, record), proto::kNoError);
    EXPECT_EQ(store_->Get(camera).ipv4.dns1, "192.168.1.53");
    EXPECT_EQ(store_->Get(camera).ipv4.dns2, "192.168.1.54");
    EXPECT_EQ(Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize), record);
  }
}

TEST_F(NetsdkOnvifTest, AnAddressChangeIsReadBackWhereTheCameraMoved) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  record_bytes::WriteText(record, records::network::kAddress, 16, "192.168.1.67");
  EXPECT_EQ(Write(handle, records::kSetNetworkConfig, record), proto::kNoError) << NET_DVR_GetLastError();
  EXPECT_EQ(store_->Get(kHttpsOnly).ipv4.address, "192.168.1.67");
  // The login follows the camera, with its pinned certificate.
  EXPECT_EQ(Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize), record);
}

// A camera that makes an address change only after a reboot gets one and is read back where it went; one
// that never comes back from its reboot is not applied, and the login stays where the camera was.
TEST_F(NetsdkOnvifTest, AnAddressChangeThatNeedsARebootGetsOne) {
  simulator_->Onvif(kHttpsOnly)->Device().ApplyOnReboot(true);
  simulator_->Onvif(kHttpOnly)->Device().ApplyOnReboot(true, true);
  // The wait for a camera that never comes back is the exchange bound: short here.
  ::setenv("LAUNARA_NETSDK_TIMEOUT_MS", "1000", 1);
  const struct {
    std::size_t camera;
    const char *address;
    std::uint32_t code;
    const char *stays;
  } cases[] = {
      {kHttpsOnly, "192.168.1.67", proto::kNoError, "192.168.1.67"},
      {kHttpOnly, "192.168.1.68", proto::kNotApplied, kPlans[kHttpOnly].address},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    const auto handle = Login(c.camera);
    ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
    auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    record_bytes::WriteText(record, records::network::kAddress, 16, c.address);
    EXPECT_EQ(Write(handle, records::kSetNetworkConfig, record), c.code);
    EXPECT_EQ(store_->Get(c.camera).ipv4.address, c.stays);
  }
  ::setenv("LAUNARA_NETSDK_TIMEOUT_MS", "3000", 1);
}

TEST_F(NetsdkOnvifTest, ReadOnlyAndMalformedNetworkFieldsAreRefusedBeforeAnythingIsSent) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  const auto record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  struct Case {
    const char *what;
    std::size_t offset;
    std::uint8_t value;
    std::uint32_t code;
  } cases[] = {
      {"login port", records::network::kLoginPort, 0x22, proto::kReadOnlyField},
      {"MAC", records::network::kMac + 5, 0x99, proto::kReadOnlyField},
      {"mode", records::network::kDhcp, 2, proto::kMalformedField},
      {"address", records::network::kAddress, 'x', proto::kMalformedField},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto changed = record;
    changed[c.offset] = c.value;
    EXPECT_EQ(Write(handle, records::kSetNetworkConfig, changed), c.code);
  }
  EXPECT_EQ(store_->Get(kHttpsOnly).ipv4.address, kPlans[kHttpsOnly].address);
}

TEST_F(NetsdkOnvifTest, PasswordChangeOverHttpsTakesEffect) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  const auto accounts = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  EXPECT_EQ(record_bytes::ReadText(accounts, records::accounts::EntryOffset(0), 32), "admin");
  EXPECT_EQ(record_bytes::ReadText(accounts, records::accounts::EntryOffset(1), 32), "");
  EXPECT_EQ(Write(handle, records::kSetUserAccounts, PasswordChange(handle, "second-Pass-42")),
            proto::kNoError);
  EXPECT_EQ(store_->Get(kHttpsOnly).accounts[0].password, "second-Pass-42");
  // The session goes on with the new password, and a new login takes it.
  Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  EXPECT_GE(Login(kHttpsOnly, "second-Pass-42"), 0);
}

// A weak password has a code of its own, and the camera's rules can then be told to the person.
TEST_F(NetsdkOnvifTest, AWeakPasswordHasACodeOfItsOwnAndTheCamerasRulesSayWhy) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(Write(handle, records::kSetUserAccounts, PasswordChange(handle, "short")),
            proto::kPasswordTooWeak);
  EXPECT_EQ(store_->Get(kHttpsOnly).accounts[0].password, kPassword);
  NET_DVR_PASSWORD_RULES rules{-1, -1, -1, -1, -1};
  ASSERT_TRUE(NET_DVR_GetPasswordRules(handle, &rules)) << NET_DVR_GetLastError();
  const auto &stated = camsim::PasswordRules();
  EXPECT_EQ(rules.minLength, stated.minLength);
  EXPECT_EQ(rules.upperCase, stated.uppercase);
  EXPECT_EQ(rules.digits, stated.numbers);
  EXPECT_EQ(rules.specialCharacters, stated.specialCharacters);
  EXPECT_EQ(rules.noUserName, stated.blockUsernameOccurrence ? 1 : 0);
  EXPECT_GT(rules.minLength, static_cast<std::int32_t>(std::string("short").size()));
}

TEST_F(NetsdkOnvifTest, PasswordRulesAreOnlyWhereAnOnvifCameraStatesThem) {
  const auto native = Login(kNative);
  ASSERT_GE(native, 0) << NET_DVR_GetLastError();
  const auto onvif = Login(kHttpOnly);
  ASSERT_GE(onvif, 0) << NET_DVR_GetLastError();
  ASSERT_TRUE(NET_DVR_Logout_V30(onvif));
  NET_DVR_PASSWORD_RULES rules{};
  const struct {
    const char *what;
    std::int32_t handle;
    NET_DVR_PASSWORD_RULES *rules;
    std::uint32_t code;
  } cases[] = {
      {"our own protocol states none", native, &rules, proto::kUnknownCommand},
      {"logged out", onvif, &rules, proto::kInvalidHandle},
      {"never issued", 12345, &rules, proto::kInvalidHandle},
      {"no record to fill", native, nullptr, proto::kInvalidArgument},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(NET_DVR_GetPasswordRules(c.handle, c.rules));
    EXPECT_EQ(NET_DVR_GetLastError(), c.code);
  }
}

TEST_F(NetsdkOnvifTest, ASecretGoesOverHttpOnlyWithTheLoginsConsent) {
  const auto handle = Login(kHttpOnly);
  ASSERT_GE(handle, 0);
  const auto change = PasswordChange(handle, "second-Pass-42");
  const auto join = WirelessJoin(kHttpOnly, "home", "wifi-key-123");
  EXPECT_EQ(Write(handle, records::kSetUserAccounts, change), proto::kSecretNeedsConsent);
  EXPECT_EQ(Write(handle, records::kSetWirelessConfig, join), proto::kSecretNeedsConsent);
  EXPECT_EQ(store_->Get(kHttpOnly).accounts[0].password, kPassword);
  EXPECT_FALSE(store_->Get(kHttpOnly).wifi.configured);

  ASSERT_TRUE(NET_DVR_AllowUnencryptedSecrets(handle, 1));
  EXPECT_EQ(Write(handle, records::kSetUserAccounts, change), proto::kNoError);
  EXPECT_EQ(Write(handle, records::kSetWirelessConfig, join), proto::kNoError);
  EXPECT_EQ(store_->Get(kHttpOnly).accounts[0].password, "second-Pass-42");
  EXPECT_EQ(store_->Get(kHttpOnly).wifi.ssid, "home");
  EXPECT_EQ(store_->Get(kHttpOnly).wifi.key, "wifi-key-123");

  // The consent belongs to that login alone.
  const auto next = Login(kHttpOnly, "second-Pass-42");
  ASSERT_GE(next, 0);
  EXPECT_EQ(Write(next, records::kSetUserAccounts, PasswordChange(next, "third-Pass-43")),
            proto::kSecretNeedsConsent);
  EXPECT_FALSE(NET_DVR_AllowUnencryptedSecrets(12345, 1));
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kInvalidHandle);
}

TEST_F(NetsdkOnvifTest, WirelessListAndJoinOverHttps) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  const auto list = Read(handle, records::kGetWirelessList, records::kWirelessListSize);
  namespace l = records::wifilist;
  ASSERT_EQ(record_bytes::ReadU32(list, l::kCount), 2u);
  EXPECT_EQ(record_bytes::ReadText(list, l::EntryOffset(0), 32), "home");
  EXPECT_EQ(record_bytes::ReadU32(list, l::EntryOffset(0) + l::kSecurity), 4u);
  EXPECT_EQ(record_bytes::ReadText(list, l::EntryOffset(1), 32), "lab");
  EXPECT_EQ(record_bytes::ReadU32(list, l::EntryOffset(1) + l::kSecurity), 2u);
  EXPECT_EQ(Write(handle, records::kSetWirelessConfig, WirelessJoin(kHttpsOnly, "home", "wifi-key-123")),
            proto::kNoError);
  EXPECT_EQ(store_->Get(kHttpsOnly).wifi.ssid, "home");
  EXPECT_EQ(store_->Get(kHttpsOnly).wifi.key, "wifi-key-123");
}

TEST_F(NetsdkOnvifTest, ACameraWithoutWifiListsNoNetwork) {
  const auto handle = Login(kClockOff);
  ASSERT_GE(handle, 0);
  const auto list = Read(handle, records::kGetWirelessList, records::kWirelessListSize);
  EXPECT_EQ(record_bytes::ReadU32(list, records::wifilist::kSize), records::kWirelessListSize);
  EXPECT_EQ(record_bytes::ReadU32(list, records::wifilist::kCount), 0u);
}

TEST_F(NetsdkOnvifTest, AChangeTheCameraAcknowledgedButDidNotMakeIsNotApplied) {
  const auto handle = Login(kHttpsOnly);
  ASSERT_GE(handle, 0);
  auto network = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  record_bytes::WriteText(network, records::network::kDns1, 16, "192.168.1.53");
  const auto password = PasswordChange(handle, "second-Pass-42");
  simulator_->Onvif(kHttpsOnly)->Device().AcknowledgeWithoutApplying(true);
  struct Case {
    const char *what;
    std::uint32_t command;
    Bytes record;
  } cases[] = {
      {"DNS", records::kSetNetworkConfig, network},
      {"password", records::kSetUserAccounts, password},
      {"wireless", records::kSetWirelessConfig, WirelessJoin(kHttpsOnly, "home", "wifi-key-123")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Write(handle, c.command, c.record), proto::kNotApplied);
  }
  EXPECT_EQ(store_->Get(kHttpsOnly).ipv4.dns1, "");
  EXPECT_EQ(store_->Get(kHttpsOnly).accounts[0].password, kPassword);
}

// Every kind of request the library sends (the login, each record read and write, consent given over HTTP,
// the password rules) passes the ONVIF schemas, checked by xmllint as the judges check the simulator's
// answers.
TEST_F(NetsdkOnvifTest, EveryRequestValidatesAgainstTheSchemas) {
  if (!CollectedRequests::Available())
    GTEST_SKIP() << "needs node and the schema check's script";
  CollectedRequests requests(temp_.Path() + "/requests");
  for (std::size_t camera : {kHttpsOnly, kHttpOnly})
    requests.From(simulator_->Onvif(camera)->Device());
  for (std::size_t camera : {kHttpsOnly, kHttpOnly}) {
    const auto handle = Login(camera);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(NET_DVR_AllowUnencryptedSecrets(handle, 1));
    auto network = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
    record_bytes::WriteText(network, records::network::kDns1, 16, "192.168.1.53");
    record_bytes::WriteText(network, records::network::kGateway, 16, "192.168.1.254");
    EXPECT_EQ(Write(handle, records::kSetNetworkConfig, network), proto::kNoError);
    Read(handle, records::kGetWirelessList, records::kWirelessListSize);
    EXPECT_EQ(Write(handle, records::kSetWirelessConfig, WirelessJoin(camera, "home", "wifi-key-123")),
              proto::kNoError);
    EXPECT_EQ(Write(handle, records::kSetUserAccounts, PasswordChange(handle, "second-Pass-42")),
              proto::kNoError);
    NET_DVR_PASSWORD_RULES rules{};
    EXPECT_TRUE(NET_DVR_GetPasswordRules(handle, &rules));
  }
  ExpectValidRequests(requests);
}

TEST_F(NetsdkOnvifTest, AChangedCertificateIsRefused) {
  const auto identity = store_->Get(kHttpsOnly).onvif.endpointReference;
  std::filesystem::create_directories(temp_.Path() + "/launara");
  std::ofstream(temp_.Path() + "/launara/certificate-pins")
      << identity << ' ' << std::string(64, '0') << '\n';
  EXPECT_LT(Login(kHttpsOnly), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kCertificateChanged);
}

TEST_F(NetsdkOnvifTest, TheFirstCertificateIsPinnedForTheCamerasIdentity) {
  ASSERT_GE(Login(kHttpsOnly), 0);
  std::ifstream pins(temp_.Path() + "/launara/certificate-pins");
  std::string identity;
  pins >> identity;
  EXPECT_EQ(identity, store_->Get(kHttpsOnly).onvif.endpointReference);
}

// A camera that offers both is listed with its HTTPS port as the login port, and the login takes HTTPS:
// its certificate is pinned, and a new password needs no consent.
TEST_F(NetsdkOnvifTest, ACameraOfferingBothLogsInOverHttps) {
  const auto handle = Login(kClockOff);
  ASSERT_GE(handle, 0) << "code " << NET_DVR_GetLastError();
  onvif::Fingerprint pin{};
  EXPECT_EQ(onvif::CertificatePins(temp_.Path() + "/launara/certificate-pins")
                .Find(store_->Get(kClockOff).onvif.endpointReference, pin),
            onvif::CertificatePins::Lookup::kPinned);
  EXPECT_EQ(Write(handle, records::kSetUserAccounts, PasswordChange(handle, "second-Pass-42")),
            proto::kNoError);
  EXPECT_EQ(store_->Get(kClockOff).accounts[0].password, "second-Pass-42");
}

} // namespace
