/*
 * Checks the 296-byte wireless record and the timer tick that sends it to the camera. The first
 * half puts settings into the view, has the record filled directly, and compares it with bytes
 * laid out by hand at literal offsets. The second half arms timer 1 on a view that is logged in,
 * or whose login failed, and fires it. It then looks at what the page was told, what was written,
 * and whether the login was closed. The order of those steps is read from the journal.
 */
#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace configtest {
namespace {

using namespace std::string_view_literals;

// The settings the timer's record is built from.
struct Settings {
  // The defaults match AddressPart, so a case states only what it changes.
  std::string ip = "192.168.1.70";
  std::string mask = "255.255.0.0";
  std::string gateway = "192.168.1.1";
  std::string dns1 = "8.8.8.8";
  std::string dns2 = "9.9.9.9";
  std::string mac = "02-00-00-00-00-01";
  // Only the exact text 1 turns DHCP on; the table below shows that a trailing space already means
  // a fixed address.
  std::string dhcp = "0";
  std::string ssid = "home";
  std::string key;
  // Empty by default, so no entry matches the name and the network part of the record stays zero.
  std::vector<Network> networks;
};

// Sets the members directly, without the page methods and their checks, so a case can hold values
// that a page call might refuse.
void Apply(CLaunaraView &view, const Settings &s) {
  view.m_strIpAddress = s.ip;
  view.m_strSubnetMask = s.mask;
  view.m_strGateway = s.gateway;
  view.m_strDns1 = s.dns1;
  view.m_strDns2 = s.dns2;
  view.m_strMacAddress = s.mac;
  view.m_strDhcp = s.dhcp;
  view.m_strWifiSsid = s.ssid;
  view.m_strWifiKey = s.key;
  view.m_apList = ToList(WirelessList(s.networks));
}

// The address part of the default settings, as the camera must receive it.
Bytes AddressPart() {
  // The texts stand in fields of 16 bytes, and the gateway comes after both DNS servers. The MAC
  // address needs the sv suffix because it contains zero bytes, at which a plain literal would
  // end.
  return Bytes(296)
      .U32(0, 296)
      .Put(4, "192.168.1.70")
      .Put(20, "255.255.0.0")
      .Put(36, "\x02\x00\x00\x00\x00\x01"sv)
      .U32(44, 0)
      .U32(48, 0)
      .Put(52, "8.8.8.8")
      .Put(68, "9.9.9.9")
      .Put(84, "192.168.1.1");
}

// A case edits the default settings and builds its expected record when it runs, usually as
// AddressPart plus the bytes that differ.
struct FillCase {
  const char *what;
  std::function<void(Settings &)> change;
  std::function<Bytes()> expected;
};

// The matched network starts at 108 with 32 bytes of name, followed by its first number at 140 and
// its mode at 144. What comes next depends on the mode. Mode 1 puts a 1 at 156 and the key at 164.
// Modes 2 and 4 put the key length at 148, the key at 152 and a 1 in byte 215. Other modes write
// no key.
const FillCase kFillCases[] = {
    {"fixed address, no network of the name", [](Settings &) {}, AddressPart},
    {"DHCP takes the fixed mask", [](Settings &s) { s.dhcp = "1"; },
     [] { return AddressPart().Zero(20, 16).Put(20, "255.255.255.0").U32(44, 1).U32(48, 1); }},
    {"address mode other than exactly 1", [](Settings &s) { s.dhcp = "1 "; }, AddressPart},
    {"texts of 16 and 17 bytes fill their fields without a zero",
     [](Settings &s) {
       // Sixteen bytes fill offsets 4 to 19, right up to the mask at 20. The gateway's seventeenth
       // byte is dropped, and the 15-byte DNS text still leaves one zero.
       s.ip = TextOf(16);
       s.gateway = TextOf(17, 'a');
       s.dns2 = TextOf(15, 'k');
     },
     [] {
       return AddressPart().Put(4, TextOf(16)).Put(84, TextOf(16, 'a')).Zero(68, 16).Put(68, TextOf(15, 'k'));
     }},
    {"mode 1 with a 33-byte key",
     [](Settings &s) {
       // The last three numbers are nonzero to show that they do not reach the record; only 5 and
       // the mode do.
       s.networks = {{"home", 5, 1, 6, 7, 8}};
       s.key = TextOf(33);
     },
     [] { return AddressPart().Put(108, "home").U32(140, 5).U32(144, 1).U32(156, 1).Put(164, TextOf(33)); }},
    {"mode 1 with an empty key",
     [](Settings &s) {
       s.networks = {{"home", 0, 1, 0, 0, 0}};
     },
     [] { return AddressPart().Put(108, "home").U32(144, 1).U32(156, 1); }},
    {"mode 2 with a 63-byte key",
     [](Settings &s) {
       s.networks = {{"home", 1, 2, 0, 0, 0}};
       // The longest key for this mode fills 152 to 214 and ends just before the flag at 215.
       s.key = TextOf(63);
     },
     [] {
       return AddressPart()
           .Put(108, "home")
           .U32(140, 1)
           .U32(144, 2)
           .U32(148, 63)
           .Put(152, TextOf(63))
           .U8(215, 1);
     }},
    {"mode 4 with an 8-byte key",
     [](Settings &s) {
       s.networks = {{"home", 0, 4, 0, 0, 0}};
       s.key = "password";
     },
     [] { return AddressPart().Put(108, "home").U32(144, 4).U32(148, 8).Put(152, "password").U8(215, 1); }},
    {"mode 0 writes no key",
     [](Settings &s) {
       // The entry's first number is still written, even though the key is not.
       s.networks = {{"home", 3, 0, 0, 0, 0}};
       s.key = "ignored";
     },
     [] { return AddressPart().Put(108, "home").U32(140, 3); }},
    {"mode 3 writes no key",
     [](Settings &s) {
       s.networks = {{"home", 0, 3, 0, 0, 0}};
       s.key = "ignored";
     },
     [] { return AddressPart().Put(108, "home").U32(144, 3); }},
    {"the first of two entries with the name",
     [](Settings &s) {
       // The entry after the match differs in number and mode, so taking it instead would change
       // 140, 144 and the place of the key.
       s.networks = {{"other", 9, 2, 0, 0, 0}, {"home", 1, 4, 0, 0, 0}, {"home", 2, 1, 0, 0, 0}};
       s.key = "password";
     },
     [] {
       return AddressPart()
           .Put(108, "home")
           .U32(140, 1)
           .U32(144, 4)
           .U32(148, 8)
           .Put(152, "password")
           .U8(215, 1);
     }},
    {"no join request: an entry with an empty name is taken",
     [](Settings &s) {
       // The empty name equals the second entry's, so that entry's 7 lands at 140 while the name
       // field stays zero.
       s.ssid.clear();
       s.networks = {{"home", 1, 0, 0, 0, 0}, {"", 7, 0, 0, 0, 0}};
     },
     [] { return AddressPart().U32(140, 7); }},
    {"a name that fills its field",
     [](Settings &s) {
       // The name covers 108 to 139 and has no closing zero; the entry's number follows directly.
       s.ssid = std::string(32, 'N');
       s.networks = {{std::string(32, 'N'), 0, 0, 0, 0, 0}};
     },
     [] { return AddressPart().Put(108, std::string(32, 'N')); }},
};

void PrintTo(const FillCase &c, std::ostream *os) {
  *os << c.what;
}

class FillWirelessConfigCases : public ConfigTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillWirelessConfigCases, LaysOutTheRecord) {
  Settings settings;
  GetParam().change(settings);
  Apply(view, settings);
  WirelessConfigRecord record;
  // The size is the caller's to set, low byte first: 296 is 1 * 256 + 40, so the bytes are 40 and
  // 1.
  record.bytes[0] = 296 & 0xff;
  record.bytes[1] = 296 >> 8;
  LaunaraViewTestAccess::FillWirelessConfig(view, record);
  EXPECT_TRUE(SameBytes(record.bytes, GetParam().expected()));
}

