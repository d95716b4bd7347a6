// Finding a camera in the last search's list by one of its texts.
#pragma once

#include "discovery/device_record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Position of the first record whose text (an accessor such as DeviceRecord::ipAddress) equals text byte for
// byte, letter case counting; devices.size() when none does.
inline std::size_t FindListedDevice(const std::vector<DeviceRecord> &devices,
                                    std::string (DeviceRecord::*field)() const, std::string_view text) {
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if ((devices[i].*field)() == text)
      return i;
  }
  return devices.size();
}
