#include "sdk/sadp/discovery_net.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sdk::sadp {
namespace {

// Room for a burst of answers from a large installation while the receiving thread is busy.
constexpr int kReceiveBufferSize = 4 * 1024 * 1024;

sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = htonl(address);
  socketAddress.sin_port = htons(port);
  return socketAddress;
}

// An index or source of 0 leaves that choice to the kernel; with both 0 no control message is
// attached. A full send buffer gives false at once instead of blocking.
bool SendWithPacketInfo(int fd, ByteView datagram, const sockaddr_in &to, unsigned interfaceIndex,
                        std::uint32_t source) {
  iovec io{const_cast<std::uint8_t *>(datagram.data()), datagram.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr message{};
  message.msg_name = const_cast<sockaddr_in *>(&to);
  message.msg_namelen = sizeof to;
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  if (interfaceIndex != 0 || source != 0) {
    // The control buffer must be set before CMSG_FIRSTHDR, which finds the header through these
    // two fields.
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    auto *header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(interfaceIndex);
    info.ipi_spec_dst.s_addr = htonl(source);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
  }
  return sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(datagram.size());
}

} // namespace

std::vector<Ipv4Interface> ListIpv4Interfaces() {
  std::vector<Ipv4Interface> interfaces;
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0)
    return interfaces;
  // The list has one entry per address, so an interface with two IPv4 addresses appears twice with
  // the same index. An entry may also have no address at all, hence the null test first.
  for (auto *entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
      continue;
    Ipv4Interface interface;
    interface.name = entry->ifa_name;
    interface.index = if_nametoindex(entry->ifa_name);
    interface.address = ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr.s_addr);
    if (entry->ifa_netmask)
      interface.mask = ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_netmask)->sin_addr.s_addr);
    interface.loopback = entry->ifa_flags & IFF_LOOPBACK;
    interfaces.push_back(interface);
  }
  freeifaddrs(list);
  return interfaces;
}

std::vector<unsigned> MulticastInterfaces() {
  std::vector<unsigned> indices;
  std::vector<unsigned> loopback;
  for (const auto &interface : ListIpv4Interfaces()) {
    auto &list = interface.loopback ? loopback : indices;
    if (std::find(list.begin(), list.end(), interface.index) == list.end())
      list.push_back(interface.index);
  }
  return indices.empty() ? loopback : indices;
}

int OpenUdpSocket(std::uint16_t port, bool shared) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  const int on = 1;
  // Without SO_BROADCAST the kernel refuses to send to a broadcast address.
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferSize, sizeof kReceiveBufferSize);
  // Has to come before bind, which is where the kernel checks whether the port may be shared.
  if (shared)
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const auto address = SocketAddress(INADDR_ANY, port);
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Tells which port the kernel chose when the socket was bound to port 0. A result of 0 means the
// lookup failed or the socket is not bound.
std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
    return 0;
  return ntohs(address.sin_port);
}

// True when at least one interface accepted the datagram; a failure on one does not stop the
// others.
bool SendToEveryInterface(int fd, ByteView datagram, std::uint16_t port) {
  bool sent = false;
  std::vector<unsigned> done;
  for (const auto &interface : ListIpv4Interfaces()) {
    if (interface.loopback) {
      // The loopback has no limited broadcast of its own; its subnet's broadcast reaches every socket on it.
      const auto to = SocketAddress(interface.address | ~interface.mask, port);
      sent |= SendWithPacketInfo(fd, datagram, to, 0, 0);
      continue;
    }
    // One limited broadcast per interface, however many addresses it has.
    if (std::find(done.begin(), done.end(), interface.index) != done.end())
      continue;
    done.push_back(interface.index);
    // The limited broadcast address is the same on every network, so only the index decides where
    // the datagram leaves.
    sent |= SendWithPacketInfo(fd, datagram, SocketAddress(INADDR_BROADCAST, port), interface.index, 0);
  }
  return sent;
}

// A broadcast answer ignores the peer's address and source, and uses only its port and interface;
// it can thus reach a peer whose address does not fit this host's subnet.
bool SendToPeer(int fd, ByteView datagram, const Peer &peer, bool broadcast, std::uint32_t source) {
  if (broadcast)
    return SendWithPacketInfo(fd, datagram, SocketAddress(INADDR_BROADCAST, peer.port), peer.interfaceIndex,
                              0);
  const auto to = SocketAddress(peer.address, peer.port);
  // The source is a wish: an address that is not (yet) local falls back to the system's choice.
  if (source != 0 && SendWithPacketInfo(fd, datagram, to, 0, source))
    return true;
  return SendWithPacketInfo(fd, datagram, to, 0, 0);
}

bool SendDatagram(int fd, ByteView datagram, std::uint32_t address, std::uint16_t port,
                  unsigned interfaceIndex, std::uint32_t source) {
  return SendWithPacketInfo(fd, datagram, SocketAddress(address, port), interfaceIndex, source);
}

// Returns -1 when nothing is waiting or the call fails, and leaves from untouched then. 0 stands
// for a truncated datagram as well as an empty one, with from filled in.
long ReceiveDatagram(int fd, std::uint8_t *buffer, std::size_t size, Peer &from) {
  sockaddr_in source{};
  iovec io{buffer, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr message{};
  message.msg_name = &source;
  message.msg_namelen = sizeof source;
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t received = recvmsg(fd, &message, MSG_DONTWAIT);
  if (received < 0)
    return -1;
  // Interface and local address stay 0 unless the loop below finds packet info.
  from = Peer{ntohl(source.sin_addr.s_addr), ntohs(source.sin_port), 0, 0};
  for (auto *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
      in_pktinfo info{};
      std::memcpy(&info, CMSG_DATA(header), sizeof info);
      from.interfaceIndex = static_cast<unsigned>(info.ipi_ifindex);
      // ipi_addr is the destination in the datagram's header, so for a broadcast this is the
      // broadcast address.
      from.localAddress = ntohl(info.ipi_addr.s_addr);
    }
  }
  // A truncated datagram is not one of ours.
  if (message.msg_flags & MSG_TRUNC)
    return 0;
  return received;
}

std::string AddressText(std::uint32_t address) {
  in_addr value{htonl(address)};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &value, text, sizeof text);
  return text;
}

std::optional<std::uint32_t> ParseAddress(std::string_view text) {
  // inet_pton takes exactly four dotted decimals; it needs a terminated copy.
  if (text.empty() || text.size() > 15)
    return std::nullopt;
  const std::string copy(text);
  in_addr value{};
  if (inet_pton(AF_INET, copy.c_str(), &value) != 1)
    return std::nullopt;
  return ntohl(value.s_addr);
}

} // namespace sdk::sadp
