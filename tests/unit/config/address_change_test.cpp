/*
 * Changes a camera's network settings through the page's CB_SetNetworkAddressInfo call and checks
 * what reaches the faked SADP and NET_DVR libraries. An accepted change is followed by a wait, a
 * new search, a lookup by MAC address and a login. A fixed address then has its DNS servers
 * written, and the page gets its answer before a timer is armed. The journal records SDK calls,
 * sleeps, page calls and timers in one list, so the tests can check their order. The login stays
 * open at the end, which is why later changes have to deal with it.
 */
#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace configtest {
namespace {

// Contains a letter, so that a test below can ask for the same address in upper case.
const char *kMac = "02-00-00-00-00-0a";

// Every byte non-zero, so that a byte written where it should not be shows.
Bytes NetworkConfigAsRead() {
  Bytes network(1956);
  // The values run from 1 to 251 and start over, so they do not line up with 16-byte fields and a
  // shifted copy shows as well.
  for (std::size_t i = 0; i < network.data.size(); ++i)
    network.data[i] = static_cast<std::uint8_t>(i % 251 + 1);
  return network;
}

// Starts with two known cameras, of which the second is the one to change, so a lookup that just
// takes the first entry fails.
class AddressChange : public ConfigTest {
protected:
  AddressChange() {
    view.m_strUserName = "admin";
    view.m_strPassword = "secret";
    Deliver(MakeCamera("192.168.1.64", "02-00-00-00-00-01", 8000, "Hall"));
    Deliver(MakeCamera("192.168.1.65", kMac, 8000, "Yard"));
    // The camera answers the next inquiry from its new address and port.
    harness.sadp.onInquiry = [this] {
      DeviceRecord moved = MakeCamera("10.0.0.9", kMac, 8001, "Yard");
      // Marks the record as news of a known camera: it replaces the entry with this MAC address,
      // and the list keeps its two cameras.
      moved.SetResultKind(kDeviceChanged);
      Deliver(moved);
    };
    harness.netsdk.reads[1000] = {true, NetworkConfigAsRead().data};
  }

  // ASSERT_TRUE can only be used in a function returning void, so the constructor goes through
  // this helper. A failure leaves the helper, not the caller.
  void Deliver(const DeviceRecord &record) { ASSERT_TRUE(harness.sadp.Deliver(record.bytes.data())); }

  // All seven values go as text in the order the page passes them, the DHCP mode too.
  void Change(const std::string &ip, const std::string &mask, const std::string &gateway,
              const std::string &dns1, const std::string &dns2, const std::string &mac,
              const std::string &dhcp) {
    Invoke("CB_SetNetworkAddressInfo",
           {Text(ip), Text(mask), Text(gateway), Text(dns1), Text(dns2), Text(mac), Text(dhcp)});
  }
};

TEST_F(AddressChange, FindsTheCameraAgainLogsInAndWritesItsDnsServers) {
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", TextOf(17), kMac, "0");

  ASSERT_EQ(harness.sadp.ModifyCalls().size(), 1u);
  EXPECT_EQ(harness.sadp.ModifyCalls()[0].mac, kMac);
  EXPECT_EQ(harness.sadp.ModifyCalls()[0].password, "secret");
  // The inquiry has a wait on both sides: the camera first needs time to take its new settings,
  // then time to answer. Logging in any earlier would use the old list entry.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "SADP_ModifyDeviceNetParam", "Sleep 3000", "SADP_SendInquiry", "Sleep 3000",
                           "page CB_ResultSearchIPCam", "page CB_ResultNetworkCardInfo", "NET_DVR_Login_V30",
                           "NET_DVR_GetDVRConfig 1000", "NET_DVR_SetDVRConfig 1001",
                           "page CB_ResultSendIPAddress", "SetTimer 1 1"}));
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSendIPAddress", "1"}));

  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  const auto &login = harness.netsdk.Logins()[0];
  EXPECT_EQ(login.address, "10.0.0.9");
  // Port 8001 occurs only in the answer to the inquiry, which proves that the login uses the
  // record found again and not the old one.
  EXPECT_EQ(login.port, 8001);
  EXPECT_EQ(login.user, "admin");
  EXPECT_EQ(login.password, "secret");
  EXPECT_TRUE(login.infoZeroed);

  ASSERT_EQ(harness.netsdk.Reads().size(), 1u);
  EXPECT_EQ(harness.netsdk.Reads()[0].size, 1956u);
  EXPECT_EQ(harness.netsdk.Reads()[0].channel, -1);
  EXPECT_TRUE(SameBytes(harness.netsdk.Reads()[0].buffer, Bytes(1956)));
  ASSERT_EQ(harness.netsdk.Writes().size(), 1u);
  EXPECT_EQ(harness.netsdk.Writes()[0].command, 1001u);
  EXPECT_EQ(harness.netsdk.Writes()[0].channel, -1);
  // Only the two servers change; a 17-byte text fills its field and loses its last byte.
  EXPECT_TRUE(SameBytes(harness.netsdk.Writes()[0].buffer,
                        NetworkConfigAsRead().Zero(1052, 16).Put(1052, "8.8.8.8").Put(1196, TextOf(16))));

  EXPECT_EQ(view.m_curDevice.ipAddress(), "10.0.0.9");
  EXPECT_EQ(view.m_nCurDeviceIndex, 1u);
  EXPECT_EQ(view.m_strIpAddress, "10.0.0.9");
  EXPECT_EQ(view.m_strSubnetMask, "255.0.0.0");
  EXPECT_EQ(view.m_strGateway, "10.0.0.1");
  EXPECT_EQ(view.m_strDns1, "8.8.8.8");
  // The view keeps all 17 bytes; only the field in the record is cut to 16.
  EXPECT_EQ(view.m_strDns2, TextOf(17));
  EXPECT_EQ(view.m_strMacAddress, kMac);
  EXPECT_EQ(view.m_strDhcp, "0");
  EXPECT_TRUE(harness.loop.IsArmed(TimerOwner(), 1));
  EXPECT_EQ(harness.loop.Interval(TimerOwner(), 1), 1u);
  // The login stays open for the timer.
  EXPECT_TRUE(harness.netsdk.Logouts().empty());
  EXPECT_EQ(harness.netsdk.OpenHandles(), (std::set<std::int32_t>{view.m_lUserID}));
}

