// The 500-byte DeviceRecord that the callback receives, built from what a camera told.
#pragma once

#include "sdk/layout/device_record.h"
#include "sdk/sadp/discovery_wire.h"

#include <array>
#include <cstdint>

namespace sdk::sadp {

constexpr std::size_t kDeviceRecordSize = sdk::layout::device_record::kSize;
using DeviceRecordBytes = std::array<std::uint8_t, kDeviceRecordSize>;

// The event kinds in resultKind.
enum DeviceEventKind : std::int32_t {
  kDeviceAppeared = 1,
  kDeviceChanged = 2,
  kDeviceGone = 3,
};

// Offsets of every field the library fills.
namespace device_layout = sdk::layout::device_record;
constexpr std::size_t kDeviceTypeOffset = device_layout::kDeviceType;
constexpr std::size_t kIdentityOffset = device_layout::kIdentity;
constexpr std::size_t kMacOffset = device_layout::kMac;
constexpr std::size_t kAddressOffset = device_layout::kAddress;
constexpr std::size_t kMaskOffset = device_layout::kMask;
constexpr std::size_t kLoginPortOffset = device_layout::kLoginPort;
constexpr std::size_t kHttpPortOffset = device_layout::kHttpPort;
constexpr std::size_t kDhcpOffset = device_layout::kDhcp;
constexpr std::size_t kModelOffset = device_layout::kModel;
constexpr std::size_t kFirmwareOffset = device_layout::kFirmware;
constexpr std::size_t kAddressingOffset = device_layout::kAddressing;
constexpr std::size_t kResultKindOffset = device_layout::kResultKind;
constexpr std::size_t kLabelOffset = device_layout::kLabel;
constexpr std::size_t kGatewayOffset = device_layout::kGateway;

DeviceRecordBytes MakeDeviceRecord(const CameraDescription &camera, DeviceEventKind kind);

} // namespace sdk::sadp
