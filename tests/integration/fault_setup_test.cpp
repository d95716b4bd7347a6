// The wireless set-up under network faults, in a network namespace of the test's own: the view on the real
// libraries, launara-camsim as a process, and nftables rules on the namespace's loopback that cut, drop or
// slow the camera's traffic. Each operation must give the page its status for that failure within a bound,
// and the camera must keep either its old record or the new one, never a mixture.
#include "tests/integration/fault_wizard.h"

#include "tests/support/netns/netns.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

using namespace faultwizard;
using std::chrono::seconds;

// A failed login or exchange ends within the library's own bounds (connect 3 s, exchange 5 s); the rest is
// slack for a loaded machine.
constexpr auto kFailureBound = seconds(10);

// Run just before the library's login, read or write of a record (command), on the user-interface thread.
std::function<void()> beforeLogin;
std::function<void(std::uint32_t command)> beforeGet;
std::function<void(std::uint32_t command)> beforeSet;

LONG HookedLogin(const char *address, WORD port, const char *user, const char *password, void *info) {
  if (beforeLogin)
    beforeLogin();
  return NET_DVR_Login_V30(address, port, user, password, info);
}

BOOL HookedGet(LONG user, DWORD command, LONG channel, void *buffer, DWORD size, DWORD *returned) {
  if (beforeGet)
    beforeGet(command);
  return NET_DVR_GetDVRConfig(user, command, channel, buffer, size, returned);
}
BOOL HookedSet(LONG user, DWORD command, LONG channel, const void *buffer, DWORD size) {
  if (beforeSet)
    beforeSet(command);
  return NET_DVR_SetDVRConfig(user, command, channel, buffer, size);
}

// Which of the camera's packets a rule drops.
enum class Cut { kToCamera, kFromCamera, kBoth };

bool ToolsThere() {
  return netns::Available() && netns::Run({"sh", "-c", "command -v nft >/dev/null"});
}

class FaultSetup : public testing::Test {
protected:
  FaultSetup() : camsim_(CAMSIM_PATH) {}

  void SetUp() override {
    if (!ToolsThere())
      GTEST_SKIP() << "needs root, ip(8) and nft(8) to make network namespaces and rules";
    ns_.emplace("fault");
    entered_.emplace(*ns_);
    // Segments of a real link's size, so that a cut can fall in the middle of one record.
    ASSERT_TRUE(ns_->Ip({"link", "set", "lo", "mtu", "1500"}));
    ASSERT_TRUE(Nft("add table inet fault"));
    ASSERT_TRUE(Nft("add chain inet fault input { type filter hook input priority 0 ; }"));
    ASSERT_TRUE(camsim_.Start());
    wizard_.emplace();
    NetSdkFunctions hooked = NetSdk();
    hooked.NET_DVR_Login_V30 = &HookedLogin;
    hooked.NET_DVR_GetDVRConfig = &HookedGet;
    hooked.NET_DVR_SetDVRConfig = &HookedSet;
    BindNetSdk(hooked);
  }
  void TearDown() override {
    wizard_.reset();
    beforeLogin = nullptr;
    beforeGet = nullptr;
    beforeSet = nullptr;
  }

  // One nft(8) command in the test's namespace.
  bool Nft(const std::string &command) { return ns_->Exec({"nft", command}); }
  // From now on the camera's packets are dropped: to it, from it, or both.
  bool CutCamera(Cut cut, const std::string &extra = {}) {
    bool ok = true;
    if (cut != Cut::kFromCamera)
      ok &= Nft("add rule inet fault input ip daddr " + kOldAddress + " " + extra + " drop");
    if (cut != Cut::kToCamera)
      ok &= Nft("add rule inet fault input ip saddr " + kOldAddress + " " + extra + " drop");
    return ok;
  }

  // Steps 1 to 4 without a fault; the camera's MAC text.
  std::string PrepareTheJoin() {
    const std::string mac = ListedMac(wizard_->Search());
    EXPECT_FALSE(mac.empty()) << "the camera was not found";
    EXPECT_EQ(wizard_->SetAuthor(), (std::vector<Call>{{"CB_ResultSetAuthorInfo", "1"}}));
    const auto list = wizard_->WirelessList();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).at(1), "1");
    EXPECT_EQ(wizard_->Join(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}}));
    return mac;
  }
  // The last call of name among calls.
  static Call Last(const std::vector<Call> &calls, const std::string &name) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (!it->empty() && it->front() == name)
        return *it;
    return {};
  }
  void ExpectWithinBound() { EXPECT_LE(wizard_->lastDuration, kFailureBound); }

  // The stored wireless configuration is the old one (none) or exactly the chosen network with its key.
  void ExpectWifiOldOrNew() {
    const camsim::Camera camera = camsim_.Stored();
    if (camera.wifi.configured) {
      EXPECT_EQ(camera.wifi.ssid, kSsid);
      EXPECT_EQ(camera.wifi.key, kWifiKey);
      EXPECT_EQ(camera.wifi.security, 4u);
    }
  }

  // Destroyed in reverse: the view, then the simulator, then the namespace it ran in.
  std::optional<netns::Namespace> ns_;
  std::optional<netns::Entered> entered_;
  Camsim camsim_;
  std::optional<Wizard> wizard_;
};