INSTANTIATE_TEST_SUITE_P(Records, FillWirelessConfigCases, testing::ValuesIn(kFillCases));

struct MacCase {
  const char *text;
  // A view with its own length, since the zero bytes would cut a plain C string short.
  std::string_view bytes; // six bytes, all zero when the text spells no address
};

// Twelve hex digits in either letter case are accepted with dashes, with colons or with no
// separator, but not with a mix. Grouping counts too: 020-00-00-00-00-1 has the right length and
// twelve digits, yet gives six zeros.
const MacCase kMacCases[] = {
    {"02-00-00-00-00-01", "\x02\x00\x00\x00\x00\x01"sv},
    {"a0:B1:c2:D3:e4:F5", "\xa0\xb1\xc2\xd3\xe4\xf5"sv},
    {"A0B1C2D3E4F5", "\xa0\xb1\xc2\xd3\xe4\xf5"sv},
    {"ff-ff-ff-ff-ff-ff", "\xff\xff\xff\xff\xff\xff"sv},
    {"02-00:00-00-00-01", "\0\0\0\0\0\0"sv},
    {"02.00.00.00.00.01", "\0\0\0\0\0\0"sv},
    {"02 00 00 00 00 01", "\0\0\0\0\0\0"sv},
    {"02-00-00-00-00", "\0\0\0\0\0\0"sv},
    {"02-00-00-00-00-01-", "\0\0\0\0\0\0"sv},
    {"0g-00-00-00-00-01", "\0\0\0\0\0\0"sv},
    {"020-00-00-00-00-1", "\0\0\0\0\0\0"sv},
    {"-2-00-00-00-00-01", "\0\0\0\0\0\0"sv},
    {"", "\0\0\0\0\0\0"sv},
};

