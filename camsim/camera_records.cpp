/*
 * Turns a camera's settings into the fixed-size binary records a client reads, and checks and
 * applies the records it writes back. The Build functions fill a zeroed record at set offsets; the
 * Apply functions check the length first, since later reads trust those offsets, and return an
 * error code or kNoError. Network and wireless records share one address check, which rests on
 * AcceptsFixedSettings. Account records never carry passwords out: a random marker stands in each
 * password field, and the same marker must be given to the build and to the later apply so that
 * untouched fields are recognised.
 */
#include "camsim/camera_records.h"

#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/protocol/error_codes.h"

#include <openssl/rand.h>

#include <arpa/inet.h>

#include <algorithm>
#include <new>

namespace camsim {

namespace {

namespace records = sdk::layout::records;
using sdk::protocol::Bytes;
using sdk::protocol::ByteView;
using namespace sdk::protocol; // error codes

// Gives the writers a mutable view of the record. It stays valid because each record is allocated
// at its full size and not resized afterwards.
std::span<std::uint8_t> Span(Bytes &bytes) {
  return bytes;
}

// A text field that must end within its width.
std::optional<std::string> Terminated(ByteView record, std::size_t offset, std::size_t width) {
  // The subspan is not bounds-checked, so callers must have checked the record's length before
  // they come here.
  const auto field = record.subspan(offset, width);
  if (std::find(field.begin(), field.end(), 0) == field.end())
    return std::nullopt;
  // The check above is needed because ReadText also accepts a field filled to its last byte, as
  // the wireless key below relies on.
  return record_bytes::ReadText(record, offset, width);
}

bool AddressOrEmpty(const std::string &text) {
  return text.empty() || IsDottedIpv4(text);
}

std::optional<std::uint32_t> Numeric(const std::string &text) {
  in_addr address{};
  if (!IsDottedIpv4(text) || ::inet_pton(AF_INET, text.c_str(), &address) != 1)
    return std::nullopt;
  return ntohl(address.s_addr);
}

bool IsLoopback(std::uint32_t address) {
  return address >> 24 == 127;
}

// "This network", link-local, multicast and reserved (with the limited broadcast): never one device's.
bool IsSpecial(std::uint32_t address) {
  // 0xa9fe is 169.254, and a first byte of 224 or more covers multicast as well as the reserved
  // range up to 255.255.255.255.
  const auto first = address >> 24;
  return first == 0 || address >> 16 == 0xa9fe || first >= 224;
}

// The subnet's own address or its broadcast; a /31 has neither.
bool NamesSubnet(std::uint32_t address, std::uint32_t mask) {
  const auto host = address & ~mask;
  return mask < 0xfffffffeu && (host == 0 || host == ~mask);
}

// Checks and applies address settings carried by a record. In automatic mode the simulated camera keeps
// its address, mask and gateway (there is no DHCP server behind it); the texts must still be well formed.
std::uint32_t ApplyAddress(Camera &camera, ByteView record, std::size_t address, std::size_t mask,
                           std::size_t gateway, std::size_t dns1, std::size_t dns2, bool dhcp,
                           std::uint32_t requester) {
  const auto w = records::kAddressTextSize;
  auto a = Terminated(record, address, w);
  auto m = Terminated(record, mask, w);
  auto g = Terminated(record, gateway, w);
  auto d1 = Terminated(record, dns1, w);
  auto d2 = Terminated(record, dns2, w);
  if (!a || !m || !g || !d1 || !d2)
    return kMalformedField;
  if (!AddressOrEmpty(*g) || !AddressOrEmpty(*d1) || !AddressOrEmpty(*d2))
    return kMalformedField;
  // Automatic mode lets address and mask be empty and drops them after the check; fixed mode needs
  // both.
  if (dhcp) {
    if (!AddressOrEmpty(*a) || !(m->empty() || IsSubnetMask(*m)))
      return kMalformedField;
  } else {
    if (!IsDottedIpv4(*a) || !IsSubnetMask(*m))
      return kMalformedField;
    // A record that carries the settings the camera has back (to change its DNS servers) changes nothing.
    const bool changes = *a != camera.ipv4.address || *m != camera.ipv4.mask || *g != camera.ipv4.gateway;
    if (changes && !AcceptsFixedSettings(camera.ipv4, *a, *m, *g, requester))
      return kMalformedField;
    // Every check has passed by this point, so a refusal above leaves the address settings
    // untouched.
    camera.ipv4.address = *a;
    camera.ipv4.mask = *m;
    camera.ipv4.gateway = *g;
  }
  // Reached in both modes. A camera in automatic mode that is sent its present address as a fixed
  // one skips the acceptance check and only has this flag and the DNS servers set.
  camera.ipv4.dhcp = dhcp;
  camera.ipv4.dns1 = *d1;
  camera.ipv4.dns2 = *d2;
  return kNoError;
}

std::uint32_t ApplyWifi(Camera &camera, ByteView record) {
  namespace wc = records::wificonfig;
  const auto wifi = record.subspan(wc::kWifiPart);
  if (std::all_of(wifi.begin(), wifi.end(), [](std::uint8_t b) { return b == 0; }))
    return kNoError; // no network chosen: the wireless configuration stays as it is
  // The name may fill its whole field without a terminator, so it is read directly and not through
  // Terminated.
  const std::string name = record_bytes::ReadText(record, wc::kName, wc::kNameSize);
  if (name.empty() || !IsValidUtf8(name))
    return kMalformedField;
  const std::uint32_t security = record_bytes::ReadU32(record, wc::kSecurity);
  std::string key;
  if (security == 1) {
    // The extra byte leaves room for the terminator after a key of the greatest length; the
    // minimum keeps the field inside the record.
    auto text = Terminated(record, wc::kWepKey, std::min(wc::kWepMaxKey + 1, record.size() - wc::kWepKey));
    if (!text)
      return kMalformedField;
    key = *text;
  } else if (security == 2 || security == 4) {
    const std::uint32_t length = record_bytes::ReadU32(record, wc::kPskLength);
    // The length comes from the record, so it must be bounded before it is used as a read width
    // and as an index.
    if (length < wc::kPskMinKey || length > wc::kPskKeySize)
      return kMalformedField;
    key = record_bytes::ReadText(record, wc::kPskKey, length);
    // Length and text must agree both ways. A length of 12 with 10 characters reads back only 10
    // and fails the size test; a length of 10 with 12 characters has a nonzero byte at index 10. A
    // key that fills the field has no byte after it to test.
    const bool terminated = length == wc::kPskKeySize || record[wc::kPskKey + length] == 0;
    if (key.size() != length || !terminated)
      return kMalformedField;
  }
  // Security values other than 1, 2 and 4 are stored as sent, with an empty key.
  camera.wifi = {true, name, record_bytes::ReadU32(record, wc::kMode), security, key};
  return kNoError;
}

} // namespace

bool AcceptsFixedSettings(const Ipv4Settings &current, const std::string &address, const std::string &mask,
                          const std::string &gateway, std::uint32_t requester) {
  const auto a = Numeric(address);
  const auto m = IsSubnetMask(mask) ? Numeric(mask) : std::nullopt;
  if (!a || !m || *m == 0xffffffffu)
    return false;
  const auto here = Numeric(current.address);
  const bool onLoopback = here && IsLoopback(*here);
  const auto usable = [&](std::uint32_t n) {
    return !IsSpecial(n) && IsLoopback(n) == onLoopback && !NamesSubnet(n, *m);
  };
  // Whoever asks keeps its own address; a camera that has it already (on loopback, the simulator's
  // cameras share it with their computer) merely keeps it.
  const bool handedOut = !here || *a != *here;
  // The requester is compared in host byte order, and 0 means there is no requester address to
  // protect.
  if (!usable(*a) || (handedOut && requester != 0 && *a == requester))
    return false;
  if (gateway.empty())
    return true;
  const auto g = Numeric(gateway);
  return g && usable(*g) && *g != *a && (*g & *m) == (*a & *m);
}

// Empty text counts as valid, so a caller that needs a name must test for that itself.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      extra = 1, cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2, cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3, cp = c & 0x07;
    } else {
      // Stray continuation bytes (0x80 to 0xbf) end here, as do lead bytes that can begin no
      // character.
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read: a
    // lone 0xc3 gives 0 + 1 >= 1.
    if (i + extra >= text.size())
      return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xc0) != 0x80)
        return false;
      // Each continuation byte adds six bits: 0xc3 0xa9 starts with 3 and becomes 3 << 6 | 0x29 =
      // 0xe9.
      cp = cp << 6 | (d & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += extra + 1;
  }
  return true;
}

