// Reading the camera's list of wireless networks: the entries in use, their names as the camera sent them
// and as the page sees them, and the key-length rule of their security modes.
#pragma once

#include "config/config_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The name of entry k as the camera sent it: its UTF-8 bytes up to the first zero, at most 32.
std::string CameraNetworkName(const WirelessNetworkList &list, std::size_t k);
// The name of entry k as the page sees it and names it back: decoded from UTF-8, encoded in the thread's
// code page, with the list text's separators replaced (ListTextField).
std::string ShownNetworkName(const WirelessNetworkList &list, std::size_t k);
// The number in field of entry k.
std::uint32_t NetworkValue(const WirelessNetworkList &list, std::size_t k, RecordField field);
// True when key (its bytes in the thread's code page) breaks the length rule of securityMode.
bool KeyBreaksRule(std::uint32_t securityMode, std::string_view key);