void PrintTo(const MacCase &c, std::ostream *os) {
  *os << '"' << c.text << '"';
}

class MacAddressBytes : public ConfigTest, public testing::WithParamInterface<MacCase> {};

TEST_P(MacAddressBytes, AreTheSixBytesTheTextSpells) {
  Settings settings;
  settings.mac = GetParam().text;
  Apply(view, settings);
  WirelessConfigRecord record;
  LaunaraViewTestAccess::FillWirelessConfig(view, record);
  // The size was not set, and the fill leaves those four bytes as it found them, hence the zero at
  // offset 0. Put covers all six address bytes, so an unreadable text must clear the field.
  EXPECT_TRUE(SameBytes(record.bytes, AddressPart().U32(0, 0).Put(36, GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(Texts, MacAddressBytes, testing::ValuesIn(kMacCases));

// The page's name has 4 bytes in code page 1252, and the camera's has 5 in UTF-8. The match is
// made on the converted name, but the record takes the entry's own bytes.
TEST_F(ConfigTest, FillWirelessConfigWritesTheCameraBytesOfTheName) {
  platform::SetThreadCodePage(1252);
  Settings settings;
  settings.ssid = "Caf\xe9";
  settings.networks = {{"Caf\xc3\xa9", 0, 0, 0, 0, 0}};
  Apply(view, settings);
  WirelessConfigRecord record;
  LaunaraViewTestAccess::FillWirelessConfig(view, record);
  EXPECT_TRUE(SameBytes(record.bytes, AddressPart().U32(0, 0).Put(108, "Caf\xc3\xa9")));
}

TEST_F(ConfigTest, FillWirelessConfigWritesTheCameraBytesOfANameWithSeparators) {
  const std::string shown = "Free?0?0?1?99?36?Kestrova-Guest";
  const std::string sent = "Free,0,0,1,99,36;Kestrova-Guest";
  // The stored name is the shown form, so the original separators can only come from the matched
  // entry.
  const struct {
    std::vector<Network> networks;
    std::string written;
  } cases[] = {
      {{{sent, 0, 0, 0, 0, 0}}, sent},
      // Two names that the list shows alike: the first is taken, as of any two of one name.
      {{{shown, 0, 0, 0, 0, 0}, {sent, 0, 0, 0, 0, 0}}, shown},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.written);
    Settings settings;
    settings.ssid = shown;
    settings.networks = c.networks;
    Apply(view, settings);
    WirelessConfigRecord record;
    LaunaraViewTestAccess::FillWirelessConfig(view, record);
    EXPECT_TRUE(SameBytes(record.bytes, AddressPart().U32(0, 0).Put(108, c.written)));
  }
}

// The timer's run after an address change that found the camera and logged in.
class WirelessTimer : public ConfigTest {
protected:
  // Builds by hand the state an address change leaves behind: a listed camera, its index, an open
  // login and an armed timer.
  WirelessTimer() {
    const DeviceRecord camera = MakeCamera("192.168.1.70", "02-00-00-00-00-01");
    view.m_listedDevices = {camera};
    view.m_nCurDeviceIndex = 0;
    // The login goes through the view's own login record, and the tests below expect the tick to
    // close it.
    view.m_lUserID = view.m_loginRecord.Login(camera, "admin", "secret").handle;
    settings.networks = {{"home", 0, 2, 0, 0, 0}};
    settings.key = "password";
    Apply(view, settings);
    view.SetTimer(1, 1, nullptr);
    // Comes last so that the login and the arming leave no trace in the journals the tests
    // compare.
    Forget();
  }

  Settings settings;
};

TEST_F(WirelessTimer, WritesTheRecordTellsThePageAndLogsOut) {
  // Read before the tick, so the write and the logout are compared with the login the tick started
  // from.
  const std::int32_t handle = view.m_lUserID;
  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}}));
  // The timer is stopped first, and the logout comes last, so the login is still open while the
  // page function runs.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"KillTimer 1", "NET_DVR_SetDVRConfig 306",
                                                 "page CB_ResultAddCameraToWifi", "NET_DVR_Logout_V30"}));
  ASSERT_EQ(harness.netsdk.Writes().size(), 1u);
  const auto &write = harness.netsdk.Writes()[0];
  EXPECT_EQ(write.userId, handle);
  EXPECT_EQ(write.command, 306u);
  EXPECT_EQ(write.channel, -1);
  EXPECT_EQ(write.size, 296u);
  EXPECT_TRUE(SameBytes(
      write.buffer, AddressPart().Put(108, "home").U32(144, 2).U32(148, 8).Put(152, "password").U8(215, 1)));
  EXPECT_EQ(harness.netsdk.Logouts(), (std::vector<std::int32_t>{handle}));
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
  EXPECT_FALSE(harness.loop.IsArmed(TimerOwner(), 1)) << "one arming gives one run";
}

