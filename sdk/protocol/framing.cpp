/*
 * Encodes frames and moves them over a socket against an absolute deadline. Sending and receiving
 * first try a non-blocking call and poll only when the socket would block, then try again. A frame
 * is received in two steps, header and body, which share one deadline instead of restarting the
 * clock.
 */
#include "sdk/protocol/framing.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace sdk::protocol {

namespace {

bool KnownType(std::uint8_t type) {
  return type >= static_cast<std::uint8_t>(FrameType::kHello) &&
         type <= static_cast<std::uint8_t>(FrameType::kSealed);
}

// Waits until fd is ready for events or the deadline passes.
IoStatus Wait(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Rounded up, so a remainder of 0.3 ms still waits 1 ms instead of counting as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return IoStatus::kTimedOut;
    pollfd pfd{fd, events, 0};
    // Slices of at most a minute keep the value within poll's int; a return of 0 loops back to the
    // deadline check.
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    // An error or hang-up counts as ready too; the caller's next recv or send then reports it.
    if (ready > 0)
      return IoStatus::kOk;
    if (ready < 0 && errno != EINTR)
      return IoStatus::kFailed;
  }
}

IoStatus ReceiveExactly(int fd, std::uint8_t *data, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::recv(fd, data + done, size - done, MSG_DONTWAIT);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
      continue;
    }
    // The requested size is above zero here, so 0 can only mean that the peer has finished
    // sending.
    if (got == 0)
      return IoStatus::kClosed;
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return errno == ECONNRESET ? IoStatus::kClosed : IoStatus::kFailed;
    if (auto status = Wait(fd, POLLIN, deadline); status != IoStatus::kOk)
      return status;
  }
  return IoStatus::kOk;
}

} // namespace

Bytes FrameHeader(FrameType type, std::size_t bodySize) {
  ByteWriter writer;
  writer.U8(static_cast<std::uint8_t>(type));
  writer.U32(static_cast<std::uint32_t>(bodySize));
  return writer.Take();
}

Bytes EncodeFrame(FrameType type, ByteView body) {
  Bytes frame = FrameHeader(type, body.size());
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

IoStatus SendAll(int fd, ByteView data, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL makes a closed connection show up as EPIPE instead of a SIGPIPE, which by
    // default ends the process.
    const ssize_t sent = ::send(fd, data.data() + done, data.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return errno == EPIPE || errno == ECONNRESET ? IoStatus::kClosed : IoStatus::kFailed;
    if (auto status = Wait(fd, POLLOUT, deadline); status != IoStatus::kOk)
      return status;
  }
  return IoStatus::kOk;
}

IoStatus ReceiveFrame(int fd, Frame &frame, Clock::time_point deadline, std::uint32_t maxBody) {
  std::uint8_t header[kFrameHeaderSize];
  if (auto status = ReceiveExactly(fd, header, sizeof header, deadline); status != IoStatus::kOk)
    return status;
  ByteReader reader(header);
  // The header holds exactly the five bytes that U8 and U32 consume, so neither result can be
  // empty.
  const std::uint8_t type = *reader.U8();
  const std::uint32_t size = *reader.U32();
  // Must come before the allocation below, which would otherwise take its size unchecked from the
  // peer.
  if (!KnownType(type) || size > maxBody)
    return IoStatus::kMalformed;
  frame.type = static_cast<FrameType>(type);
  frame.body.assign(size, 0);
  return ReceiveExactly(fd, frame.body.data(), size, deadline);
}

} // namespace sdk::protocol
