// A look at the cameras' datagrams below the host's firewall: a packet socket that sees every IPv4 UDP
// datagram from the discovery port as it arrives, before any filter rule. It needs CAP_NET_RAW; without
// it the library does with its ordinary sockets alone.
#pragma once

#include "sdk/protocol/bytes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace sdk::sadp {

class PacketTap {
public:
  PacketTap() = default;
  ~PacketTap();
  PacketTap(const PacketTap &) = delete;
  PacketTap &operator=(const PacketTap &) = delete;

  // Watches for datagrams from sourcePort to one of destinationPorts. False when packet sockets are not
  // allowed here.
  bool Open(std::uint16_t sourcePort, std::vector<std::uint16_t> destinationPorts);
  int Fd() const { return fd_; }
  // The UDP payload of the next arriving datagram: its size, 0 for a frame that is not one of ours, -1
  // when none is waiting.
  long Receive(std::uint8_t *buffer, std::size_t size);

private:
  int fd_ = -1;
  std::vector<std::uint16_t> destinationPorts_;
};

// A datagram that both an ordinary socket and the tap see arrives twice. Handled twice, a late copy of an
// answer would bring back a camera whose goodbye came in between; this pairs each copy with its twin from
// the other path, so that every datagram is handled once.
class TappedTwins {
public:
  using Clock = std::chrono::steady_clock;
  // True when datagram, seen by the tap (tapped) or a socket, is the second copy of one that the other path
  // brought within the last second; otherwise remembers it as a first copy and returns false.
  bool IsSecondCopy(bool tapped, sdk::protocol::ByteView datagram, Clock::time_point now);

private:
  struct FirstCopy {
    bool tapped;
    Clock::time_point seen;
    std::vector<std::uint8_t> bytes;
  };
  std::deque<FirstCopy> waiting_;
};

} // namespace sdk::sadp
