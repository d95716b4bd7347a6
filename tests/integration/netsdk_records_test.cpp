/*
 * Reads and writes the network, account and wireless records over an open session and compares
 * them with the camera's stored state. NetsdkRecords gives each test a camera of its own and one
 * session. An accepted write is checked through camera.Camera() or a new login and not only by the
 * library's result. The refusal tests spoil one thing at a time, check the code, and compare the
 * whole camera state before and after, because a refused write must not apply in part. The last
 * test moves a camera to another address and follows it there.
 */
#include "tests/integration/netsdk_harness.h"

#include "sdk/protocol/error_codes.h"

namespace netsdk_test {
namespace {

namespace proto = sdk::protocol;
using record_bytes::ReadText;
using record_bytes::ReadU16;
using record_bytes::ReadU32;

class NetsdkRecords : public ::testing::Test {
protected:
  void SetUp() override {
    handle = Login(camera.port);
    ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
  }
  // GoogleTest calls this even when the assertion in SetUp failed; the handle is negative then.
  void TearDown() override { NET_DVR_Logout_V30(handle); }
  // Built before SetUp and destroyed after TearDown, so the camera is still running when the
  // session logs out.
  CameraFixture camera;
  std::int32_t handle = -1;
};

TEST_F(NetsdkRecords, NetworkConfigReadsTheCameraAndWritesDnsServers) {
  namespace n = records::network;
  Bytes record = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  // A snapshot from before the write. The MAC comes from here because the fixture doesn't set one
  // itself.
  const auto cam = camera.Camera();
  EXPECT_EQ(ReadU32(record, n::kSize), records::kNetworkConfigSize);
  EXPECT_EQ(ReadText(record, n::kAddress, 16), "127.0.0.1");
  EXPECT_EQ(ReadText(record, n::kMask, 16), "255.0.0.0");
  EXPECT_EQ(record[n::kDhcp], 0);
  EXPECT_TRUE(std::equal(cam.mac.begin(), cam.mac.end(), record.begin() + n::kMac));

  // The record is sent back whole with only the two DNS texts changed. Fields such as port and MAC
  // have to keep the values that were read, or the camera refuses the write.
  record_bytes::WriteText(record, n::kDns1, 16, "127.0.0.53");
  record_bytes::WriteText(record, n::kDns2, 16, "127.0.0.54");
  ASSERT_TRUE(Write(handle, records::kSetNetworkConfig, record)) << NET_DVR_GetLastError();
  EXPECT_EQ(camera.Camera().ipv4.dns1, "127.0.0.53");
  EXPECT_EQ(camera.Camera().ipv4.dns2, "127.0.0.54");
  // What the camera now reports must match the written record byte for byte.
  EXPECT_EQ(Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize), record);
}

TEST_F(NetsdkRecords, RefusedNetworkConfigChangesNothing) {
  namespace n = records::network;
  const Bytes good = Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  struct Case {
    const char *name;
    std::function<void(Bytes &)> spoil;
    std::uint32_t code;
  } cases[] = {
      {"DNS not dotted", [](Bytes &r) { record_bytes::WriteText(r, n::kDns1, 16, "8.8.8"); },
       proto::kMalformedField},
      {"DNS fills its field", [](Bytes &r) { record_bytes::WriteText(r, n::kDns2, 16, "1111111111111111"); },
       proto::kMalformedField},
      {"address with leading zero",
       [](Bytes &r) { record_bytes::WriteText(r, n::kAddress, 16, "127.0.0.01"); }, proto::kMalformedField},
      {"mask with a gap", [](Bytes &r) { record_bytes::WriteText(r, n::kMask, 16, "255.0.255.0"); },
       proto::kMalformedField},
      {"DHCP flag 2", [](Bytes &r) { r[n::kDhcp] = 2; }, proto::kMalformedField},
      {"another port", [](Bytes &r) { record_bytes::WriteU16(r, n::kLoginPort, 1234); },
       proto::kReadOnlyField},
      {"another MAC", [](Bytes &r) { r[n::kMac + 5] ^= 1; }, proto::kReadOnlyField},
  };
  const auto before = camera.Camera();
  for (const auto &c : cases) {
    // Each case starts from the good record again, so the faults don't add up and the code belongs
    // to this one alone.
    Bytes record = good;
    c.spoil(record);
    EXPECT_FALSE(Write(handle, records::kSetNetworkConfig, record)) << c.name;
    EXPECT_EQ(NET_DVR_GetLastError(), c.code) << c.name;
  }
  // Compared once after all the cases, over the full state: a change left behind by any of them
  // shows here.
  EXPECT_EQ(camera.Camera(), before);
}

TEST_F(NetsdkRecords, AccountsHideEveryPasswordBehindTheSessionMarker) {
  namespace a = records::accounts;
  const Bytes record = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  EXPECT_EQ(ReadText(record, a::EntryOffset(0) + a::kName, 32), "admin");
  EXPECT_EQ(ReadText(record, a::EntryOffset(1) + a::kName, 32), "");
  // On reading, the camera puts 16 bytes here in place of the password.
  const auto marker = record.begin() + a::EntryOffset(0) + a::kPassword;
  // A leading zero byte makes the field read as an empty text. The next check tells it from a
  // truly empty field: the other bytes aren't all zero.
  EXPECT_EQ(marker[0], 0);
  EXPECT_NE(std::count(marker, marker + 16, 0), 16) << "the marker is not an empty password";
  // Another session gets another marker.
  const auto other = Login(camera.port);
  const Bytes otherRecord = Read(other, records::kGetUserAccounts, records::kUserAccountsSize);
  // Both sessions read the same account, so only the session can account for the difference.
  EXPECT_FALSE(std::equal(marker, marker + 16, otherRecord.begin() + a::EntryOffset(0) + a::kPassword));
  // Written back unchanged, nothing changes; the other session's marker is a change, and not a valid one.
  const auto before = camera.Camera();
  // The session's own marker stands for "password unchanged", which lets a program write the
  // record back without knowing the password.
  EXPECT_TRUE(Write(handle, records::kSetUserAccounts, record)) << NET_DVR_GetLastError();
  EXPECT_EQ(camera.Camera(), before);
  // Here the other session's marker isn't recognised, so it is taken as a new password and fails
  // as one.
  EXPECT_FALSE(Write(handle, records::kSetUserAccounts, otherRecord));
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kMalformedField);
  // TearDown ends only the fixture's session, so this one is closed here.
  NET_DVR_Logout_V30(other);
}

