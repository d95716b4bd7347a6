// The 500-byte DeviceRecord that the callback receives, built from what a camera told.
#pragma once

#include "discovery_wire.h"

#include <array>
#include <cstdint>

namespace sdk::sadp {

constexpr std::size_t kDeviceRecordSize = 500;
using DeviceRecordBytes = std::array<std::uint8_t, kDeviceRecordSize>;

// The event kinds in resultKind.
enum DeviceEventKind : std::int32_t {
  kDeviceAppeared = 1,
  kDeviceChanged = 2,
  kDeviceGone = 3,
};

// Offsets of every field the library fills.
constexpr std::size_t kDeviceTypeOffset = 0;   // 12 bytes
constexpr std::size_t kIdentityOffset = 12;    // 48
constexpr std::size_t kMacOffset = 60;         // 20
constexpr std::size_t kAddressOffset = 80;     // 16
constexpr std::size_t kMaskOffset = 96;        // 16, networkDetail1
constexpr std::size_t kLoginPortOffset = 116;  // unsigned 16
constexpr std::size_t kHttpPortOffset = 118;   // unsigned 16
constexpr std::size_t kDhcpOffset = 120;       // 1 when the address came from DHCP
constexpr std::size_t kModelOffset = 128;      // 48
constexpr std::size_t kFirmwareOffset = 176;   // 48
constexpr std::size_t kAddressingOffset = 224; // 48: "DHCP" or "static"
constexpr std::size_t kResultKindOffset = 272; // signed 32
constexpr std::size_t kLabelOffset = 276;      // 48, cameraLabel
constexpr std::size_t kGatewayOffset = 324;    // to the end, networkDetail2

DeviceRecordBytes MakeDeviceRecord(const CameraDescription &camera, DeviceEventKind kind);

} // namespace sdk::sadp
