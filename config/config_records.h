// The configuration records exchanged with the two libraries, as the program reads and writes them: only at
// the named fields below, whose offsets and sizes come from the libraries' layouts in sdk/layout. Each
// record checks its size and its fields at compile time.
#pragma once

#include "sdk/layout/address_change_record.h"
#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// One field of a record: where it starts and how many bytes it holds.
struct RecordField {
  std::size_t offset;
  std::size_t width;
  constexpr std::size_t End() const { return offset + width; }
};

// True when every field lies inside a record of size bytes, in rising order and without overlap.
constexpr bool FieldsFit(std::size_t size, std::initializer_list<RecordField> fields) {
  std::size_t end = 0;
  for (const RecordField &field : fields) {
    if (field.width == 0 || field.offset < end || field.End() > size)
      return false;
    end = field.End();
  }
  return true;
}

// A zero-filled byte record of N bytes, as every buffer handed to a library starts out.
template <std::size_t N> struct ByteRecord {
  static constexpr std::size_t kSize = N;
  std::array<std::uint8_t, N> bytes{};

  std::span<std::uint8_t> Span() { return bytes; }
  std::span<const std::uint8_t> Span() const { return bytes; }
  void Clear() { bytes.fill(0); }
  bool operator==(const ByteRecord &) const = default;
};

// The fixed-field copy: the first width bytes of text, zero-padded, no terminating zero at width or more.
inline void WriteField(std::span<std::uint8_t> record, RecordField field, std::string_view text) {
  record_bytes::WriteText(record, field.offset, field.width, text);
}
// The text of a field up to its first zero byte, never beyond the field.
inline std::string ReadField(std::span<const std::uint8_t> record, RecordField field) {
  return record_bytes::ReadText(record, field.offset, field.width);
}
// A little-endian number in a field of 1, 2 or 4 bytes.
inline void WriteNumber(std::span<std::uint8_t> record, RecordField field, std::uint32_t value) {
  for (std::size_t i = 0; i < field.width; ++i)
    record[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline std::uint32_t ReadNumber(std::span<const std::uint8_t> record, RecordField field) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.width; ++i)
    value |= static_cast<std::uint32_t>(record[field.offset + i]) << (8 * i);
  return value;
}

// Given to every login; zero-filled and never read.
struct LoginInfoBlock : ByteRecord<80> {};
static_assert(sizeof(LoginInfoBlock) == 80);

// The new address settings handed to the discovery library's address change.
namespace layout_address = sdk::layout::address_change;
struct AddressChangeRecord : ByteRecord<layout_address::kSize> {
  static constexpr RecordField kIpAddress{layout_address::kAddress, layout_address::kTextWidth};
  static constexpr RecordField kSubnetMask{layout_address::kMask, layout_address::kTextWidth};
  static constexpr RecordField kGateway{layout_address::kGateway, layout_address::kTextWidth};
  static constexpr RecordField kDevicePort{layout_address::kLoginPort, 2}; // u16
  static constexpr RecordField kDhcp{layout_address::kDhcp, 1};            // u8: 1 automatic addressing
  static constexpr RecordField kHttpPort{layout_address::kHttpPort, 2};    // u16
};
static_assert(sizeof(AddressChangeRecord) == 436);
static_assert(FieldsFit(AddressChangeRecord::kSize,
                        {AddressChangeRecord::kIpAddress, AddressChangeRecord::kSubnetMask,
                         AddressChangeRecord::kGateway, AddressChangeRecord::kDevicePort,
                         AddressChangeRecord::kDhcp, AddressChangeRecord::kHttpPort}));

