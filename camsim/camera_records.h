// The camera's side of the numbered records: filling the records it is asked for and checking and applying
// the ones it is given. An apply function returns kNoError or the code of the first field it refuses; the
// caller (CameraStore::Update) keeps the camera unchanged on a refusal.
#pragma once

#include "camsim/camera_state.h"

#include "sdk/protocol/bytes.h"

#include <array>

namespace camsim {

// Stands in for every password in one session's reads of the account record. Its first byte is zero and
// the rest are random and non-zero: a password copied into the 16-byte field has no zero before a non-zero
// byte, so no typed password can equal it, and a write that carries it back means "unchanged".
using PasswordMarker = std::array<std::uint8_t, 16>;
PasswordMarker MakePasswordMarker();

sdk::protocol::Bytes BuildNetworkConfig(const Camera &camera);
sdk::protocol::Bytes BuildUserAccounts(const Camera &camera, const PasswordMarker &marker);
sdk::protocol::Bytes BuildWirelessList(const Camera &camera);

// account: the slot of the session's login; only account 0 may change another account or the settings.
// requester: the session's peer address, which the camera never takes as its own.
std::uint32_t ApplyNetworkConfig(Camera &camera, sdk::protocol::ByteView record, std::uint32_t requester = 0);
std::uint32_t ApplyUserAccounts(Camera &camera, sdk::protocol::ByteView record, const PasswordMarker &marker,
                                std::size_t account);
std::uint32_t ApplyWirelessConfig(Camera &camera, sdk::protocol::ByteView record,
                                  std::uint32_t requester = 0);

bool IsValidUtf8(std::string_view text);

// Whether a camera that has current takes the fixed settings address, mask and gateway (dotted texts; the
// gateway may be empty), asked by requester (its IPv4 address, 0 when unknown): a unicast address that is
// neither the subnet's own nor its broadcast, nor loopback (unless the camera lives on loopback, as the
// simulator's cameras do in tests), link-local, multicast or reserved, nor the requester's; and a gateway
// of the same kinds inside the subnet, other than the address. Every change of a camera's address is
// judged here.
bool AcceptsFixedSettings(const Ipv4Settings &current, const std::string &address, const std::string &mask,
                          const std::string &gateway, std::uint32_t requester);

} // namespace camsim
