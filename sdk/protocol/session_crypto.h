// The protected session after the exchange: keys from HKDF-SHA256 over the exchange's key, AES-256-GCM per
// message, and a sequence number per direction so that a replayed, reordered, dropped or altered message
// fails to open. Any failure to open ends the session; there is no resynchronisation.
#pragma once

#include "sdk/protocol/bytes.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace sdk::protocol {

// HKDF-SHA256 (extract and expand).
Bytes HkdfSha256(ByteView secret, ByteView salt, ByteView info, std::size_t length);

// SHA-256 of the concatenated parts, for binding keys to the exchange's transcript.
Bytes Sha256(std::initializer_list<ByteView> parts);

constexpr std::size_t kSealKeySize = 32;
constexpr std::size_t kSealNoncePrefixSize = 4;
constexpr std::size_t kSealTagSize = 16;
constexpr std::size_t kSealSequenceSize = 8;
// What Seal adds to a message: the sequence number in front and the tag behind.
constexpr std::size_t kSealOverhead = kSealSequenceSize + kSealTagSize;

enum class SessionRole { kClient, kServer };

// One side of a session. Seal and Open take additional data (the frame header) that is authenticated
// but not encrypted. Both directions have their own key, nonce prefix and counter.
class SessionCipher {
public:
  // sessionKey: the exchange's key; transcript: a hash of the exchange's public values (binds the keys to
  // this one exchange); label: tells protocols apart, so that keys are never shared between them.
  SessionCipher(ByteView sessionKey, ByteView transcript, std::string_view label, SessionRole role);
  ~SessionCipher();
  SessionCipher(const SessionCipher &) = delete;
  SessionCipher &operator=(const SessionCipher &) = delete;

  // sequence (8 bytes, big-endian) | ciphertext | tag. Fails only when the counter is exhausted.
  std::optional<Bytes> Seal(ByteView plaintext, ByteView associatedData);
  // The plaintext, or nullopt when the message is not the next one from the peer or was altered.
  std::optional<Bytes> Open(ByteView sealed, ByteView associatedData);

private:
  struct Direction {
    std::array<std::uint8_t, kSealKeySize> key{};
    std::array<std::uint8_t, kSealNoncePrefixSize> noncePrefix{};
    std::uint64_t next = 0;
  };
  Direction send_;
  Direction receive_;
  bool failed_ = false;
};

} // namespace sdk::protocol
