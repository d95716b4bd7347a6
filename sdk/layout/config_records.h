// The numbered configuration records as a camera lays them out: commands, sizes and the offsets of every
// field the camera fills or reads. The program reads and writes some of these offsets itself, so they are
// fixed; the others are the camera's choice and are written down here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sdk::layout::records {

constexpr std::uint32_t kGetNetworkConfig = 1000;
constexpr std::uint32_t kSetNetworkConfig = 1001;
constexpr std::uint32_t kGetUserAccounts = 1006;
constexpr std::uint32_t kSetUserAccounts = 1007;
constexpr std::uint32_t kGetWirelessList = 305;
constexpr std::uint32_t kSetWirelessConfig = 306;

constexpr std::size_t kNetworkConfigSize = 1956;
constexpr std::size_t kUserAccountsSize = 25348;
constexpr std::size_t kWirelessListSize = 1048;
constexpr std::size_t kWirelessConfigSize = 296;

enum class Direction { kRead, kWrite };

struct CommandInfo {
  Direction direction;
  std::size_t size;
};

// The direction and record size of a command, or nullopt for an unknown command.
constexpr std::optional<CommandInfo> FindCommand(std::uint32_t command) {
  switch (command) {
  case kGetNetworkConfig:
    return CommandInfo{Direction::kRead, kNetworkConfigSize};
  case kSetNetworkConfig:
    return CommandInfo{Direction::kWrite, kNetworkConfigSize};
  case kGetUserAccounts:
    return CommandInfo{Direction::kRead, kUserAccountsSize};
  case kSetUserAccounts:
    return CommandInfo{Direction::kWrite, kUserAccountsSize};
  case kGetWirelessList:
    return CommandInfo{Direction::kRead, kWirelessListSize};
  case kSetWirelessConfig:
    return CommandInfo{Direction::kWrite, kWirelessConfigSize};
  default:
    return std::nullopt;
  }
}

constexpr std::size_t kAddressTextSize = 16; // a dotted IPv4 text and its zero

// NetworkConfigRecord (1000 read, 1001 write). DNS offsets are the program's; the rest is the camera's.
namespace network {
constexpr std::size_t kSize = 0;       // u32: the record's size
constexpr std::size_t kAddress = 4;    // text 16
constexpr std::size_t kMask = 20;      // text 16
constexpr std::size_t kGateway = 36;   // text 16
constexpr std::size_t kDhcp = 52;      // u8: 1 automatic addressing, 0 fixed
constexpr std::size_t kLoginPort = 54; // u16, read-only
constexpr std::size_t kMac = 56;       // 6 bytes, read-only
constexpr std::size_t kDns1 = 1052;    // text 16
constexpr std::size_t kDns2 = 1196;    // text 16
} // namespace network

// UserAccountsRecord (1006 read, 1007 write): a leading size field, then 32 entries.
namespace accounts {
constexpr std::size_t kSize = 0; // u32: the record's size
constexpr std::size_t kCount = 32;
constexpr std::size_t kFirstEntry = 4;
constexpr std::size_t kEntrySize = 792;
constexpr std::size_t kName = 0; // text 32, read-only
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kPassword = 32; // 16 bytes: a password text, or the session's unchanged-marker
constexpr std::size_t kPasswordSize = 16;
constexpr std::size_t EntryOffset(std::size_t k) {
  return kFirstEntry + kEntrySize * k;
}
static_assert(EntryOffset(kCount) == kUserAccountsSize);
} // namespace accounts

// WirelessNetworkList (305 read): the networks the camera sees.
namespace wifilist {
constexpr std::size_t kSize = 0;  // u32: the record's size
constexpr std::size_t kCount = 4; // u32: entries filled
constexpr std::size_t kMaxEntries = 20;
constexpr std::size_t kFirstEntry = 8;
constexpr std::size_t kEntrySize = 52;
constexpr std::size_t kName = 0; // 32 bytes of UTF-8, zero-padded, no zero when full
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kMode = 32;     // u32, the first value: 0 infrastructure, 1 ad hoc
constexpr std::size_t kSecurity = 36; // u32: 0 open, 1 WEP, 2 WPA-PSK, 3 WPA-Enterprise, 4 WPA2-PSK
constexpr std::size_t kChannel = 40;  // u32
constexpr std::size_t kSignal = 44;   // u32: 0 to 100
constexpr std::size_t kSpeed = 48;    // u32: Mbit/s
constexpr std::size_t EntryOffset(std::size_t k) {
  return kFirstEntry + kEntrySize * k;
}
static_assert(EntryOffset(kMaxEntries) == kWirelessListSize);
} // namespace wifilist

// WirelessConfigRecord (306 write): the address settings again, then the wireless part.
namespace wificonfig {
constexpr std::size_t kSize = 0;       // u32: 296
constexpr std::size_t kAddress = 4;    // text 16
constexpr std::size_t kMask = 20;      // text 16
constexpr std::size_t kMac = 36;       // 6 bytes: the camera's MAC, or all zero
constexpr std::size_t kDhcp = 44;      // u32: 1 automatic addressing
constexpr std::size_t kDhcpAgain = 48; // u32: the same value
constexpr std::size_t kDns1 = 52;      // text 16
constexpr std::size_t kDns2 = 68;      // text 16
constexpr std::size_t kGateway = 84;   // text 16
constexpr std::size_t kWifiPart = 108; // from here to the end: all zero means "leave the wireless as it is"
constexpr std::size_t kName = 108;     // 32 bytes of UTF-8
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kMode = 140;     // u32: the network's first value
constexpr std::size_t kSecurity = 144; // u32
// Security mode 1 (WEP): four u32 (0, 0, 1, 0), then the key and its zero.
constexpr std::size_t kWepFields = 148;
constexpr std::size_t kWepKey = 164;
constexpr std::size_t kWepMaxKey = 33;
// Security modes 2 and 4 (WPA): the key's length, the key in 63 bytes, and a flag of 1.
constexpr std::size_t kPskLength = 148; // u32
constexpr std::size_t kPskKey = 152;
constexpr std::size_t kPskKeySize = 63;
constexpr std::size_t kPskFlag = 215; // u8: 1
constexpr std::size_t kPskMinKey = 8;
} // namespace wificonfig

} // namespace sdk::layout::records
