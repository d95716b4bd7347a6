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
std::uint32_t ApplyNetworkConfig(Camera &camera, sdk::protocol::ByteView record);
std::uint32_t ApplyUserAccounts(Camera &camera, sdk::protocol::ByteView record, const PasswordMarker &marker,
                                std::size_t account);
std::uint32_t ApplyWirelessConfig(Camera &camera, sdk::protocol::ByteView record);

bool IsValidUtf8(std::string_view text);

} // namespace camsim
