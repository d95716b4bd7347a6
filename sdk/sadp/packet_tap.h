// A look at the cameras' datagrams below the host's firewall: a packet socket that sees every IPv4 UDP
// datagram from the discovery port as it arrives, before any filter rule. It needs CAP_NET_RAW; without
// it the library does with its ordinary sockets alone.
#pragma once

#include <cstddef>
#include <cstdint>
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

} // namespace sdk::sadp
