// Records exchanged with the device network library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Given to every login; the program zero-fills it and never reads it.
struct LoginInfoBlock {
  static constexpr std::size_t kSize = 80;
  std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(LoginInfoBlock) == LoginInfoBlock::kSize);

// The camera's list of visible wireless networks (command 305).
struct WirelessNetworkList {
  static constexpr std::size_t kSize = 1048;
  std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(WirelessNetworkList) == WirelessNetworkList::kSize);

// The address settings with the chosen network, written with command 306.
struct WirelessConfigRecord {
  static constexpr std::size_t kSize = 296;
  std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(WirelessConfigRecord) == WirelessConfigRecord::kSize);