// The expected record is a function, so its bytes are built when the case runs and not while the
// table is set up.
struct ChangeRecordCase {
  const char *what;
  std::string ip, mask, gateway, dhcp;
  std::function<Bytes()> record;
  bool fixed;
};

// Three text fields of 16 bytes each, then single numbers at fixed offsets. Bytes not set here
// stay zero and are compared too.
Bytes ChangeRecord(std::string_view ip, std::string_view mask, std::string_view gateway, std::uint8_t dhcp) {
  return Bytes(436).Put(0, ip).Put(16, mask).Put(32, gateway).U16(304, 8000).U8(307, dhcp).U16(308, 80);
}

const ChangeRecordCase kChangeRecords[] = {
    {"fixed, 15-byte texts", "192.168.100.200", "255.255.255.128", "192.168.100.254", "0",
     [] { return ChangeRecord("192.168.100.200", "255.255.255.128", "192.168.100.254", 0); }, true},
    {"texts of 16 and 17 bytes", TextOf(16), TextOf(17, 'a'), TextOf(15, 'k'), "0",
     [] { return ChangeRecord(TextOf(16), TextOf(16, 'a'), TextOf(15, 'k'), 0); }, true},
    {"DHCP takes the fixed mask", "10.0.0.9", TextOf(17), "10.0.0.1", "1",
     [] { return ChangeRecord("10.0.0.9", "255.255.255.0", "10.0.0.1", 1); }, false},
    {"a blank after the 1 is a fixed address", "10.0.0.9", "255.0.0.0", "10.0.0.1", "1 ",
     [] { return ChangeRecord("10.0.0.9", "255.0.0.0", "10.0.0.1", 0); }, true},
    {"a leading zero is a fixed address", "10.0.0.9", "255.0.0.0", "10.0.0.1", "01",
     [] { return ChangeRecord("10.0.0.9", "255.0.0.0", "10.0.0.1", 0); }, true},
    {"an empty mode is a fixed address", "10.0.0.9", "255.0.0.0", "10.0.0.1", "",
     [] { return ChangeRecord("10.0.0.9", "255.0.0.0", "10.0.0.1", 0); }, true},
};

// GoogleTest finds this function by the type's namespace and prints the name of a failed case
// instead of its raw bytes.
void PrintTo(const ChangeRecordCase &c, std::ostream *os) {
  *os << c.what;
}

class AddressChangeRecords : public AddressChange, public testing::WithParamInterface<ChangeRecordCase> {};

TEST_P(AddressChangeRecords, CarryTheNewSettings) {
  const ChangeRecordCase &c = GetParam();
  Change(c.ip, c.mask, c.gateway, "8.8.8.8", "9.9.9.9", kMac, c.dhcp);

  ASSERT_EQ(harness.sadp.ModifyCalls().size(), 1u);
  EXPECT_TRUE(SameBytes(harness.sadp.ModifyCalls()[0].record, c.record()));
  // The servers are written for a fixed address only; the page's mask is kept either way.
  EXPECT_EQ(harness.netsdk.Writes().size(), c.fixed ? 1u : 0u);
  // With DHCP the configuration is not even read.
  EXPECT_EQ(harness.netsdk.Reads().size(), c.fixed ? 1u : 0u);
  EXPECT_EQ(view.m_strSubnetMask, c.mask);
  EXPECT_EQ(view.m_strDhcp, c.dhcp);
}