TEST_F(NetsdkRecords, PasswordChangeThenLoginWithTheNewOne) {
  const Bytes record = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  // Slot 0 is the admin account, the one that Login uses by default.
  ASSERT_TRUE(Write(handle, records::kSetUserAccounts, WithPassword(record, 0, "brand-new-pw")))
      << NET_DVR_GetLastError();
  // The old password must stop working for new logins even while the session opened with it is
  // still there.
  EXPECT_LT(Login(camera.port, kPassword), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), proto::kWrongUserOrPassword);
  const auto again = Login(camera.port, "brand-new-pw");
  EXPECT_GE(again, 0) << NET_DVR_GetLastError();
  NET_DVR_Logout_V30(again);
}

TEST_F(NetsdkRecords, RefusedAccountWritesChangeNothing) {
  namespace a = records::accounts;
  const Bytes good = Read(handle, records::kGetUserAccounts, records::kUserAccountsSize);
  // Only the first letter changes, "admin" to "Admin", which already counts as another name.
  Bytes renamed = good;
  renamed[a::EntryOffset(0) + a::kName] = 'A';
  // The three refusals have different codes, so a program can tell an empty password from a slot
  // without an account and from a forbidden rename.
  struct Case {
    const char *name;
    Bytes record;
    std::uint32_t code;
  } cases[] = {
      {"empty password", WithPassword(good, 0, ""), proto::kEmptyPassword},
      {"password for an unused slot", WithPassword(good, 3, "secret99"), proto::kNoSuchAccount},
      {"renamed account", renamed, proto::kReadOnlyField},
  };
  const auto before = camera.Camera();
  for (const auto &c : cases) {
    EXPECT_FALSE(Write(handle, records::kSetUserAccounts, c.record)) << c.name;
    EXPECT_EQ(NET_DVR_GetLastError(), c.code) << c.name;
  }
  EXPECT_EQ(camera.Camera(), before);
  // The original password still opens a session, so none of the refused records replaced it.
  EXPECT_GE(Login(camera.port), 0);
}

