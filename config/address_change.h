// What the address change hands on to the wireless write that its timer makes.
#pragma once

#include "platform/os/win_types.h"

#include <string_view>

// The view's timer that the address change arms and OnTimer answers.
constexpr UINT_PTR kWirelessTimer = 1;
// The mask written in DHCP mode, whatever the page sent: the camera needs one in the record.
constexpr std::string_view kDhcpMask = "255.255.255.0";
