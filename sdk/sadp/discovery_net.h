// The UDP sockets of discovery: a socket per role, a send to every IPv4 interface at once, and a receive
// that tells on which interface and to which address a datagram came.
#pragma once

#include "sdk/sadp/discovery_wire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdk::sadp {

struct Ipv4Interface {
  std::string name;
  unsigned index = 0;
  std::uint32_t address = 0; // host byte order, as every address here
  std::uint32_t mask = 0;
  bool loopback = false;
};

// Every IPv4 address of every interface that is up.
std::vector<Ipv4Interface> ListIpv4Interfaces();
// The interfaces a multicast goes out of, by index: every one but the loopback, or the loopback where there
// is nothing else (a namespace of loopback cameras).
std::vector<unsigned> MulticastInterfaces();

// A non-blocking UDP socket with broadcast allowed, bound to port on every address (0: any free port).
// shared lets several sockets take the same port, so that each of them gets every broadcast. -1 on failure.
int OpenUdpSocket(std::uint16_t port, bool shared);
// The port a socket is bound to.
std::uint16_t BoundPort(int fd);

// Sends to port on every segment: the limited broadcast out of each interface, which reaches a camera in
// any subnet, and the loopback's own broadcast address. True when at least one send went out.
bool SendToEveryInterface(int fd, ByteView datagram, std::uint16_t port);

struct Peer {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  unsigned interfaceIndex = 0;    // where it came in
  std::uint32_t localAddress = 0; // the datagram's destination
};

// Sends to one peer. broadcast: to the limited broadcast out of the peer's interface instead of to its
// address, for a peer outside every subnet of the sender. source, when not 0, is the sender's address.
bool SendToPeer(int fd, ByteView datagram, const Peer &peer, bool broadcast, std::uint32_t source);

// Sends to address:port out of interfaceIndex (0: as routed) from source (0: the system's choice); for a
// multicast group, the interface is the one it goes out of.
bool SendDatagram(int fd, ByteView datagram, std::uint32_t address, std::uint16_t port,
                  unsigned interfaceIndex, std::uint32_t source);

// One datagram, if one is waiting. Returns its size, or -1 when none is.
long ReceiveDatagram(int fd, std::uint8_t *buffer, std::size_t size, Peer &from);

// "192.168.1.64" ⇄ host byte order; nullopt for anything but four dotted decimals.
std::string AddressText(std::uint32_t address);
std::optional<std::uint32_t> ParseAddress(std::string_view text);

} // namespace sdk::sadp
