/*
 * Converts a MAC address between its six bytes and dash-separated hexadecimal text.
 */
#include "sdk/protocol/mac_text.h"

#include <cstdio>

namespace sdk::protocol {

std::string FormatMac(const MacAddress &mac) {
  // Six pairs and five dashes make 17 characters, plus the terminating zero.
  char text[18];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return text;
}

std::optional<MacAddress> ParseMac(std::string_view text) {
  if (text.size() != 17)
    return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  MacAddress mac{};
  for (std::size_t i = 0; i < mac.size(); ++i) {
    const int high = digit(text[3 * i]);
    const int low = digit(text[3 * i + 1]);
    // Pair i starts at 3 * i; the last one, i = 5, fills positions 15 and 16, so no dash may be
    // looked up after it.
    if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != '-'))
      return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return mac;
}

} // namespace sdk::protocol
