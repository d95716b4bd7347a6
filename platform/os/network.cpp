#include "platform/os/network.h"

#include "platform/os/replaceable.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

namespace {

std::string Dotted(const sockaddr *address) {
  char text[INET_ADDRSTRLEN] = {};
  const auto *ipv4 = reinterpret_cast<const sockaddr_in *>(address);
  return inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) ? text : "";
}

class SystemNetwork : public Network {
public:
  std::vector<LocalAddress> LocalIpv4Addresses() override {
    std::vector<LocalAddress> addresses;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
      return addresses;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask || !(i->ifa_flags & IFF_UP) ||
          (i->ifa_flags & IFF_LOOPBACK))
        continue;
      addresses.push_back({Dotted(i->ifa_addr), Dotted(i->ifa_netmask)});
    }
    freeifaddrs(list);
    return addresses;
  }
};

} // namespace

Network &CurrentNetwork() {
  return Replaceable<Network, SystemNetwork>::Current();
}

void InstallNetwork(Network *network) {
  Replaceable<Network, SystemNetwork>::Install(network);
}

} // namespace platform
