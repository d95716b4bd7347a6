// What the program asks of the computer's network: the IPv4 addresses it has on its interfaces.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One IPv4 address of an interface that is up, as dotted texts.
struct LocalAddress {
  std::string address;
  std::string mask;
};

class Network {
public:
  virtual ~Network() = default;
  // Every IPv4 address of the computer's interfaces that are up, loopback left out, in the system's order.
  virtual std::vector<LocalAddress> LocalIpv4Addresses() = 0;
};

Network &CurrentNetwork();
// Installs network (nullptr: the system's again).
void InstallNetwork(Network *network);

} // namespace platform