INSTANTIATE_TEST_SUITE_P(Records, AddressChangeRecords, testing::ValuesIn(kChangeRecords));

// The error code goes to the page first and the plain "0" after it. There is no sleep, search or
// login in between.
TEST_F(AddressChange, ARefusedChangeReportsTheCodeAndChangesNothing) {
  harness.sadp.modifyResult = 0;
  harness.sadp.lastError = -7;
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "0");

  EXPECT_EQ(PageCalls(),
            (std::vector<Call>{{"CB_ResultSendIPLastError", "-7"}, {"CB_ResultSendIPAddress", "0"}}));
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"SADP_ModifyDeviceNetParam", "SADP_GetLastError",
                                      "page CB_ResultSendIPLastError", "page CB_ResultSendIPAddress"}));
  EXPECT_TRUE(harness.netsdk.Logins().empty());
  // The fixture delivered two cameras, but they enter this list only in the search step, which a
  // refusal does not reach.
  EXPECT_TRUE(view.m_listedDevices.empty());
  EXPECT_EQ(view.m_strIpAddress, "");
  EXPECT_EQ(view.m_strMacAddress, "");
  EXPECT_FALSE(harness.loop.IsArmed(TimerOwner(), 1));
}

TEST_F(AddressChange, ACameraNotFoundByItsMacTextIsLeftForTheTimerToReport) {
  // Letter case counts.
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", "02-00-00-00-00-0A", "0");

  // The page still hears "1", because the camera did accept the change; only finding it again
  // failed.
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSendIPAddress", "1"}));
  // Index 2 is one past the two listed cameras and stands for "not found". The current device is
  // then a blank record, so the login is tried with no address and port 0.
  EXPECT_EQ(view.m_nCurDeviceIndex, 2u);
  EXPECT_EQ(view.m_curDevice, DeviceRecord{});
  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  EXPECT_EQ(harness.netsdk.Logins()[0].address, "");
  EXPECT_EQ(harness.netsdk.Logins()[0].port, 0);
  EXPECT_TRUE(harness.loop.IsArmed(TimerOwner(), 1));
}

// Both cameras sign off during the search. Not found is again the size of the list, which is now
// 0, so here index 0 does not point at a camera.
TEST_F(AddressChange, AnEmptyListAfterTheSearchGivesIndexZero) {
  harness.sadp.onInquiry = [this] {
    for (const char *mac : {"02-00-00-00-00-01", kMac}) {
      DeviceRecord gone = MakeCamera("", mac);
      gone.SetResultKind(kDeviceGone);
      Deliver(gone);
    }
  };
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "0");
  EXPECT_TRUE(view.m_listedDevices.empty());
  EXPECT_EQ(view.m_nCurDeviceIndex, 0u);
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSendIPAddress", "1"}));
}

// A refused login skips the DNS servers but changes neither the answer to the page nor the timer.
TEST_F(AddressChange, ARefusedLoginWritesNoServers) {
  harness.netsdk.onLogin = [](const testsupport::LoginCall &) { return -1; };
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "0");
  EXPECT_EQ(view.m_lUserID, -1);
  EXPECT_TRUE(harness.netsdk.Reads().empty());
  EXPECT_TRUE(harness.netsdk.Writes().empty());
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSendIPAddress", "1"}));
  EXPECT_TRUE(harness.loop.IsArmed(TimerOwner(), 1));
}

// The write sends the whole record back, so going on after a failed read would replace the rest of
// the camera's configuration with whatever the buffer held.
TEST_F(AddressChange, AFailedReadOfTheNetworkConfigurationWritesNothing) {
  harness.netsdk.reads[1000].succeeds = false;
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "0");
  EXPECT_EQ(harness.netsdk.Reads().size(), 1u);
  EXPECT_TRUE(harness.netsdk.Writes().empty());
  EXPECT_EQ(PageCalls().back(), (Call{"CB_ResultSendIPAddress", "1"}));
}

TEST_F(AddressChange, ASecondChangeBeforeTheTickClosesTheFirstLogin) {
  Change("10.0.0.9", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "1");
  // Saved now because the second change overwrites m_lUserID. If it did not log out first, nothing
  // would hold this handle any more and the session would stay open.
  const std::int32_t first = view.m_lUserID;
  Change("10.0.0.10", "255.0.0.0", "10.0.0.1", "8.8.8.8", "9.9.9.9", kMac, "1");

  EXPECT_EQ(harness.netsdk.Logouts(), (std::vector<std::int32_t>{first}));
  EXPECT_EQ(harness.netsdk.OpenHandles(), (std::set<std::int32_t>{view.m_lUserID}));
  EXPECT_EQ(view.m_strIpAddress, "10.0.0.10");
  EXPECT_TRUE(harness.loop.IsArmed(TimerOwner(), 1));
}

} // namespace
} // namespace configtest
