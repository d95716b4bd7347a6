// AddressChangeRecord: the 436 bytes of new address settings that the program hands to the discovery
// library's address change. Texts are zero-terminated inside fixed fields; numbers are little-endian.
#pragma once

#include <cstddef>

namespace sdk::layout::address_change {

constexpr std::size_t kSize = 436;

constexpr std::size_t kAddress = 0;     // text 16
constexpr std::size_t kMask = 16;       // text 16
constexpr std::size_t kGateway = 32;    // text 16
constexpr std::size_t kTextWidth = 16;  // every address text: a dotted IPv4 text and its zero
constexpr std::size_t kLoginPort = 304; // u16
constexpr std::size_t kDhcp = 307;      // u8: 1 automatic addressing
constexpr std::size_t kHttpPort = 308;  // u16

static_assert(kAddress + kTextWidth == kMask && kMask + kTextWidth == kGateway);
static_assert(kGateway + kTextWidth <= kLoginPort && kLoginPort + 2 < kDhcp && kDhcp < kHttpPort);
static_assert(kHttpPort + 2 <= kSize);

} // namespace sdk::layout::address_change
