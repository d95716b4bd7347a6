// The text form of a MAC address, as discovery reports it in the device record and the address change
// takes it: shared by the discovery library and the simulator, so that both read and write the same text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::protocol {

using MacAddress = std::array<std::uint8_t, 6>;

// "02-00-00-00-00-01": upper-case hexadecimal pairs joined by dashes.
std::string FormatMac(const MacAddress &mac);
// The text form above; lower-case digits are accepted too.
std::optional<MacAddress> ParseMac(std::string_view text);

} // namespace sdk::protocol