PasswordMarker MakePasswordMarker() {
  PasswordMarker marker{};
  // Without random bytes there is no marker at all, rather than a predictable one.
  if (RAND_bytes(marker.data(), static_cast<int>(marker.size())) != 1)
    throw std::bad_alloc();
  // A zero first byte followed only by nonzero bytes can be neither a typed password, which starts
  // with a nonzero byte, nor a cleared field, which is all zeros. ApplyUserAccounts tells the
  // three apart by this.
  marker[0] = 0;
  for (std::size_t i = 1; i < marker.size(); ++i)
    marker[i] |= marker[i] == 0 ? 1 : 0;
  return marker;
}

Bytes BuildNetworkConfig(const Camera &camera) {
  namespace n = records::network;
  Bytes record(records::kNetworkConfigSize, 0);
  auto r = Span(record);
  const auto w = records::kAddressTextSize;
  record_bytes::WriteU32(r, n::kSize, records::kNetworkConfigSize);
  record_bytes::WriteText(r, n::kAddress, w, camera.ipv4.address);
  record_bytes::WriteText(r, n::kMask, w, camera.ipv4.mask);
  record_bytes::WriteText(r, n::kGateway, w, camera.ipv4.gateway);
  record_bytes::WriteU8(r, n::kDhcp, camera.ipv4.dhcp ? 1 : 0);
  record_bytes::WriteU16(r, n::kLoginPort, camera.loginPort);
  // ApplyNetworkConfig expects this MAC and the login port back unchanged.
  std::copy(camera.mac.begin(), camera.mac.end(), record.begin() + n::kMac);
  record_bytes::WriteText(r, n::kDns1, w, camera.ipv4.dns1);
  record_bytes::WriteText(r, n::kDns2, w, camera.ipv4.dns2);
  return record;
}

