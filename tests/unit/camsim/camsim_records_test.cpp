/*
 * Checks how a simulated camera applies raw configuration records to itself and builds records for
 * a reader. Most tests fill a wireless record with Wireless, pass it with a camera to
 * ApplyWirelessConfig, and compare the returned code and then the camera's fields. The address
 * rules are tested directly through AcceptsFixedSettings. Account records make a round trip:
 * BuildUserAccounts writes one with a marker in its password fields, the test edits a copy, and
 * ApplyUserAccounts decides what changed and whether the session may change it. Every test makes
 * its own camera, so no state passes between them.
 */
#include "camsim/camera_records.h"
#include "camsim/command_line.h"

#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/protocol/error_codes.h"

#include <gtest/gtest.h>

namespace camsim {
namespace {

namespace records = sdk::layout::records;
namespace wc = records::wificonfig;
using sdk::protocol::Bytes;
using namespace sdk::protocol; // error codes

Camera SampleCamera() {
  return MakeCamera(0, "127.0.0.2", 8000, "pw", SampleNetworks());
}

// Builds a record that is accepted as long as the key suits the security mode. The address is the
// one SampleCamera already has, so the address rules don't get in the way of other checks. Bytes
// that aren't written stay zero: the MAC field then names no camera, and the DHCP fields ask for a
// fixed address. Tests overwrite single fields to break one rule at a time.
Bytes Wireless(std::uint32_t security, const std::string &key, const std::string &ssid = "net") {
  Bytes r(records::kWirelessConfigSize, 0);
  record_bytes::WriteU32(r, wc::kSize, records::kWirelessConfigSize);
  record_bytes::WriteText(r, wc::kAddress, 16, "127.0.0.2");
  record_bytes::WriteText(r, wc::kMask, 16, "255.0.0.0");
  record_bytes::WriteText(r, wc::kName, 32, ssid);
  record_bytes::WriteU32(r, wc::kSecurity, security);
  if (security == 1) {
    record_bytes::WriteU32(r, wc::kWepFields + 8, 1);
    // In this mode the key goes in as raw bytes with no length beside it. std::copy checks no
    // bounds, so the key must fit between kWepKey and the end of the record.
    std::copy(key.begin(), key.end(), r.begin() + wc::kWepKey);
  } else if (security == 2 || security == 4) {
    // Here the length is stored apart from the key bytes, so a test can make the two disagree.
    record_bytes::WriteU32(r, wc::kPskLength, static_cast<std::uint32_t>(key.size()));
    record_bytes::WriteText(r, wc::kPskKey, wc::kPskKeySize, key);
    r[wc::kPskFlag] = 1;
  }
  return r;
}

TEST(CameraRecords, WirelessKeyLengthRulesByMode) {
  struct Case {
    std::uint32_t security;
    std::size_t length;
    bool accepted;
  } cases[] = {
      {1, 0, true},  {1, 1, true}, {1, 33, true}, {1, 34, false}, {2, 7, false}, {2, 8, true},
      {2, 63, true}, {4, 8, true}, {4, 63, true}, {4, 7, false},  {0, 0, true},  {3, 0, true},
  };
  // The limits lie at 33 bytes for mode 1 and at 8 to 63 for modes 2 and 4, where both 7 and 8 are
  // tried. Modes 0 and 3 need no key.
  for (const auto &c : cases) {
    Camera camera = SampleCamera();
    const std::string key(c.length, 'k');
    EXPECT_EQ(ApplyWirelessConfig(camera, Wireless(c.security, key)) == kNoError, c.accepted)
        << c.security << "/" << c.length;
    if (c.accepted) {
      // Modes without a key must leave an empty one behind, not the key of an earlier network.
      EXPECT_EQ(camera.wifi.key, c.security == 1 || c.security == 2 || c.security == 4 ? key : "");
      EXPECT_EQ(camera.wifi.security, c.security);
    }
  }
}

TEST(CameraRecords, WirelessPskLengthMustMatchTheKey) {
  Camera camera = SampleCamera();
  // The key has 12 bytes. Both false lengths, 10 and 14, lie within the permitted 8 to 63, so only
  // the disagreement with the key can cause the refusal.
  Bytes r = Wireless(2, "twelve-bytes");
  record_bytes::WriteU32(r, wc::kPskLength, 10);
  EXPECT_EQ(ApplyWirelessConfig(camera, r), kMalformedField);
  record_bytes::WriteU32(r, wc::kPskLength, 14);
  EXPECT_EQ(ApplyWirelessConfig(camera, r), kMalformedField);
}

TEST(CameraRecords, WirelessNameMayFillItsField) {
  Camera camera = SampleCamera();
  // Thirty-two bytes fill the field and leave no room for a terminating zero, so a reader has to
  // stop at the field's width.
  const std::string name(32, 'n');
  ASSERT_EQ(ApplyWirelessConfig(camera, Wireless(2, "long-enough", name)), kNoError);
  EXPECT_EQ(camera.wifi.ssid, name);
}

TEST(CameraRecords, WirelessMacFieldNamesThisCamera) {
  // The field may be all zero, hold the six raw bytes of the address, or hold the first six
  // characters of its text form. The last two cases come close to the second and third forms: one
  // has another final byte, the other a colon where the text has a dash.
  const Camera original = SampleCamera();
  const std::string text = FormatMac(original.mac);
  struct Case {
    Bytes mac;
    std::uint32_t code;
  } cases[] = {
      {Bytes(6, 0), kNoError},
      {Bytes(original.mac.begin(), original.mac.end()), kNoError},
      {Bytes(text.begin(), text.begin() + 6), kNoError},
      {Bytes{0x02, 0x4c, 0x51, 0, 0, 2}, kMacMismatch},
      {Bytes{'0', '2', '-', '4', 'C', ':'}, kMacMismatch},
  };
  for (const auto &c : cases) {
    Camera camera = original;
    Bytes r = Wireless(4, "long-enough");
    std::copy(c.mac.begin(), c.mac.end(), r.begin() + wc::kMac);
    EXPECT_EQ(ApplyWirelessConfig(camera, r), c.code);
  }
}

// The addresses a camera never takes, whichever way the change comes: one table for every path.
TEST(CameraRecords, FixedSettingsThatBreakALinkAreRefused) {
  const Ipv4Settings lan{"192.168.1.64", "255.255.255.0", "192.168.1.1", false, "", ""};
  const Ipv4Settings loopback{"127.0.0.2", "255.0.0.0", "", false, "", ""};
  // Addresses passed as numbers carry the first octet in the top byte: 0xc0 is 192, 0xa8 is 168,
  // 0x01 is 1 and 0x0a is 10.
  const std::uint32_t computer = 0xc0a8010a; // 192.168.1.10, who asks
  const struct {
    const char *what;
    // A reference, so lan and loopback must outlive the table.
    const Ipv4Settings &current;
    const char *address;
    const char *mask;
    const char *gateway;
    bool accepted;
  } cases[] = {
      {"an ordinary address", lan, "192.168.1.70", "255.255.255.0", "192.168.1.1", true},
      {"no gateway", lan, "192.168.1.70", "255.255.255.0", "", true},
      {"the camera's own again", lan, "192.168.1.64", "255.255.255.0", "192.168.1.1", true},
      {"a /31", lan, "192.168.1.70", "255.255.255.254", "192.168.1.71", true},
      {"the computer's own", lan, "192.168.1.10", "255.255.255.0", "192.168.1.1", false},
      {"the gateway", lan, "192.168.1.1", "255.255.255.0", "192.168.1.1", false},
      {"the subnet's own", lan, "192.168.1.0", "255.255.255.0", "", false},
      {"the broadcast", lan, "192.168.1.255", "255.255.255.0", "", false},
      {"loopback", lan, "127.0.0.1", "255.0.0.0", "", false},
      {"multicast", lan, "224.0.0.1", "255.255.255.0", "", false},
      {"reserved", lan, "240.0.0.1", "255.255.255.0", "", false},
      {"the limited broadcast", lan, "255.255.255.255", "255.255.255.0", "", false},
      {"this network", lan, "0.1.2.3", "255.255.255.0", "", false},
      {"link-local", lan, "169.254.10.20", "255.255.0.0", "", false},
      {"a gateway outside the subnet", lan, "10.1.2.3", "255.255.255.0", "192.168.1.1", false},
      {"a gateway equal to the address", lan, "192.168.1.70", "255.255.255.0", "192.168.1.70", false},
      {"a gateway on the broadcast", lan, "192.168.1.70", "255.255.255.0", "192.168.1.255", false},
      {"a multicast gateway", lan, "10.1.2.3", "255.0.0.0", "224.0.0.1", false},
      {"a mask of one address", lan, "192.168.1.70", "255.255.255.255", "", false},
      {"not dotted", lan, "192.168.1", "255.255.255.0", "", false},
      {"a mask with a hole", lan, "192.168.1.70", "255.0.255.0", "", false},
      {"a gateway not dotted", lan, "192.168.1.70", "255.255.255.0", "router", false},
      // A camera that lives on loopback, as the simulator's do in tests, stays there.
      {"loopback on loopback", loopback, "127.0.0.9", "255.0.0.0", "127.0.0.254", true},
      {"away from loopback", loopback, "10.1.2.3", "255.0.0.0", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AcceptsFixedSettings(c.current, c.address, c.mask, c.gateway, computer), c.accepted);
  }
  // Who asks on loopback shares the camera's address: the camera keeps it, but is not handed it.
  const Ipv4Settings shared{"127.0.0.1", "255.0.0.0", "", false, "", ""};
  // 0x7f000001 is 127.0.0.1. The requester's own address is refused only as a new one: the first
  // camera has it already, the second would move there from 127.0.0.2.
  EXPECT_TRUE(AcceptsFixedSettings(shared, "127.0.0.1", "255.0.0.0", "127.0.0.254", 0x7f000001));
  EXPECT_FALSE(AcceptsFixedSettings(loopback, "127.0.0.1", "255.0.0.0", "", 0x7f000001));
}

TEST(CameraRecords, ARefusedAddressChangesNothing) {
  Camera camera = SampleCamera();
  const Camera before = camera;
  // The record differs from the camera in more than its address, for example in the network name,
  // so a field applied before the address was checked would show in the final comparison.
  Bytes r = Wireless(0, "");
  record_bytes::WriteText(r, wc::kAddress, 16, "224.0.0.1");
  EXPECT_EQ(ApplyWirelessConfig(camera, r), kMalformedField);
  record_bytes::WriteText(r, wc::kAddress, 16, "127.0.0.9");
  // 0x7f000009 is 127.0.0.9. Without a requester the same address is accepted, as the automatic
  // addressing test shows.
  EXPECT_EQ(ApplyWirelessConfig(camera, r, 0x7f000009), kMalformedField); // the requester's own
  EXPECT_EQ(camera, before);
}

TEST(CameraRecords, AutomaticAddressingKeepsTheAddress) {
  Camera camera = SampleCamera();
  Bytes r = Wireless(0, "");
  record_bytes::WriteText(r, wc::kAddress, 16, "127.0.0.9");
  record_bytes::WriteText(r, wc::kMask, 16, "255.255.255.0");
  // Both DHCP fields are set and cleared together. While they are set, the address written above
  // is ignored, though it would be valid as a fixed one.
  record_bytes::WriteU32(r, wc::kDhcp, 1);
  record_bytes::WriteU32(r, wc::kDhcpAgain, 1);
  ASSERT_EQ(ApplyWirelessConfig(camera, r), kNoError);
  EXPECT_TRUE(camera.ipv4.dhcp);
  EXPECT_EQ(camera.ipv4.address, "127.0.0.2");
  // A fixed address moves it.
  record_bytes::WriteU32(r, wc::kDhcp, 0);
  record_bytes::WriteU32(r, wc::kDhcpAgain, 0);
  ASSERT_EQ(ApplyWirelessConfig(camera, r), kNoError);
  EXPECT_FALSE(camera.ipv4.dhcp);
  EXPECT_EQ(camera.ipv4.address, "127.0.0.9");
  EXPECT_EQ(camera.ipv4.mask, "255.255.255.0");
}

TEST(CameraRecords, PasswordMarkerCannotBeATypedPassword) {
  // Markers differ from call to call, so one sample would prove little about their bytes. The zero
  // in front sets a marker apart from a typed password, because ApplyUserAccounts refuses a
  // password that starts with zero and goes on with other bytes.
  for (int i = 0; i < 200; ++i) {
    const auto marker = MakePasswordMarker();
    EXPECT_EQ(marker[0], 0);
    for (std::size_t k = 1; k < marker.size(); ++k)
      ASSERT_NE(marker[k], 0);
  }
  EXPECT_NE(MakePasswordMarker(), MakePasswordMarker());
}

TEST(CameraRecords, AccountWritesChangeOnlyWhatTheSessionMay) {
  namespace a = records::accounts;
  Camera camera = SampleCamera();
  camera.accounts[1].name = "operator";
  camera.accounts[1].verifier = MakeSrpVerifier(DefaultSrpParameters(), "operator", "op");
  const auto marker = MakePasswordMarker();
  // The marker takes the place of each password in the record. A field that comes back with the
  // marker intact means that the account keeps its password.
  const Bytes read = BuildUserAccounts(camera, marker);
  // Starts from the record as read each time, so accounts that aren't named still carry the
  // marker.
  auto with = [&](std::initializer_list<std::pair<std::size_t, std::string>> changes) {
    Bytes r = read;
    for (const auto &[k, password] : changes)
      record_bytes::WriteText(r, a::EntryOffset(k) + a::kPassword, a::kPasswordSize, password);
    return r;
  };
  // The account column is the slot that the session logged in with: slot 0 may write both
  // passwords, slot 1 only its own. The string with a leading zero is given its length of 4, since
  // it would otherwise end at once.
  struct Case {
    const char *name;
    Bytes record;
    std::size_t account;
    std::uint32_t code;
  } cases[] = {
      {"admin changes both", with({{0, "new-admin"}, {1, "new-operator"}}), 0, kNoError},
      {"operator changes its own", with({{1, "new-operator"}}), 1, kNoError},
      {"operator changes admin", with({{0, "new-admin"}}), 1, kNotPermitted},
      {"sixteen bytes", with({{0, std::string(16, 'p')}}), 0, kNoError},
      {"zero then bytes", with({{0, std::string("\0abc", 4)}}), 0, kMalformedField},
  };
  for (const auto &c : cases) {
    Camera copy = camera;
    EXPECT_EQ(ApplyUserAccounts(copy, c.record, marker, c.account), c.code) << c.name;
    if (c.code != kNoError)
      continue;
    for (std::size_t k = 0; k < 2; ++k) {
      const auto field = c.record.begin() + static_cast<std::ptrdiff_t>(a::EntryOffset(k) + a::kPassword);
      // Derives the expectation from the record itself: whatever differs from the marker counts as
      // a change, so a verifier must change exactly there.
      const bool changed = !std::equal(marker.begin(), marker.end(), field);
      EXPECT_EQ(copy.accounts[k].verifier != camera.accounts[k].verifier, changed) << c.name << " " << k;
    }
  }
  // The verifier of a change is the verifier of the typed password: sixteen bytes, no terminator needed.
  Camera copy = camera;
  ASSERT_EQ(ApplyUserAccounts(copy, with({{0, std::string(16, 'p')}}), marker, 0), kNoError);
  // The salt is taken from the stored verifier, because the same password with another salt gives
  // another value.
  EXPECT_EQ(copy.accounts[0].verifier->verifier,
            ComputeSrpVerifier(DefaultSrpParameters(), "admin", std::string(16, 'p'),
                               copy.accounts[0].verifier->salt));
}

TEST(CameraRecords, WirelessListHoldsAtMostTwentyNetworks) {
  namespace l = records::wifilist;
  Camera camera = SampleCamera();
  camera.networks.clear();
  // Names are told apart by letter: index 0 is thirty-two times a, index 19 is ttt. Finding ttt in
  // the last entry shows that the first twenty are kept in order and the other five dropped.
  for (int i = 0; i < 25; ++i)
    camera.networks.push_back(
        {std::string(i == 0 ? 32 : 3, static_cast<char>('a' + i % 26)), 0, 2, 1, 50, 54});
  const Bytes r = BuildWirelessList(camera);
  EXPECT_EQ(record_bytes::ReadU32(r, l::kCount), 20u);
  // A full name leaves no zero in its field.
  EXPECT_EQ(std::count(r.begin() + l::EntryOffset(0), r.begin() + l::EntryOffset(0) + 32, 0), 0);
  EXPECT_EQ(record_bytes::ReadText(r, l::EntryOffset(19) + l::kName, 32), "ttt");
}

TEST(CameraRecords, Utf8Check) {
  for (const char *good : {"", "home", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x93\xb7"})
    EXPECT_TRUE(IsValidUtf8(good)) << good;
  // In order: a byte that UTF-8 never uses, a sequence cut short, two overlong forms of the slash,
  // a surrogate (U+D800), a value past U+10FFFF, and a continuation byte with nothing before it.
  for (const char *bad :
       {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\x80"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

} // namespace
} // namespace camsim
