/*
 * Works out the simulated cameras' next IPv4 settings and moves the matching addresses on the real
 * interfaces through rtnetlink. ChangedAddress decides the settings without storing them: a DHCP
 * request goes through AddressPool::Lease and ApplyLease, a fixed one through AcceptsFixedSettings
 * and a check for duplicates. FollowInterfaceAddress takes the settings before and after a change
 * and brings the interfaces in line, adding before removing. Addresses pass between these
 * functions as host-order integers and turn to network order only when ChangeAddress fills the
 * netlink message.
 */
#include "camsim/discovery_address.h"

#include "camsim/camera_records.h"

#include "sdk/sadp/discovery_net.h"

#include <arpa/inet.h>
#include <libmnl/libmnl.h>
#include <linux/if_addr.h>
#include <linux/rtnetlink.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

namespace camsim {
namespace {

using sdk::sadp::ListIpv4Interfaces;
using sdk::sadp::ParseAddress;

int PrefixLength(std::uint32_t mask) {
  return std::popcount(mask);
}

// Sends one add or delete request and waits for the kernel's acknowledgement, so true means the
// change has taken effect. On failure error holds the errno text; on success it is left alone.
bool ChangeAddress(int type, std::uint32_t address, int prefix, unsigned interfaceIndex, std::string &error) {
  std::unique_ptr<mnl_socket, decltype(&mnl_socket_close)> socket(mnl_socket_open(NETLINK_ROUTE),
                                                                  mnl_socket_close);
  if (!socket || mnl_socket_bind(socket.get(), 0, MNL_SOCKET_AUTOPID) < 0) {
    error = std::string("netlink: ") + std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(MNL_SOCKET_BUFFER_SIZE);
  auto *header = mnl_nlmsg_put_header(buffer.data());
  header->nlmsg_type = static_cast<std::uint16_t>(type);
  // The ACK flag makes the kernel reply on success too; without it the receive below would wait
  // for a message that never comes. CREATE with REPLACE lets an add succeed when the address
  // already exists, for instance after a race with another program.
  header->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | (type == RTM_NEWADDR ? NLM_F_CREATE | NLM_F_REPLACE : 0);
  const auto sequence = static_cast<unsigned>(std::time(nullptr));
  header->nlmsg_seq = sequence;
  auto *message = static_cast<ifaddrmsg *>(mnl_nlmsg_put_extra_header(header, sizeof(ifaddrmsg)));
  message->ifa_family = AF_INET;
  message->ifa_prefixlen = static_cast<unsigned char>(prefix);
  message->ifa_index = interfaceIndex;
  // IFA_ADDRESS would name the far end on a point-to-point link; giving both attributes the same
  // value means there is no separate peer.
  mnl_attr_put_u32(header, IFA_LOCAL, htonl(address));
  mnl_attr_put_u32(header, IFA_ADDRESS, htonl(address));
  if (mnl_socket_sendto(socket.get(), header, header->nlmsg_len) < 0) {
    error = std::string("netlink: ") + std::strerror(errno);
    return false;
  }
  const auto received = mnl_socket_recvfrom(socket.get(), buffer.data(), buffer.size());
  // A refusal by the kernel, such as EPERM, arrives as an ordinary message; mnl_cb_run turns it
  // into a negative result with errno set. It also checks the sequence and port against the
  // request.
  if (received < 0 || mnl_cb_run(buffer.data(), received, sequence, mnl_socket_get_portid(socket.get()),
                                 nullptr, nullptr) < 0) {
    error = std::string("netlink: ") + std::strerror(errno);
    return false;
  }
  return true;
}

} // namespace

std::string AddressPool::Configured() {
  const char *pool = std::getenv("LAUNARA_CAMSIM_DHCP_POOL");
  return pool ? pool : std::string(kDefault);
}

std::optional<AddressPool> AddressPool::Parse(std::string_view text) {
  const auto dash = text.find('-');
  const auto slash = text.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return std::nullopt;
  const auto comma = text.find(',', slash);
  const auto first = ParseAddress(text.substr(0, dash));
  const auto last = ParseAddress(text.substr(dash + 1, slash - dash - 1));
  const auto prefixText =
      text.substr(slash + 1, comma == std::string_view::npos ? text.npos : comma - slash - 1);
  int prefix = 0;
  for (char c : prefixText) {
    // At most two digits pass, so the sum below cannot overflow; the range check after the loop
    // refuses 0 and 33 to 99.
    if (c < '0' || c > '9' || prefixText.size() > 2)
      return std::nullopt;
    prefix = prefix * 10 + (c - '0');
  }
  if (!first || !last || *first > *last || prefixText.empty() || prefix < 1 || prefix > 32)
    return std::nullopt;
  AddressPool pool;
  pool.first_ = *first;
  pool.last_ = *last;
  // For prefix 24 the shift leaves 0xff and the complement is 0xffffff00. Prefix 32 is a case of
  // its own because shifting a 32-bit value by 32 is undefined.
  pool.mask_ = prefix == 32 ? 0xffffffffu : ~(0xffffffffu >> prefix);
  if (comma != std::string_view::npos) {
    const auto gateway = ParseAddress(text.substr(comma + 1));
    if (!gateway)
      return std::nullopt;
    pool.gateway_ = *gateway;
  }
  // Every address of the pool lies in one subnet.
  if ((pool.first_ & pool.mask_) != (pool.last_ & pool.mask_))
    return std::nullopt;
  return pool;
}

void AddressPool::ApplyLease(std::uint32_t lease, Ipv4Settings &settings) const {
  settings.address = sdk::sadp::AddressText(lease);
  settings.mask = sdk::sadp::AddressText(mask_);
  // A gateway of 0 means the pool was given none, and becomes empty text.
  settings.gateway = gateway_ ? sdk::sadp::AddressText(gateway_) : "";
  settings.dhcp = true;
}

// The old lease wins unless another camera has since taken that address as a fixed one. The scan
// also skips addresses leased to other cameras that now use fixed settings, so they can come back
// to them.
std::optional<std::uint32_t> AddressPool::Lease(const MacAddress &mac,
                                                const std::vector<std::uint32_t> &inUse) {
  auto isFree = [&](std::uint32_t address) {
    return std::find(inUse.begin(), inUse.end(), address) == inUse.end();
  };
  if (auto lease = leases_.find(mac); lease != leases_.end() && isFree(lease->second))
    return lease->second;
  for (std::uint64_t address = first_; address <= last_; ++address) {
    const auto candidate = static_cast<std::uint32_t>(address);
    bool leased = false;
    for (const auto &[owner, leasedAddress] : leases_)
      leased |= owner != mac && leasedAddress == candidate;
    if (!leased && isFree(candidate))
      return leases_[mac] = candidate;
  }
  return std::nullopt;
}

bool InOwnNetworkNamespace() {
  struct stat own {
  }, host{};
  if (stat("/proc/thread-self/ns/net", &own) != 0)
    return false;
  // Who cannot look at the first process's namespace cannot change the host's addresses either.
  if (stat("/proc/1/ns/net", &host) != 0)
    return true;
  return own.st_ino != host.st_ino || own.st_dev != host.st_dev;
}

bool AddInterfaceAddress(std::uint32_t address, std::uint32_t mask, std::uint32_t near, std::string &error) {
  const auto interfaces = ListIpv4Interfaces();
  const sdk::sadp::Ipv4Interface *chosen = nullptr;
  for (const auto &interface : interfaces) {
    if (interface.address == address)
      return true;
    if (interface.address == near)
      chosen = &interface;
  }
  for (const auto &interface : interfaces)
    if (!chosen && (interface.address & interface.mask) == (near & interface.mask))
      chosen = &interface;
  for (const auto &interface : interfaces)
    if (!chosen && interface.loopback)
      chosen = &interface;
  if (!chosen) {
    error = "no interface to carry the address";
    return false;
  }
  // The new address joins the old one's subnet as a secondary address; when the old one goes, the new one
  // must take its place rather than go with it.
  if (!chosen->loopback)
    std::ofstream("/proc/sys/net/ipv4/conf/" + chosen->name + "/promote_secondaries") << "1\n";
  // On a loopback a prefix would make the whole subnet local; one address is what the camera owns.
  const int prefix = chosen->loopback ? 32 : PrefixLength(mask);
  return ChangeAddress(RTM_NEWADDR, address, prefix, chosen->index, error);
}

bool RemoveInterfaceAddress(std::uint32_t address, std::string &error) {
  for (const auto &interface : ListIpv4Interfaces())
    // A loopback's own subnet address (127.0.0.1/8) is the system's, never a camera's to take away.
    if (interface.address == address && !(interface.loopback && interface.mask != 0xffffffffu))
      return ChangeAddress(RTM_DELADDR, address, PrefixLength(interface.mask), interface.index, error);
  return true;
}

std::optional<Ipv4Settings> ChangedAddress(const std::vector<Camera> &cameras, std::size_t index, bool dhcp,
                                           const std::string &address, const std::string &mask,
                                           const std::string &gateway, AddressPool &pool,
                                           std::uint32_t requester) {
  const auto &camera = cameras.at(index);
  std::vector<std::uint32_t> inUse;
  // The camera's own address is left out, so it may ask for the one it already has.
  for (std::size_t other = 0; other < cameras.size(); ++other)
    if (other != index)
      inUse.push_back(sdk::sadp::ParseAddress(cameras[other].ipv4.address).value_or(0));

  Ipv4Settings next = camera.ipv4;
  if (dhcp) {
    const auto lease = pool.Lease(camera.mac, inUse);
    if (!lease)
      return std::nullopt;
    pool.ApplyLease(*lease, next);
    return next;
  }
  const auto fixed = sdk::sadp::ParseAddress(address);
  // Duplicates are compared as numbers, not as text.
  if (!fixed || !AcceptsFixedSettings(camera.ipv4, address, mask, gateway, requester) ||
      std::find(inUse.begin(), inUse.end(), *fixed) != inUse.end())
    return std::nullopt;
  next.address = address;
  next.mask = mask;
  next.gateway = gateway;
  next.dhcp = false;
  return next;
}

void FollowInterfaceAddress(const CameraStore &store, std::size_t index, const Camera &before,
                            const Camera &after) {
  // A change of mask or gateway alone leaves the interface as it is.
  if (before.ipv4.address == after.ipv4.address)
    return;
  std::string error;
  const auto oldAddress = sdk::sadp::ParseAddress(before.ipv4.address).value_or(0);
  bool shared = false;
  for (std::size_t other = 0; other < store.Count(); ++other)
    shared |= other != index && store.Get(other).ipv4.address == before.ipv4.address;
  // The add must come first: it finds the right interface through the old address. If it fails,
  // the short circuit skips the removal and the old address stays.
  if (!AddInterfaceAddress(sdk::sadp::ParseAddress(after.ipv4.address).value_or(0),
                           sdk::sadp::ParseAddress(after.ipv4.mask).value_or(0), oldAddress, error) ||
      (!shared && oldAddress != 0 && !RemoveInterfaceAddress(oldAddress, error)))
    std::fprintf(stderr, "launara-camsim: camera %zu: moving its interface address: %s\n", index + 1,
                 error.c_str());
}

} // namespace camsim