Bytes BuildUserAccounts(const Camera &camera, const PasswordMarker &marker) {
  namespace a = records::accounts;
  Bytes record(records::kUserAccountsSize, 0);
  auto r = Span(record);
  record_bytes::WriteU32(r, a::kSize, records::kUserAccountsSize);
  for (std::size_t k = 0; k < a::kCount; ++k) {
    const auto entry = a::EntryOffset(k);
    record_bytes::WriteText(r, entry + a::kName, a::kNameSize, camera.accounts[k].name);
    // Unused slots carry the marker too, so that an unchanged record always writes back cleanly.
    std::copy(marker.begin(), marker.end(), record.begin() + entry + a::kPassword);
  }
  return record;
}

Bytes BuildWirelessList(const Camera &camera) {
  namespace l = records::wifilist;
  Bytes record(records::kWirelessListSize, 0);
  auto r = Span(record);
  // The count written must match the entries filled below; networks beyond the record's capacity
  // are left out.
  const auto count = std::min(camera.networks.size(), l::kMaxEntries);
  record_bytes::WriteU32(r, l::kSize, records::kWirelessListSize);
  record_bytes::WriteU32(r, l::kCount, static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) {
    const auto &network = camera.networks[k];
    const auto entry = l::EntryOffset(k);
    record_bytes::WriteText(r, entry + l::kName, l::kNameSize, network.ssid);
    record_bytes::WriteU32(r, entry + l::kMode, network.mode);
    record_bytes::WriteU32(r, entry + l::kSecurity, network.security);
    record_bytes::WriteU32(r, entry + l::kChannel, network.channel);
    record_bytes::WriteU32(r, entry + l::kSignal, network.signal);
    record_bytes::WriteU32(r, entry + l::kSpeed, network.speed);
  }
  return record;
}