// The camera's network configuration (read 1000, write 1001); the program owns only the DNS servers.
namespace layout_records = sdk::layout::records;
struct NetworkConfigRecord : ByteRecord<layout_records::kNetworkConfigSize> {
  static constexpr std::uint32_t kReadCommand = layout_records::kGetNetworkConfig;
  static constexpr std::uint32_t kWriteCommand = layout_records::kSetNetworkConfig;
  static constexpr RecordField kDns1{layout_records::network::kDns1, layout_records::kAddressTextSize};
  static constexpr RecordField kDns2{layout_records::network::kDns2, layout_records::kAddressTextSize};
};
static_assert(sizeof(NetworkConfigRecord) == 1956);
static_assert(FieldsFit(NetworkConfigRecord::kSize,
                        {NetworkConfigRecord::kDns1, NetworkConfigRecord::kDns2}));

// One account of the camera: its name (only read) and its password.
struct UserAccountEntry {
  static constexpr std::size_t kSize = layout_records::accounts::kEntrySize;
  static constexpr RecordField kName{layout_records::accounts::kName, layout_records::accounts::kNameSize};
  static constexpr RecordField kPassword{layout_records::accounts::kPassword,
                                         layout_records::accounts::kPasswordSize};
};
static_assert(FieldsFit(UserAccountEntry::kSize, {UserAccountEntry::kName, UserAccountEntry::kPassword}));

// The camera's accounts (read 1006, write 1007): a leading field, then 32 entries.
struct UserAccountsRecord : ByteRecord<layout_records::kUserAccountsSize> {
  static constexpr std::uint32_t kReadCommand = layout_records::kGetUserAccounts;
  static constexpr std::uint32_t kWriteCommand = layout_records::kSetUserAccounts;
  static constexpr std::size_t kEntryCount = layout_records::accounts::kCount;
  static constexpr std::size_t kFirstEntry = layout_records::accounts::kFirstEntry;
  // The field of entry k, which starts at entry k's offset.
  static constexpr RecordField EntryField(std::size_t k, RecordField field) {
    return {kFirstEntry + UserAccountEntry::kSize * k + field.offset, field.width};
  }
};
static_assert(sizeof(UserAccountsRecord) == 25348);
static_assert(UserAccountsRecord::kFirstEntry + UserAccountEntry::kSize * UserAccountsRecord::kEntryCount ==
              UserAccountsRecord::kSize);

// One wireless network that the camera sees.
namespace layout_wifilist = layout_records::wifilist;
struct WirelessNetworkEntry {
  static constexpr std::size_t kSize = layout_wifilist::kEntrySize;
  // UTF-8, all 32 bytes when it holds no zero
  static constexpr RecordField kName{layout_wifilist::kName, layout_wifilist::kNameSize};
  static constexpr RecordField kFirstValue{layout_wifilist::kMode, 4};
  static constexpr RecordField kSecurityMode{layout_wifilist::kSecurity, 4};
  static constexpr RecordField kThirdValue{layout_wifilist::kChannel, 4};
  static constexpr RecordField kFourthValue{layout_wifilist::kSignal, 4};
  static constexpr RecordField kFifthValue{layout_wifilist::kSpeed, 4};
};
static_assert(FieldsFit(WirelessNetworkEntry::kSize,
                        {WirelessNetworkEntry::kName, WirelessNetworkEntry::kFirstValue,
                         WirelessNetworkEntry::kSecurityMode, WirelessNetworkEntry::kThirdValue,
                         WirelessNetworkEntry::kFourthValue, WirelessNetworkEntry::kFifthValue}));
static_assert(WirelessNetworkEntry::kFifthValue.End() == WirelessNetworkEntry::kSize);

// The wireless networks that the camera sees (read 305): a count, then at most 20 entries.
struct WirelessNetworkList : ByteRecord<layout_records::kWirelessListSize> {
  static constexpr std::uint32_t kReadCommand = layout_records::kGetWirelessList;
  static constexpr RecordField kCount{layout_wifilist::kCount,
                                      4}; // u32: valid entries; only the first 20 count
  static constexpr std::size_t kMaxEntries = layout_wifilist::kMaxEntries;
  static constexpr std::size_t kFirstEntry = layout_wifilist::kFirstEntry;
  static constexpr RecordField EntryField(std::size_t k, RecordField field) {
    return {kFirstEntry + WirelessNetworkEntry::kSize * k + field.offset, field.width};
  }
  // The number of entries in use: the count, at most 20.
  std::size_t EntriesUsed() const { return std::min<std::size_t>(ReadNumber(bytes, kCount), kMaxEntries); }
};
static_assert(sizeof(WirelessNetworkList) == 1048);
static_assert(WirelessNetworkList::kFirstEntry +
                  WirelessNetworkEntry::kSize * WirelessNetworkList::kMaxEntries ==
              WirelessNetworkList::kSize);
