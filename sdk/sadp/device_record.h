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

DeviceRecordBytes MakeDeviceRecord(const CameraDescription &camera, DeviceEventKind kind);

} // namespace sdk::sadp
