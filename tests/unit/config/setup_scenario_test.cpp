// The whole wireless set-up as the page drives it, from the search to the timer's write, against the doubles.
#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace configtest {
namespace {

const char *kMac = "02-00-00-00-00-0a";
const char *kOldAddress = "192.168.1.64";
const char *kNewAddress = "192.168.1.70";

Bytes AccountsWithAdmin() {
  return Bytes(25348).U32(0, 25348).Put(4, "admin").Put(4 + 32, "12345").Put(4 + 792, "guest");
}

class SetupScenario : public ConfigTest {
protected:
  SetupScenario() {
    // First the camera answers from its factory address; after the change, from the new one.
    harness.sadp.onInquiry = [this] {
      DeviceRecord camera = MakeCamera(movedYet ? kNewAddress : kOldAddress, kMac, 8000, "Yard");
      camera.SetResultKind(movedYet ? kDeviceChanged : kDeviceAppeared);
      ASSERT_TRUE(harness.sadp.Deliver(camera.bytes.data()));
    };
    harness.netsdk.reads[1006] = {true, AccountsWithAdmin().data};
    harness.netsdk.reads[305] = {true,
                                 WirelessList({{"office", 0, 2, 1, 20, 54}, {"home", 0, 4, 6, 70, 54}}).data};
    harness.netsdk.reads[1000] = {true, Bytes(1956).data};
  }

  // Steps 1 to 4: search, login details, wireless list, join request.
  void PrepareTheJoin() {
    Invoke("CB_SearchIPCam");
    Invoke("CB_SetAuthorInfo",
           {Text(kOldAddress), Text("admin"), Text("12345"), Text(""), Text("Str0ngPass")});
    Invoke("CB_GetWirelessInfoList", {Text(kOldAddress)});
    Invoke("CB_AddCameraToWifi", {Text(kOldAddress), Text("home"), Text("wifi-key-1")});
  }
  // Step 5, the address change.
  void ChangeTheAddress() {
    movedYet = true;
    Invoke("CB_SetNetworkAddressInfo", {Text(kNewAddress), Text("255.255.255.0"), Text("192.168.1.1"),
                                        Text("192.168.1.1"), Text("8.8.4.4"), Text(kMac), Text("0")});
  }

  // Every login is closed, and none twice.
  void ExpectEveryLoginClosedOnce() {
    EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
    std::vector<std::int32_t> logouts = harness.netsdk.Logouts();
    std::sort(logouts.begin(), logouts.end());
    EXPECT_EQ(std::adjacent_find(logouts.begin(), logouts.end()), logouts.end()) << "a handle closed twice";
  }

  bool movedYet = false;
};

// What the camera receives at the tick: the new settings, and the chosen network with its key.
Bytes TheWirelessRecord() {
  return Bytes(296)
      .U32(0, 296)
      .Put(4, kNewAddress)
      .Put(20, "255.255.255.0")
      .Put(36, std::string_view("\x02\x00\x00\x00\x00\x0a", 6))
      .Put(52, "192.168.1.1")
      .Put(68, "8.8.4.4")
      .Put(84, "192.168.1.1")
      .Put(108, "home")
      .U32(144, 4)
      .U32(148, 10)
      .Put(152, "wifi-key-1")
      .U8(215, 1);
}

TEST_F(SetupScenario, FromSearchToTheTimersWrite) {
  PrepareTheJoin();
  ChangeTheAddress();
  ASSERT_TRUE(FireTimer());

  const std::string oldList = ";Yard,192.168.1.64,02-00-00-00-00-0a";
  const std::string newList = ";Yard,192.168.1.70,02-00-00-00-00-0a";
  EXPECT_EQ(PageCalls(), (std::vector<Call>{
                             {"CB_ResultSearchIPCam", "1", oldList},
                             {"CB_ResultNetworkCardInfo", ";192.168.1.64,,"},
                             {"CB_ResultSetAuthorInfo", "1"},
                             {"CB_ResultGetWirelessInfoList", "1", "office,0,2,1,14,36;home,0,4,6,46,36;"},
                             {"CB_ResultAddCameraToWifi", "1", "Success"},
                             {"CB_ResultSearchIPCam", "1", newList},
                             {"CB_ResultNetworkCardInfo", ";192.168.1.70,,"},
                             {"CB_ResultSendIPAddress", "1"},
                             {"CB_ResultAddCameraToWifi", "1", "Success"},
                         }));

  // The password change took: every later login uses the new password.
  const auto &logins = harness.netsdk.Logins();
  ASSERT_EQ(logins.size(), 3u);
  EXPECT_EQ(logins[0].password, "12345");
  EXPECT_EQ(logins[1].password, "Str0ngPass");
  EXPECT_EQ(logins[2].password, "Str0ngPass");
  EXPECT_EQ(logins[2].address, kNewAddress);
  EXPECT_EQ(harness.sadp.ModifyCalls().at(0).password, "Str0ngPass");

  const auto &writes = harness.netsdk.Writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].command, 1007u);
  EXPECT_EQ(writes[1].command, 1001u);
  EXPECT_TRUE(SameBytes(writes[1].buffer, Bytes(1956).Put(1052, "192.168.1.1").Put(1196, "8.8.4.4")));
  EXPECT_EQ(writes[2].command, 306u);
  EXPECT_EQ(writes[2].userId, view.m_lUserID);
  EXPECT_TRUE(SameBytes(writes[2].buffer, TheWirelessRecord()));
  EXPECT_TRUE(harness.desktop.messageBoxes.empty());
  EXPECT_FALSE(harness.loop.IsArmed(TimerOwner(), 1));
  ExpectEveryLoginClosedOnce();
}

