// The frames on the TCP connection and the bounded socket I/O that carries them. A frame is a type byte,
// a 32-bit big-endian body length, then the body. Before login the bodies are the exchange's messages in
// the clear (they hold nothing secret); afterwards every frame is kSealed.
#pragma once

#include "sdk/protocol/bytes.h"

#include <chrono>
#include <cstdint>

namespace sdk::protocol {

constexpr std::uint8_t kProtocolVersion = 1;
constexpr std::size_t kFrameHeaderSize = 5;
// Large enough for the largest record (25348 bytes) with its request header and seal.
constexpr std::uint32_t kMaxFrameBody = 32 * 1024;

enum class FrameType : std::uint8_t {
  kHello = 1,     // client: version, user name, A
  kChallenge = 2, // camera: salt, B
  kProof = 3,     // client: M1
  kAccepted = 4,  // camera: M2; the session is open
  kRefused = 5,   // camera: an error code; the camera closes the connection after it
  kSealed = 6,    // either side, after login: one sealed message
};

struct Frame {
  FrameType type;
  Bytes body;
};

// The header of a frame, which sealed frames authenticate as additional data.
Bytes FrameHeader(FrameType type, std::size_t bodySize);
Bytes EncodeFrame(FrameType type, ByteView body);

using Clock = std::chrono::steady_clock;

enum class IoStatus { kOk, kTimedOut, kClosed, kFailed, kMalformed };

// Sends every byte before the deadline.
IoStatus SendAll(int fd, ByteView data, Clock::time_point deadline);
// Receives one whole frame before the deadline; a body over maxBody or an unknown type is kMalformed.
IoStatus ReceiveFrame(int fd, Frame &frame, Clock::time_point deadline,
                      std::uint32_t maxBody = kMaxFrameBody);

} // namespace sdk::protocol