TEST_F(FaultSetup, WholeSetUpWithoutFaultSucceeds) {
  const std::string mac = PrepareTheJoin();
  const auto change = wizard_->ChangeAddress(mac);
  EXPECT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}}));
  const camsim::Camera camera = camsim_.Stored();
  EXPECT_EQ(camera.ipv4.address, kNewAddress);
  EXPECT_TRUE(AdminPasswordIs(camera, kNewPassword));
  EXPECT_TRUE(camera.wifi.configured);
  ExpectWifiOldOrNew();
}

TEST_F(FaultSetup, CameraGoneInTheMiddleOfALogin) {
  ASSERT_FALSE(ListedMac(wizard_->Search()).empty());
  // The connection opens and the hello goes through; the proof and everything after it are lost.
  ASSERT_TRUE(CutCamera(Cut::kToCamera, "tcp dport 8000 quota over 440 bytes"));
  // A login that fails with any code but a wrong password: "-1".
  EXPECT_EQ(wizard_->SetAuthor(), (std::vector<Call>{{"CB_ResultSetAuthorInfo", "-1"}}));
  ExpectWithinBound();
  EXPECT_LT(wizard_->view->m_lUserID, 0);
  EXPECT_EQ(wizard_->view->m_strPassword, kPassword);
  EXPECT_TRUE(AdminPasswordIs(camsim_.Stored(), kPassword));
}