TEST_F(SetupScenario, ARefusedAddressChangeEndsTheSetUp) {
  PrepareTheJoin();
  Forget();
  harness.sadp.modifyResult = 0;
  harness.sadp.lastError = 2;
  ChangeTheAddress();

  EXPECT_EQ(PageCalls(),
            (std::vector<Call>{{"CB_ResultSendIPLastError", "2"}, {"CB_ResultSendIPAddress", "0"}}));
  EXPECT_FALSE(FireTimer()) << "no timer was armed";
  const auto journal = Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "NET_DVR_SetDVRConfig 306"), 0);
  ExpectEveryLoginClosedOnce();
}

TEST_F(SetupScenario, AnOperationBeforeTheTickTakesItsLoginAway) {
  PrepareTheJoin();
  ChangeTheAddress();
  const std::int32_t addressLogin = view.m_lUserID;
  // The page asks for the list once more before the tick.
  Invoke("CB_GetWirelessInfoList", {Text(kNewAddress)});
  const std::int32_t listLogin = view.m_lUserID;
  EXPECT_NE(listLogin, addressLogin);
  EXPECT_EQ(harness.netsdk.Logouts(), (std::vector<std::int32_t>{0, 1, addressLogin, listLogin}))
      << "the address change's login is closed before the next login";
  Forget();

  ASSERT_TRUE(FireTimer());

  // The tick writes through the handle it finds, which is closed: the camera refuses it.
  ASSERT_EQ(harness.netsdk.Writes().back().command, 306u);
  EXPECT_EQ(harness.netsdk.Writes().back().userId, listLogin);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "KillTimer 1", "NET_DVR_SetDVRConfig 306", "NET_DVR_GetLastError",
                           "MessageBoxA Launara: Error Code is 3", "page CB_ResultAddCameraToWifi"}));
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-4", "Set wifi info error."}}));
  ExpectEveryLoginClosedOnce();
}

TEST_F(SetupScenario, AnAddressChangeNestedInAPageFunctionKeepsItsLogin) {
  PrepareTheJoin();
  // The page answers the list by changing the address at once, inside the list operation.
  harness.Page().Define("CB_ResultGetWirelessInfoList", [this](const platform::testing::PageCall &) {
    harness.Page().Define("CB_ResultGetWirelessInfoList");
    ChangeTheAddress();
  });
  Invoke("CB_GetWirelessInfoList", {Text(kOldAddress)});

  // The list operation's own login was closed by the nested login; the address change's stays for the tick.
  EXPECT_EQ(harness.netsdk.OpenHandles(), (std::set<std::int32_t>{view.m_lUserID}));
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultAddCameraToWifi", "1", "Success"}));
  ExpectEveryLoginClosedOnce();
}

TEST_F(SetupScenario, ALibraryThatReusesHandleValuesStillClosesOnlyItsOwnLogin) {
  PrepareTheJoin();
  // Every login gets handle 7: only the order of logins tells them apart.
  harness.netsdk.onLogin = [](const testsupport::LoginCall &) { return 7; };
  harness.Page().Define("CB_ResultGetWirelessInfoList", [this](const platform::testing::PageCall &) {
    harness.Page().Define("CB_ResultGetWirelessInfoList");
    ChangeTheAddress();
  });
  Invoke("CB_GetWirelessInfoList", {Text(kOldAddress)});

  EXPECT_EQ(harness.netsdk.OpenHandles(), (std::set<std::int32_t>{7})) << "the address change's login stays";
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultAddCameraToWifi", "1", "Success"}));
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

TEST_F(SetupScenario, APasswordChangeNestedInTheListOperationClosesEachLoginOnce) {
  Invoke("CB_SearchIPCam");
  harness.Page().Define("CB_ResultGetWirelessInfoList", [this](const platform::testing::PageCall &) {
    harness.Page().Define("CB_ResultGetWirelessInfoList");
    Invoke("CB_SetAuthorInfo",
           {Text(kOldAddress), Text("admin"), Text("12345"), Text(""), Text("Str0ngPass")});
  });
  Invoke("CB_GetWirelessInfoList", {Text(kOldAddress)});

  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSetAuthorInfo", "1"}));
  EXPECT_EQ(harness.netsdk.Logins().size(), 2u);
  EXPECT_EQ(harness.netsdk.Logouts().size(), 2u);
  ExpectEveryLoginClosedOnce();
}

} // namespace
} // namespace configtest
