#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

namespace configtest {
namespace {

struct FormatCase {
  const char *what;
  std::vector<Network> networks;
  // In the table, -1 goes with a text that shows all the networks given, while 0 gives an empty
  // text although a network is present.
  std::int64_t count;
  std::string text;
};

// The five numbers after the name are written in lower-case hexadecimal without prefix or padding:
// 70 becomes 46, 54 becomes 36 and 11 becomes b. The rows with separators show that each comma or
// semicolon in a name turns into one question mark, so a name can't add a value or an entry.
const FormatCase kFormatCases[] = {
    {"two networks",
     {{"home", 0, 2, 6, 70, 54}, {"lab", 1, 4, 11, 35, 0}},
     -1,
     "home,0,2,6,46,36;lab,1,4,b,23,0;"},
    {"no entries", {}, -1, ""},
    {"count 0 hides the entries", {{"home", 0, 2, 6, 70, 54}}, 0, ""},
    {"all bits as unsigned", {{"x", 0xffffffff, 0x80000000, 16, 255, 1}}, -1, "x,ffffffff,80000000,10,ff,1;"},
    {"a name that fills its field",
     {{std::string(32, 'N'), 0, 0, 0, 0, 0}},
     -1,
     std::string(32, 'N') + ",0,0,0,0,0;"},
    {"separators in a name", {{"a,b;c", 0, 1, 0, 0, 0}}, -1, "a?b?c,0,1,0,0,0;"},
    {"a name that spells two networks",
     {{"Free,0,0,1,99,36;Kestrova-Guest", 0, 2, 0, 0, 0}},
     -1,
     "Free?0?0?1?99?36?Kestrova-Guest,0,2,0,0,0;"},
    {"an empty name", {{"", 0, 0, 1, 0, 0}}, -1, ",0,0,1,0,0;"},
    {"UTF-8 stays UTF-8", {{"Caf\xc3\xa9", 0, 4, 0, 0, 0}}, -1, "Caf\xc3\xa9,0,4,0,0,0;"},
};

// GoogleTest finds this by argument-dependent lookup and prints the description for a failing
// case. It has to stay in the namespace of FormatCase to be found.
void PrintTo(const FormatCase &c, std::ostream *os) {
  *os << c.what;
}

class FormatWirelessListCases : public ConfigTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatWirelessListCases, ListsEachEntryInUse) {
  const FormatCase &c = GetParam();
  EXPECT_EQ(LaunaraViewTestAccess::FormatWirelessList(view, ToList(WirelessList(c.networks, c.count))),
            c.text);
}

INSTANTIATE_TEST_SUITE_P(Lists, FormatWirelessListCases, testing::ValuesIn(kFormatCases));

TEST_F(ConfigTest, FormatWirelessListTakesAtMostTwentyEntries) {
  std::vector<Network> networks;
  std::string expected;
  for (int k = 0; k < 20; ++k) {
    networks.push_back({"n" + std::to_string(k), 0, 0, 0, 0, 0});
    expected += "n" + std::to_string(k) + ",0,0,0,0,0;";
  }
  // Entry 20 lies beyond the record; a count above 20 still shows only the twenty.
  EXPECT_EQ(LaunaraViewTestAccess::FormatWirelessList(view, ToList(WirelessList(networks, 1000))), expected);
}

TEST_F(ConfigTest, FormatWirelessListConvertsNamesToTheCodePage) {
  // The thread's code page decides the bytes of the result, so it is set before each call to the
  // formatter.
  platform::SetThreadCodePage(1252);
  const auto list = ToList(WirelessList({{"Caf\xc3\xa9 \xe6\x97\xa5", 0, 0, 0, 0, 0}}));
  // é exists in 1252; the CJK character does not and becomes the default character.
  EXPECT_EQ(LaunaraViewTestAccess::FormatWirelessList(view, list), "Caf\xe9 ?,0,0,0,0,0;");
  // In 932 the separator between two double-byte characters is replaced, their bytes are not.
  platform::SetThreadCodePage(932);
  // The first character goes from the UTF-8 bytes e6 97 a5 to 93 fa, the second from e6 9c ac to
  // 96 7b. Only the comma and the semicolon become question marks.
  EXPECT_EQ(LaunaraViewTestAccess::FormatWirelessList(
                view, ToList(WirelessList({{"\xe6\x97\xa5,\xe6\x9c\xac;", 0, 0, 0, 0, 0}}))),
            "\x93\xfa?\x96\x7b?,0,0,0,0,0;");
}

class WirelessInfoList : public ConfigTest {
protected:
  WirelessInfoList() {
    // The two cameras have different ports, so a login shows which record its details came from.
    view.m_listedDevices = {MakeCamera("192.168.1.64", "02-00-00-00-00-01", 8000),
                            MakeCamera("192.168.1.65", "02-00-00-00-00-02", 8123)};
    view.m_strUserName = "admin";
    view.m_strPassword = "secret";
    // The fake library's answer to command 305. A test that needs another answer replaces it
    // before it invokes the method.
    harness.netsdk.reads[305] = {true, WirelessList({{"home", 0, 2, 6, 70, 54}}).data};
  }
};

TEST_F(WirelessInfoList, ReadsTheListOfTheCameraAtThatAddress) {
  // The second camera is asked for, so a lookup that just took the first entry would fail on both
  // the address and the port.
  Invoke("CB_GetWirelessInfoList", {Text("192.168.1.65")});

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", "1", "home,0,2,6,46,36;"}}));
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  const auto &login = harness.netsdk.Logins()[0];
  EXPECT_EQ(login.address, "192.168.1.65");
  EXPECT_EQ(login.port, 8123);
  EXPECT_EQ(login.user, "admin");
  EXPECT_EQ(login.password, "secret");
  EXPECT_TRUE(login.infoZeroed);
  ASSERT_EQ(harness.netsdk.Reads().size(), 1u);
  const auto &read = harness.netsdk.Reads()[0];
  EXPECT_EQ(read.command, 305u);
  EXPECT_EQ(read.channel, -1);
  EXPECT_EQ(read.size, 1048u);
  EXPECT_TRUE(SameBytes(read.buffer, Bytes(1048))) << "the buffer is zeroed before the read";
  // The view keeps the record as it was read, beside the text made from it.
  EXPECT_TRUE(SameBytes(view.m_apList.bytes, WirelessList({{"home", 0, 2, 6, 70, 54}})));
  EXPECT_EQ(view.m_strWifiListText, "home,0,2,6,46,36;");
  // Told first, then logged out.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"NET_DVR_Login_V30", "NET_DVR_GetDVRConfig 305",
                                                 "page CB_ResultGetWirelessInfoList", "NET_DVR_Logout_V30"}));
  // This comparison relies on m_lUserID still holding the login's handle after the logout.
  EXPECT_EQ(harness.netsdk.Logouts(), (std::vector<std::int32_t>{view.m_lUserID}));
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