TEST_F(WirelessTimer, ARefusedWriteShowsTheCodeBeforeThePageHearsOfIt) {
  harness.netsdk.writeResults[306] = false;
  // As a signed 32-bit number this is 0xffffffeb - 2^32 = -21, the value the message box must
  // show.
  harness.netsdk.lastError = 0xffffffeb; // a negative code is shown signed
  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-4", "Set wifi info error."}}));
  // The error code is fetched right after the refused write, and the login is closed despite the
  // failure.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"KillTimer 1", "NET_DVR_SetDVRConfig 306", "NET_DVR_GetLastError",
                                      "MessageBoxA Launara: Error Code is -21",
                                      "page CB_ResultAddCameraToWifi", "NET_DVR_Logout_V30"}));
  ASSERT_EQ(harness.desktop.messageBoxes.size(), 1u);
  EXPECT_EQ(harness.desktop.messageBoxes[0].owner, view.GetSafeHwnd());
  // Without this, the owner check above would also pass for two null handles.
  EXPECT_NE(view.GetSafeHwnd(), nullptr);
  EXPECT_EQ(harness.desktop.messageBoxes[0].type, MB_OK);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

TEST_F(WirelessTimer, AKeyThatNoLongerFitsItsNetworkIsNotWritten) {
  // The list was read again after the join request: the network now wants a longer key.
  view.m_apList = ToList(WirelessList({{"home", 0, 1, 0, 0, 0}, {"home", 0, 4, 0, 0, 0}}));
  // Too long for both entries, whose limits are 33 and 63 bytes. The tick repeats the length
  // check, so the key is stopped before the write.
  view.m_strWifiKey = TextOf(64);
  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-3", "Password Length Error "}}));
  EXPECT_TRUE(harness.netsdk.Writes().empty());
  EXPECT_TRUE(harness.desktop.messageBoxes.empty());
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

TEST_F(WirelessTimer, ACameraNotFoundAgainIsReportedAndItsLoginClosed) {
  // Only index 0 exists, so this is one past the end of the list.
  view.m_nCurDeviceIndex = 1;
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-1", "Device Not Found"}}));
  EXPECT_TRUE(harness.netsdk.Writes().empty());
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

// The page function throws after the camera was written to. The exception must not leave the timer
// handler, and the logout must still happen.
TEST_F(WirelessTimer, MemoryRunningOutInThePageCallEndsTheTickAndClosesItsLogin) {
  harness.Page().Define("CB_ResultAddCameraToWifi",
                        [](const platform::testing::PageCall &) { throw std::bad_alloc(); });
  EXPECT_NO_THROW(FireTimer());
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

struct FailedLoginCase {
  std::uint32_t error;
  const char *status;
  const char *message;
};

// Builds on the plain fixture because WirelessTimer would log in first.
class WirelessTimerAfterFailedLogin : public ConfigTest,
                                      public testing::WithParamInterface<FailedLoginCase> {};

TEST_P(WirelessTimerAfterFailedLogin, TellsWhyAndWritesNothing) {
  view.m_listedDevices = {MakeCamera("192.168.1.70", "02-00-00-00-00-01")};
  view.m_nCurDeviceIndex = 0;
  // No login, although the camera is listed, so the library's error code decides the answer: 1
  // blames the password, while 7 gives the same text as a camera that is not found.
  view.m_lUserID = -1;
  harness.netsdk.lastError = GetParam().error;
  view.SetTimer(1, 1, nullptr);
  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(PageCalls(),
            (std::vector<Call>{{"CB_ResultAddCameraToWifi", GetParam().status, GetParam().message}}));
  EXPECT_TRUE(harness.netsdk.Writes().empty());
  // There is no handle to close, so no logout may be sent.
  EXPECT_TRUE(harness.netsdk.Logouts().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, WirelessTimerAfterFailedLogin,
                         testing::Values(FailedLoginCase{1, "0", "Device Password Error"},
                                         FailedLoginCase{7, "-1", "Device Not Found"}));

TEST_F(WirelessTimer, AnotherTimerIsNotItsBusiness) {
  // Called directly, since only timer 1 is armed. Not even a KillTimer may follow, and the login
  // from the constructor stays open for the real tick.
  view.OnTimer(2);
  EXPECT_TRUE(PageCalls().empty());
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(harness.loop.IsArmed(TimerOwner(), 1));
  EXPECT_EQ(harness.netsdk.OpenHandles().size(), 1u);
}

} // namespace
} // namespace configtest
