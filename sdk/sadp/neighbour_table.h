// The kernel's neighbour table: the MAC behind a sender's IPv4 address, for a camera whose message names
// no MAC of its own. An entry is there once the two hosts have exchanged unicast (the camera's ARP for us,
// or ours for it); a multicast alone leaves none.
#pragma once

#include "sdk/protocol/mac_text.h"

#include <cstdint>
#include <optional>

namespace sdk::sadp {

// The MAC of address (host byte order) in the calling thread's network namespace; when interfaceIndex is
// not 0, on that interface only. nullopt when there is no usable entry: none, or one whose resolution
// failed or is still under way.
std::optional<sdk::protocol::MacAddress> NeighbourMac(std::uint32_t address, unsigned interfaceIndex = 0);

} // namespace sdk::sadp
