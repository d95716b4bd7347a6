// The 500-byte record in which the discovery library describes one camera.
#pragma once

#include <array>
#include <cstdint>

struct DeviceRecord {
  static constexpr std::size_t kSize = 500;
  std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(DeviceRecord) == DeviceRecord::kSize);
