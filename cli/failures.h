// What the two libraries' codes mean to the person at the command line, and what to do about each. The
// discovery library's and the device library's codes are numbered apart (both have a 12), so a failure
// names its library.
#pragma once

#include "sdk/include/hcnetsdk.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

enum class Library { kNone, kDiscovery, kDevice };
// "discovery", "device", or "" for none: the JSON name.
const char *LibraryName(Library library);

// The discovery library's code of a refused address change, as a sentence (or two) that ends with a stop.
std::string DiscoveryFailureText(int code);

// The device library's code, as "reason (error code N)" with what to do after it, in sentences that end
// with a stop; empty for a code without a text of its own. A weak password (33) names rules when known.
std::string DeviceCodeText(std::uint32_t code,
                           const std::optional<NET_DVR_PASSWORD_RULES> &rules = std::nullopt);

// A camera's password rules in words, such as "at least 8 characters, and not the user name in it".
std::string PasswordRulesText(const NET_DVR_PASSWORD_RULES &rules);

// The device library's code of a new password or Wi-Fi key refused for want of consent over HTTP.
constexpr std::uint32_t kSecretNeedsConsent = 34;
// The code of a weak new password.
constexpr std::uint32_t kPasswordTooWeak = 33;

// Where the device library pins the cameras' certificates: $XDG_STATE_HOME/launara/certificate-pins, the
// state folder being ~/.local/state when the variable is unset or not absolute.
std::string PinFilePath();

} // namespace cli