TEST_F(NetsdkRecords, WirelessListCarriesTheVisibleNetworks) {
  namespace l = records::wifilist;
  const Bytes record = Read(handle, records::kGetWirelessList, records::kWirelessListSize);
  // Fatal on purpose, since the loop below reads two entries.
  ASSERT_EQ(ReadU32(record, l::kCount), 2u);
  // These rows repeat the numbers that CameraFixture gives its two networks. A change there has to
  // be made here as well.
  const std::uint32_t expected[2][5] = {{0, 2, 6, 70, 54}, {1, 4, 11, 35, 0}};
  const char *names[] = {"home", "lab"};
  for (std::size_t k = 0; k < 2; ++k) {
    const auto e = l::EntryOffset(k);
    EXPECT_EQ(ReadText(record, e + l::kName, 32), names[k]);
    // The five values are 32-bit numbers in a row from kMode on, 4 bytes apart: v = 3 reads kMode
    // + 12, which holds 70 for "home".
    for (std::size_t v = 0; v < 5; ++v)
      EXPECT_EQ(ReadU32(record, e + l::kMode + 4 * v), expected[k][v]) << k << "/" << v;
  }
}

TEST_F(NetsdkRecords, WirelessConfigAppliesAddressAndNetwork) {
  // Security is left at its default of 4, so the key goes into the pre-shared key fields.
  Bytes record = WirelessRecord("127.0.0.1", "lab", "a-wpa2-key-123");
  ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, record)) << NET_DVR_GetLastError();
  auto cam = camera.Camera();
  EXPECT_EQ(cam.wifi, (camsim::WifiConfig{true, "lab", 0, 4, "a-wpa2-key-123"}));
  // Gateway and DNS server are the fixed texts from WirelessRecord: one write carries both the
  // address part and the wireless part.
  EXPECT_EQ(cam.ipv4.gateway, "127.0.0.254");
  EXPECT_EQ(cam.ipv4.dns1, "127.0.0.53");

  // A WEP key, with the MAC field as the program fills it (the first six bytes of the MAC text).
  record = WirelessRecord("127.0.0.1", "home", "wep-key-13chr", 1);
  const std::string macText = camsim::FormatMac(cam.mac);
  // Six characters of the text go in, not the six bytes of the address, and the camera has to take
  // them as its own MAC. The first record left the field zero, which is accepted too; the next
  // test shows that other bytes are not.
  std::copy_n(macText.begin(), 6, record.begin() + records::wificonfig::kMac);
  ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, record)) << NET_DVR_GetLastError();
  EXPECT_EQ(camera.Camera().wifi, (camsim::WifiConfig{true, "home", 0, 1, "wep-key-13chr"}));

  // No network chosen: the address part applies, the wireless configuration stays.
  record = WirelessRecord("127.0.0.1", "", "", 0);
  // WirelessRecord sets the pre-shared key flag even for security 0, so the whole wireless part is
  // cleared to say that no network was chosen.
  std::fill(record.begin() + records::wificonfig::kWifiPart, record.end(), 0);
  record_bytes::WriteText(record, records::wificonfig::kDns1, 16, "127.0.0.99");
  ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, record)) << NET_DVR_GetLastError();
  EXPECT_EQ(camera.Camera().ipv4.dns1, "127.0.0.99");
  // "home" comes from the WEP write above, not from the camera's initial state.
  EXPECT_EQ(camera.Camera().wifi.ssid, "home");
}

TEST_F(NetsdkRecords, RefusedWirelessConfigChangesNothing) {
  namespace wc = records::wificonfig;
  // The other values of each record are acceptable, so one rule at a time is tested: a WPA key of
  // 7 characters is too short, a WEP key of 34 too long, an address of five parts isn't an
  // address, and the byte 0xff can't occur in UTF-8.
  struct Case {
    const char *name;
    Bytes record;
    std::uint32_t code;
  } cases[] = {
      {"WPA key of 7", WirelessRecord("127.0.0.1", "lab", "1234567"), proto::kMalformedField},
      {"WEP key of 34", WirelessRecord("127.0.0.1", "home", std::string(34, 'k'), 1), proto::kMalformedField},
      {"address not dotted", WirelessRecord("127.0.0.1.5", "lab", "long-enough"), proto::kMalformedField},
      {"another MAC",
       [] {
         Bytes r = WirelessRecord("127.0.0.1", "lab", "long-enough");
         // Six raw bytes that match neither the camera's MAC nor the start of its text.
         const std::uint8_t other[6] = {2, 0, 0, 0, 0, 9};
         std::copy_n(other, 6, r.begin() + wc::kMac);
         return r;
       }(),
       proto::kMacMismatch},
      {"DHCP fields differ",
       [] {
         Bytes r = WirelessRecord("127.0.0.1", "lab", "long-enough");
         // Sets a single DHCP field and leaves the rest zero, which makes the record contradict
         // itself.
         record_bytes::WriteU32(r, wc::kDhcp, 1);
         return r;
       }(),
       proto::kMalformedField},
      {"name not UTF-8", WirelessRecord("127.0.0.1", "\xff\xfe", "long-enough"), proto::kMalformedField},
  };
  const auto before = camera.Camera();
  for (const auto &c : cases) {
    EXPECT_FALSE(Write(handle, records::kSetWirelessConfig, c.record)) << c.name;
    EXPECT_EQ(NET_DVR_GetLastError(), c.code) << c.name;
  }
  EXPECT_EQ(camera.Camera(), before);
}

