// DeviceRecord: the 500-byte record in which the discovery library describes one camera. The program copies
// it whole, by value, and reads its texts only through the accessors below. A text runs to its terminating
// zero and never beyond the record's end: the library's validity test lets records through whose texts
// have no zero at all, so a text may run on past its own field into the ones after it.
#pragma once

#include "sdk/layout/device_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What happened to the camera a record describes (the record's resultKind).
enum DeviceResultKind : std::int32_t {
  kDeviceAppeared = 1,   // appended to the live list
  kDeviceChanged = 2,    // overwrites every live record with the same device key
  kDeviceGone = 3,       // removes every live record with the same device key
  kDeviceReappeared = 4, // appended, exactly as kDeviceAppeared
};

struct DeviceRecord {
  static constexpr std::size_t kSize = sdk::layout::device_record::kSize;

  // Offsets of the fields the program reads (sdk/layout says what each holds); every other byte is carried
  // along unread.
  static constexpr std::size_t kDeviceTypeOffset = sdk::layout::device_record::kDeviceType;
  static constexpr std::size_t kIdentityOffset = sdk::layout::device_record::kIdentity;
  static constexpr std::size_t kMacAddressOffset = sdk::layout::device_record::kMac;
  static constexpr std::size_t kIpAddressOffset = sdk::layout::device_record::kAddress;
  static constexpr std::size_t kNetworkDetail1Offset = sdk::layout::device_record::kMask;
  static constexpr std::size_t kLoginPortOffset = sdk::layout::device_record::kLoginPort;
  static constexpr std::size_t kHttpPortOffset = sdk::layout::device_record::kHttpPort;
  static constexpr std::size_t kResultKindOffset = sdk::layout::device_record::kResultKind;
  static constexpr std::size_t kCameraLabelOffset = sdk::layout::device_record::kLabel;
  static constexpr std::size_t kNetworkDetail2Offset = sdk::layout::device_record::kGateway;

  // Width of each text field, for those who build records: the distance to the next field read.
  static constexpr std::size_t kDeviceTypeWidth = sdk::layout::device_record::kDeviceTypeWidth;
  static constexpr std::size_t kIdentityWidth = sdk::layout::device_record::kIdentityWidth;
  static constexpr std::size_t kMacAddressWidth = sdk::layout::device_record::kMacWidth;
  static constexpr std::size_t kIpAddressWidth = sdk::layout::device_record::kAddressWidth;
  static constexpr std::size_t kNetworkDetail1Width = sdk::layout::device_record::kMaskWidth;
  static constexpr std::size_t kCameraLabelWidth = sdk::layout::device_record::kLabelWidth;
  static constexpr std::size_t kNetworkDetail2Width = sdk::layout::device_record::kGatewayWidth;

  // The eight texts of the validity test: a record passes when one of them ends within its first
  // kValidityTextLimit bytes. The test reads no byte from kValidityTestSpan on.
  static constexpr std::array<std::size_t, 8> kValidityTextOffsets =
      sdk::layout::device_record::kValidityTextOffsets;
  static constexpr std::size_t kValidityTextLimit = sdk::layout::device_record::kValidityTextLimit;
  static constexpr std::size_t kValidityTestSpan = sdk::layout::device_record::kValidityTestSpan;

  std::array<std::uint8_t, kSize> bytes{};

  // A copy of the kSize bytes at record.
  static DeviceRecord FromBytes(const void *record);

  // The text that starts at offset: up to its terminating zero, never beyond the record's end (empty for
  // an offset at or past the end). Every text of the record is read through this.
  std::string Text(std::size_t offset) const;

  std::string deviceType() const { return Text(kDeviceTypeOffset); }
  std::string identity() const { return Text(kIdentityOffset); }
  std::string macAddress() const { return Text(kMacAddressOffset); }
  std::string ipAddress() const { return Text(kIpAddressOffset); }
  std::string networkDetail1() const { return Text(kNetworkDetail1Offset); }
  std::string cameraLabel() const { return Text(kCameraLabelOffset); }
  std::string networkDetail2() const { return Text(kNetworkDetail2Offset); }
  std::uint16_t loginPort() const;
  std::uint16_t httpPort() const;
  std::int32_t resultKind() const; // compare with DeviceResultKind; any other value may arrive

  // True when both records have the same device key: identity and macAddress equal byte for byte, letter
  // case counting.
  bool HasSameKey(const DeviceRecord &other) const;

  // Writers, for building records: a text goes into its field as the fixed-field copy (the first width
  // bytes, zero-padded, with no terminating zero when the text fills the field).
  void SetText(std::size_t offset, std::size_t width, std::string_view text);
  void SetLoginPort(std::uint16_t port);
  void SetHttpPort(std::uint16_t port);
  void SetResultKind(std::int32_t kind);

  bool operator==(const DeviceRecord &) const = default;
};

static_assert(sizeof(DeviceRecord) == DeviceRecord::kSize);