std::uint32_t ApplyNetworkConfig(Camera &camera, ByteView record, std::uint32_t requester) {
  namespace n = records::network;
  if (record.size() != records::kNetworkConfigSize)
    return kWrongSize;
  if (record_bytes::ReadU32(record, n::kSize) != records::kNetworkConfigSize)
    return kMalformedField;
  const auto dhcp = record[n::kDhcp];
  if (dhcp > 1)
    return kMalformedField;
  if (record_bytes::ReadU16(record, n::kLoginPort) != camera.loginPort ||
      !std::equal(camera.mac.begin(), camera.mac.end(), record.begin() + n::kMac))
    return kReadOnlyField;
  return ApplyAddress(camera, record, n::kAddress, n::kMask, n::kGateway, n::kDns1, n::kDns2, dhcp == 1,
                      requester);
}

std::uint32_t ApplyUserAccounts(Camera &camera, ByteView record, const PasswordMarker &marker,
                                std::size_t account) {
  namespace a = records::accounts;
  if (record.size() != records::kUserAccountsSize)
    return kWrongSize;
  // Check every entry before changing any, so that a refused record changes nothing.
  std::array<std::optional<std::string>, a::kCount> passwords;
  for (std::size_t k = 0; k < a::kCount; ++k) {
    const auto entry = a::EntryOffset(k);
    const auto name = record_bytes::ReadText(record, entry + a::kName, a::kNameSize);
    // Names are fixed, and unused slots must come back with an empty one. The verifier made below
    // depends on the name as well as the password.
    if (name != camera.accounts[k].name)
      return kReadOnlyField;
    const auto field = record.subspan(entry + a::kPassword, a::kPasswordSize);
    // The marker must be at least as long as the password field, since the comparison runs over
    // the whole field.
    if (std::equal(field.begin(), field.end(), marker.begin()))
      continue;
    // All zeros means an emptied password. Any other field starting with zero is malformed, which
    // includes a marker from a different build.
    if (field[0] == 0)
      return std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; }) ? kEmptyPassword
                                                                                            : kMalformedField;
    if (camera.accounts[k].name.empty())
      return kNoSuchAccount;
    // Account 0 may set any account's password, the others only their own: account 2 is refused a
    // change to slot 1.
    if (k != account && account != 0)
      return kNotPermitted;
    passwords[k] = record_bytes::ReadText(record, entry + a::kPassword, a::kPasswordSize);
  }
  for (std::size_t k = 0; k < a::kCount; ++k)
    if (passwords[k])
      camera.accounts[k].verifier =
          MakeSrpVerifier(sdk::protocol::DefaultSrpParameters(), camera.accounts[k].name, *passwords[k]);
  return kNoError;
}

std::uint32_t ApplyWirelessConfig(Camera &camera, ByteView record, std::uint32_t requester) {
  namespace wc = records::wificonfig;
  if (record.size() != records::kWirelessConfigSize)
    return kWrongSize;
  if (record_bytes::ReadU32(record, wc::kSize) != records::kWirelessConfigSize)
    return kMalformedField;
  // The program copies the first six bytes of the camera's MAC text, not the six bytes it spells; both
  // name this camera, and so does the all-zero value.
  const auto mac = record.subspan(wc::kMac, 6);
  const std::string text = FormatMac(camera.mac);
  const bool zero = std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; });
  const bool bytes = std::equal(mac.begin(), mac.end(), camera.mac.begin());
  // This compares raw characters, so it depends on FormatMac using the same letter case and
  // separators as the client's text.
  const bool textPrefix = std::equal(mac.begin(), mac.end(), text.begin());
  if (!zero && !bytes && !textPrefix)
    return kMacMismatch;
  const auto dhcp = record_bytes::ReadU32(record, wc::kDhcp);
  // The record carries the automatic-address flag twice, and the two copies must agree.
  if (dhcp > 1 || record_bytes::ReadU32(record, wc::kDhcpAgain) != dhcp)
    return kMalformedField;
  if (auto code = ApplyAddress(camera, record, wc::kAddress, wc::kMask, wc::kGateway, wc::kDns1, wc::kDns2,
                               dhcp == 1, requester);
      code != kNoError)
    return code;
  return ApplyWifi(camera, record);
}

} // namespace camsim