TEST_F(NetsdkRecords, CommandTableIsCheckedBeforeAnythingIsSent) {
  // One byte more than the largest record, so that the case asking for 25349 bytes stays inside
  // the buffer.
  Bytes big(records::kUserAccountsSize + 1);
  // A command is tied to one direction and one exact size. Using it the wrong way round counts as
  // unknown, and a size that is off by one byte either way is refused.
  struct Case {
    const char *name;
    bool read;
    std::uint32_t command;
    std::uint32_t size;
    std::uint32_t code;
  } cases[] = {
      {"unknown command", true, 1002, 1956, proto::kUnknownCommand},
      {"reading a write command", true, records::kSetNetworkConfig, 1956, proto::kUnknownCommand},
      {"writing a read command", false, records::kGetWirelessList, 1048, proto::kUnknownCommand},
      {"306 read", true, records::kSetWirelessConfig, 296, proto::kUnknownCommand},
      {"short 1000", true, records::kGetNetworkConfig, 1955, proto::kWrongSize},
      {"long 1006", true, records::kGetUserAccounts, 25349, proto::kWrongSize},
      {"short 306", false, records::kSetWirelessConfig, 295, proto::kWrongSize},
  };
  for (const auto &c : cases) {
    // The flag picks the direction, so the same buffer serves as target for reads and as source
    // for writes.
    const int result = c.read ? NET_DVR_GetDVRConfig(handle, c.command, -1, big.data(), c.size, nullptr)
                              : NET_DVR_SetDVRConfig(handle, c.command, -1, big.data(), c.size);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(NET_DVR_GetLastError(), c.code) << c.name;
  }
  // The session is still good after refusals of the call itself.
  Read(handle, records::kGetWirelessList, records::kWirelessListSize);
}

} // namespace
} // namespace netsdk_test

namespace netsdk_test {
namespace {

// The order of the steps matters: first the stored address, then the old session, then a login at
// the new address. Only after that login has worked is the old address expected to be closed.
TEST(NetsdkAddress, FixedAddressChangeMovesTheLoginPort) {
  CameraFixture camera;
  const auto handle = Login(camera.port);
  ASSERT_GE(handle, 0);
  // 127.0.0.0/8 is all on the loopback interface, so any of it can be listened on.
  ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.77", "lab", "moving-key")))
      << NET_DVR_GetLastError();
  EXPECT_EQ(camera.Camera().ipv4.address, "127.0.0.77");
  // The open session stays on its connection.
  Read(handle, records::kGetNetworkConfig, records::kNetworkConfigSize);
  NET_DVR_Logout_V30(handle);

  std::uint8_t info[80];
  std::int32_t moved = -1;
  // The camera moves its listener in its own time, so the login is tried up to 200 times with 10
  // ms between tries, about two seconds. The port is asked for again on each try.
  for (int i = 0; i < 200 && moved < 0; ++i) {
    moved =
        NET_DVR_Login_V30("127.0.0.77", camera.simulator->ListeningPort(0), "admin", kPassword.c_str(), info);
    if (moved < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(moved, 0) << NET_DVR_GetLastError();
  // Only the address moves; the port number stays as it was.
  EXPECT_EQ(camera.simulator->ListeningPort(0), camera.port);
  EXPECT_LT(Login(camera.port), 0);
  EXPECT_EQ(NET_DVR_GetLastError(), sdk::protocol::kConnectFailed);
  NET_DVR_Cleanup();
}

} // namespace
} // namespace netsdk_test