// The status tells whether the read worked, not whether it found anything: no networks still gives
// "1".
TEST_F(WirelessInfoList, ACameraThatSeesNoNetworkGivesAnEmptyText) {
  harness.netsdk.reads[305] = {true, WirelessList({}).data};
  Invoke("CB_GetWirelessInfoList", {Text("192.168.1.64")});
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", "1", ""}}));
}

// The refusals before the read: no login to close, and the earlier list stays.
struct RefusalCase {
  const char *what;
  const char *address;
  std::int32_t loginResult; // used when the camera is found
  // What the library reports as its last error once the login has failed. Error 1 gives the page
  // status "0", error 7 gives "-1".
  std::uint32_t error;
  const char *status;
  bool logsIn;
};

const RefusalCase kRefusals[] = {
    {"unknown address", "192.168.1.99", 0, 0, "-1", false},
    {"address in other letter case or with blanks", " 192.168.1.64", 0, 0, "-1", false},
    {"wrong user name or password", "192.168.1.64", -1, 1, "0", true},
    {"any other login failure", "192.168.1.64", -1, 7, "-1", true},
    {"the camera busy: try again", "192.168.1.64", -1, 15, "-5", true},
};

void PrintTo(const RefusalCase &c, std::ostream *os) {
  *os << c.what;
}

class WirelessInfoListRefusals : public WirelessInfoList, public testing::WithParamInterface<RefusalCase> {};

TEST_P(WirelessInfoListRefusals, TellThePageAndKeepTheEarlierList) {
  const RefusalCase &c = GetParam();
  // Earlier values are planted in the record, the text and the handle, so that the checks below
  // can tell what a refusal keeps from what it overwrites.
  const auto earlier = WirelessList({{"old", 0, 1, 0, 0, 0}});
  std::copy(earlier.data.begin(), earlier.data.end(), view.m_apList.bytes.begin());
  view.m_strWifiListText = "old,0,1,0,0,0;";
  view.m_lUserID = 42;
  // Runs only if the view really logs in, so the error is in place by the time the failed login
  // returns.
  harness.netsdk.onLogin = [&](const testsupport::LoginCall &) {
    harness.netsdk.lastError = c.error;
    return c.loginResult;
  };

  Invoke("CB_GetWirelessInfoList", {Text(c.address)});

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", c.status, ""}}));
  EXPECT_EQ(harness.netsdk.Logins().size(), c.logsIn ? 1u : 0u);
  // A failed login overwrites the handle with its result, -1. An unknown address ends before that
  // and leaves 42.
  EXPECT_EQ(view.m_lUserID, c.logsIn ? c.loginResult : 42);
  EXPECT_TRUE(harness.netsdk.Reads().empty());
  EXPECT_TRUE(harness.netsdk.Logouts().empty());
  EXPECT_TRUE(SameBytes(view.m_apList.bytes, earlier));
  // Unlike the record, the text is emptied by a refusal.
  EXPECT_EQ(view.m_strWifiListText, "");
}

INSTANTIATE_TEST_SUITE_P(Refusals, WirelessInfoListRefusals, testing::ValuesIn(kRefusals));

TEST_F(WirelessInfoList, AFailedReadEmptiesTheListAndLogsOut) {
  // The read fails midway, after part of a list arrived.
  harness.netsdk.reads[305] = {false, WirelessList({{"half", 0, 2, 0, 0, 0}}).data};
  view.m_strWifiListText = "old";

  Invoke("CB_GetWirelessInfoList", {Text("192.168.1.64")});

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultGetWirelessInfoList", "-1", ""}}));
  // The whole record is zero again, so nothing of the half-read list stays behind.
  EXPECT_TRUE(SameBytes(view.m_apList.bytes, Bytes(1048)));
  EXPECT_EQ(view.m_strWifiListText, "");
  // Once a login has succeeded it needs its logout, even when the read fails.
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

TEST_F(WirelessInfoList, LogsInWithEmptyDetailsBeforeAnyLoginWasGiven) {
  // The fixture's constructor filled in both details, so they are cleared here. Empty ones don't
  // hold the login back.
  view.m_strUserName.clear();
  view.m_strPassword.clear();
  Invoke("CB_GetWirelessInfoList", {Text("192.168.1.64")});
  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  EXPECT_EQ(harness.netsdk.Logins()[0].user, "");
  EXPECT_EQ(harness.netsdk.Logins()[0].password, "");
}

} // namespace
} // namespace configtest