static_assert(WirelessNetworkList::kCount.End() <= WirelessNetworkList::kFirstEntry);

// The address settings and the chosen network with its key, written at once (306).
namespace layout_wificonfig = layout_records::wificonfig;
struct WirelessConfigRecord : ByteRecord<layout_records::kWirelessConfigSize> {
  static constexpr std::uint32_t kWriteCommand = layout_records::kSetWirelessConfig;
  static constexpr std::size_t kText = layout_records::kAddressTextSize;
  static constexpr RecordField kSizeField{layout_wificonfig::kSize, 4}; // u32: 296
  static constexpr RecordField kIpAddress{layout_wificonfig::kAddress, kText};
  static constexpr RecordField kSubnetMask{layout_wificonfig::kMask, kText};
  static constexpr RecordField kMacAddress{layout_wificonfig::kMac, 6};
  static constexpr RecordField kDhcp{layout_wificonfig::kDhcp, 4};           // u32: 1 automatic addressing
  static constexpr RecordField kDhcpAgain{layout_wificonfig::kDhcpAgain, 4}; // u32: the same value
  static constexpr RecordField kDns1{layout_wificonfig::kDns1, kText};
  static constexpr RecordField kDns2{layout_wificonfig::kDns2, kText};
  static constexpr RecordField kGateway{layout_wificonfig::kGateway, kText};
  static constexpr RecordField kWifiName{layout_wificonfig::kName, layout_wificonfig::kNameSize};
  static constexpr RecordField kFirstValue{layout_wificonfig::kMode, 4};
  static constexpr RecordField kSecurityMode{layout_wificonfig::kSecurity, 4};
  // Security mode 1: four numbers (0, 0, 1, 0), then the key and its zero.
  static constexpr RecordField kWepFlag{layout_wificonfig::kWepFields + 8, 4};
  static constexpr RecordField kWepKey{layout_wificonfig::kWepKey, layout_wificonfig::kWepMaxKey + 1};
  // Security modes 2 and 4: the key's length, the key in 63 bytes, and a flag of 1.
  static constexpr RecordField kPskLength{layout_wificonfig::kPskLength, 4};
  static constexpr RecordField kPskKey{layout_wificonfig::kPskKey, layout_wificonfig::kPskKeySize};
  static constexpr RecordField kPskFlag{layout_wificonfig::kPskFlag, 1};
};
static_assert(sizeof(WirelessConfigRecord) == 296);
static_assert(FieldsFit(WirelessConfigRecord::kSize,
                        {WirelessConfigRecord::kSizeField, WirelessConfigRecord::kIpAddress,
                         WirelessConfigRecord::kSubnetMask, WirelessConfigRecord::kMacAddress,
                         WirelessConfigRecord::kDhcp, WirelessConfigRecord::kDhcpAgain,
                         WirelessConfigRecord::kDns1, WirelessConfigRecord::kDns2,
                         WirelessConfigRecord::kGateway, WirelessConfigRecord::kWifiName,
                         WirelessConfigRecord::kFirstValue, WirelessConfigRecord::kSecurityMode,
                         WirelessConfigRecord::kWepFlag, WirelessConfigRecord::kWepKey}));
static_assert(FieldsFit(WirelessConfigRecord::kSize,
                        {WirelessConfigRecord::kSecurityMode, WirelessConfigRecord::kPskLength,
                         WirelessConfigRecord::kPskKey, WirelessConfigRecord::kPskFlag}));
