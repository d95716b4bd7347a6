#include "sdk/sadp/packet_tap.h"

#include <arpa/inet.h>
#include <linux/filter.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sdk::sadp {

PacketTap::~PacketTap() {
  if (fd_ >= 0)
    close(fd_);
}

bool PacketTap::Open(std::uint16_t sourcePort, std::vector<std::uint16_t> destinationPorts) {
  const int fd = socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP));
  if (fd < 0)
    return false;
  // Only whole UDP datagrams from the source port reach the library; the kernel drops the rest.
  sock_filter code[] = {
      // What this host sends itself is no answer to it (on a loopback, each datagram passes twice).
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(SKF_AD_OFF + SKF_AD_PKTTYPE)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PACKET_OUTGOING, 8, 0),
      BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 9), // protocol
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, IPPROTO_UDP, 0, 6),
      BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 6), // flags and fragment offset
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 0x3fff, 4, 0),
      BPF_STMT(BPF_LDX | BPF_B | BPF_MSH, 0), // header length
      BPF_STMT(BPF_LD | BPF_H | BPF_IND, 0),  // source port
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, sourcePort, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, 0xffff),
      BPF_STMT(BPF_RET | BPF_K, 0),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
  if (setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  destinationPorts_ = std::move(destinationPorts);
  return true;
}

long PacketTap::Receive(std::uint8_t *buffer, std::size_t size) {
  std::array<std::uint8_t, 2048> frame;
  sockaddr_ll link{};
  socklen_t linkSize = sizeof link;
  const ssize_t received =
      recvfrom(fd_, frame.data(), frame.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&link), &linkSize);
  if (received < 0)
    return -1;
  // What this host sends itself, and what passes by for others, is not an answer to it.
  if (link.sll_pkttype != PACKET_HOST && link.sll_pkttype != PACKET_BROADCAST)
    return 0;
  const auto length = static_cast<std::size_t>(received);
  if (length < 20 || frame[0] >> 4 != 4)
    return 0;
  const std::size_t headerSize = (frame[0] & 0x0f) * 4u;
  const std::size_t totalSize = frame[2] << 8 | frame[3];
  if (headerSize < 20 || totalSize > length || totalSize < headerSize + 8)
    return 0;
  const std::uint8_t *udp = frame.data() + headerSize;
  const std::uint16_t destinationPort = static_cast<std::uint16_t>(udp[2] << 8 | udp[3]);
  const std::size_t udpSize = udp[4] << 8 | udp[5];
  if (std::find(destinationPorts_.begin(), destinationPorts_.end(), destinationPort) ==
          destinationPorts_.end() ||
      udpSize < 8 || headerSize + udpSize > totalSize || udpSize - 8 > size)
    return 0;
  std::memcpy(buffer, udp + 8, udpSize - 8);
  return static_cast<long>(udpSize - 8);
}

} // namespace sdk::sadp