TEST_F(FaultSetup, CameraGoneInTheMiddleOfTheListRead) {
  ASSERT_FALSE(ListedMac(wizard_->Search()).empty());
  ASSERT_EQ(wizard_->SetAuthor(), (std::vector<Call>{{"CB_ResultSetAuthorInfo", "1"}}));
  // The request reaches the camera; its answer does not come back.
  beforeGet = [&](std::uint32_t command) {
    if (command == 305) {
      ASSERT_TRUE(CutCamera(Cut::kFromCamera));
    }
  };
  // The page hears of the failed read, and the join then finds no network.
  EXPECT_EQ(wizard_->WirelessList(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", "-1", ""}}));
  ExpectWithinBound();
  EXPECT_EQ(wizard_->Join(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-2", "SSID Not Exit"}}));
}

TEST_F(FaultSetup, CameraGoneInTheMiddleOfTheAccountWrite) {
  ASSERT_FALSE(ListedMac(wizard_->Search()).empty());
  // Part of the 25 KB record reaches the camera, then nothing more.
  beforeSet = [&](std::uint32_t command) {
    if (command == 1007) {
      ASSERT_TRUE(CutCamera(Cut::kBoth, "quota over 12000 bytes"));
    }
  };
  EXPECT_EQ(wizard_->SetAuthor(), (std::vector<Call>{{"CB_ResultSetAuthorInfo", "-4"}}));
  ExpectWithinBound();
  // The failed write leaves the old password in use, and the camera keeps it.
  EXPECT_EQ(wizard_->view->m_strPassword, kPassword);
  const camsim::Camera camera = camsim_.Stored();
  EXPECT_TRUE(AdminPasswordIs(camera, kPassword));
}

TEST_F(FaultSetup, CameraGoneInTheMiddleOfTheAddressChangesLogin) {
  const std::string mac = PrepareTheJoin();
  // The address change's own login, after its search, is cut as the one above; the change itself stands.
  beforeLogin = [&] {
    ASSERT_TRUE(Nft("add rule inet fault input ip daddr " + kNewAddress +
                    " tcp dport 8000 quota over 440 bytes drop"));
  };
  const auto change = wizard_->ChangeAddress(mac);
  EXPECT_LE(wizard_->lastDuration, seconds(6) + kFailureBound);
  EXPECT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  // The timer finds no login: "Device Not Found", with nothing written and no message box.
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-1", "Device Not Found"}}));
  EXPECT_TRUE(wizard_->harness.desktop.messageBoxes.empty());
  const camsim::Camera camera = camsim_.Stored();
  EXPECT_EQ(camera.ipv4.address, kNewAddress);
  EXPECT_FALSE(camera.wifi.configured);
}

struct WirelessCut {
  const char *name;
  Cut cut;
};

void PrintTo(const WirelessCut &cut, std::ostream *out) {
  *out << cut.name;
}

class FaultWirelessWrite : public FaultSetup, public testing::WithParamInterface<WirelessCut> {};

TEST_P(FaultWirelessWrite, ReportsTheRefusedWrite) {
  const std::string mac = PrepareTheJoin();
  const auto change = wizard_->ChangeAddress(mac);
  ASSERT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  beforeSet = [&](std::uint32_t command) {
    if (command == 306) {
      ASSERT_TRUE(Nft("add rule inet fault input ip " +
                      std::string(GetParam().cut == Cut::kToCamera ? "daddr " : "saddr ") + kNewAddress +
                      " drop"));
    }
  };
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  ExpectWithinBound();
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-4", "Set wifi info error."}}));
  ASSERT_EQ(wizard_->harness.desktop.messageBoxes.size(), 1u);
  EXPECT_EQ(wizard_->harness.desktop.messageBoxes[0].text.rfind("Error Code is ", 0), 0u);
  ExpectWifiOldOrNew();
}

INSTANTIATE_TEST_SUITE_P(Fault, FaultWirelessWrite,
                         testing::Values(WirelessCut{"RequestLost", Cut::kToCamera},
                                         WirelessCut{"AnswerLost", Cut::kFromCamera}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FaultSetup, LinkThatDropsEverything) {
  const std::string mac = ListedMac(wizard_->Search());
  ASSERT_FALSE(mac.empty());
  // On one loopback the link is the camera's address and the discovery ports (its answers leave from the
  // loopback's first address).
  ASSERT_TRUE(CutCamera(Cut::kBoth));
  ASSERT_TRUE(Nft("add rule inet fault input udp dport { 37020, 37021 } drop"));
  ASSERT_TRUE(Nft("add rule inet fault input udp sport { 37020, 37021 } drop"));

  EXPECT_EQ(wizard_->SetAuthor(), (std::vector<Call>{{"CB_ResultSetAuthorInfo", "-1"}}));
  ExpectWithinBound();
  EXPECT_EQ(wizard_->WirelessList(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", "-1", ""}}));
  ExpectWithinBound();
  EXPECT_EQ(wizard_->Join(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-2", "SSID Not Exit"}}));
  // The address change is refused by the discovery library: its code, then "0", and no search.
  const auto change = wizard_->ChangeAddress(mac);
  ExpectWithinBound();
  ASSERT_EQ(change.size(), 2u) << testing::PrintToString(change);
  EXPECT_EQ(change[0].at(0), "CB_ResultSendIPLastError");
  EXPECT_NE(change[0].at(1), "0");
  EXPECT_EQ(change[1], (Call{"CB_ResultSendIPAddress", "0"}));
  EXPECT_FALSE(wizard_->Tick());

  const camsim::Camera camera = camsim_.Stored();
  EXPECT_EQ(camera.ipv4.address, kOldAddress);
  EXPECT_TRUE(AdminPasswordIs(camera, kPassword));
  EXPECT_FALSE(camera.wifi.configured);
}

TEST_F(FaultSetup, SlowLinkStillCompletes) {
  // About 20 KB/s each way with a small burst, policed by nftables (this kernel has no netem): the 25 KB
  // account record takes over a second each way, with losses and retransmissions.
  ASSERT_TRUE(CutCamera(Cut::kBoth, "limit rate over 20 kbytes/second burst 4 kbytes"));
  const auto start = std::chrono::steady_clock::now();
  const std::string mac = PrepareTheJoin();
  const auto change = wizard_->ChangeAddress(mac);
  EXPECT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}}));
  // Two searches wait 12 s; the rest must stay bounded.
  EXPECT_LE(std::chrono::steady_clock::now() - start, seconds(12) + kFailureBound * 2);
  const camsim::Camera camera = camsim_.Stored();
  EXPECT_TRUE(AdminPasswordIs(camera, kNewPassword));
  EXPECT_TRUE(camera.wifi.configured);
  ExpectWifiOldOrNew();
}

TEST_F(FaultSetup, SimulatorRestartedBeforeTheAddressChange) {
  const std::string mac = PrepareTheJoin();
  camsim_.Kill();
  ASSERT_TRUE(camsim_.Start());
  // The camera comes back with its saved state; the set-up goes on as if nothing happened.
  const auto change = wizard_->ChangeAddress(mac);
  EXPECT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}}));
  EXPECT_TRUE(AdminPasswordIs(camsim_.Stored(), kNewPassword));
  ExpectWifiOldOrNew();
  EXPECT_TRUE(camsim_.Stored().wifi.configured);
}

TEST_F(FaultSetup, SimulatorRestartedBeforeTheTimersWrite) {
  const std::string mac = PrepareTheJoin();
  const auto change = wizard_->ChangeAddress(mac);
  ASSERT_EQ(Last(change, "CB_ResultSendIPAddress"), (Call{"CB_ResultSendIPAddress", "1"}));
  // The login that the address change left open dies with the simulator.
  camsim_.Kill();
  ASSERT_TRUE(camsim_.Start(kNewAddress));
  const auto tick = wizard_->Tick();
  ASSERT_TRUE(tick);
  ExpectWithinBound();
  EXPECT_EQ(*tick, (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-4", "Set wifi info error."}}));
  const camsim::Camera camera = camsim_.Stored();
  EXPECT_EQ(camera.ipv4.address, kNewAddress);
  EXPECT_FALSE(camera.wifi.configured);
}

} // namespace
