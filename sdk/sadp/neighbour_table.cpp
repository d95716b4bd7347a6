#include "sdk/sadp/neighbour_table.h"

#include <arpa/inet.h>
#include <libmnl/libmnl.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace sdk::sadp {
namespace {

struct Search {
  std::uint32_t address; // network byte order, as the kernel sends it
  unsigned interfaceIndex;
  std::optional<sdk::protocol::MacAddress> mac;
};

struct Attributes {
  const nlattr *destination = nullptr;
  const nlattr *link = nullptr;
};

int OnAttribute(const nlattr *attribute, void *data) {
  auto &found = *static_cast<Attributes *>(data);
  const auto type = mnl_attr_get_type(attribute);
  if (type == NDA_DST && mnl_attr_get_payload_len(attribute) == sizeof(std::uint32_t))
    found.destination = attribute;
  else if (type == NDA_LLADDR && mnl_attr_get_payload_len(attribute) == sizeof(sdk::protocol::MacAddress))
    found.link = attribute;
  return MNL_CB_OK;
}

int OnNeighbour(const nlmsghdr *header, void *data) {
  auto &search = *static_cast<Search *>(data);
  if (header->nlmsg_type != RTM_NEWNEIGH)
    return MNL_CB_OK;
  const auto *entry = static_cast<const ndmsg *>(mnl_nlmsg_get_payload(header));
  if (entry->ndm_family != AF_INET ||
      (search.interfaceIndex != 0 && static_cast<unsigned>(entry->ndm_ifindex) != search.interfaceIndex))
    return MNL_CB_OK;
  // A failed or unfinished resolution holds no MAC, or one that no longer answers.
  if (entry->ndm_state == NUD_NONE || (entry->ndm_state & (NUD_INCOMPLETE | NUD_FAILED | NUD_NOARP)))
    return MNL_CB_OK;
  Attributes found;
  mnl_attr_parse(header, sizeof(ndmsg), &OnAttribute, &found);
  const nlattr *destination = found.destination, *link = found.link;
  if (!destination || !link || mnl_attr_get_u32(destination) != search.address)
    return MNL_CB_OK;
  sdk::protocol::MacAddress mac{};
  const auto *bytes = static_cast<const std::uint8_t *>(mnl_attr_get_payload(link));
  std::copy_n(bytes, mac.size(), mac.begin());
  search.mac = mac;
  return MNL_CB_OK;
}

} // namespace

std::optional<sdk::protocol::MacAddress> NeighbourMac(std::uint32_t address, unsigned interfaceIndex) {
  std::unique_ptr<mnl_socket, decltype(&mnl_socket_close)> socket(mnl_socket_open(NETLINK_ROUTE),
                                                                  mnl_socket_close);
  if (!socket || mnl_socket_bind(socket.get(), 0, MNL_SOCKET_AUTOPID) < 0)
    return std::nullopt;
  std::vector<char> buffer(MNL_SOCKET_BUFFER_SIZE);
  auto *header = mnl_nlmsg_put_header(buffer.data());
  header->nlmsg_type = RTM_GETNEIGH;
  header->nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  const auto sequence = static_cast<unsigned>(std::time(nullptr));
  header->nlmsg_seq = sequence;
  auto *request = static_cast<ndmsg *>(mnl_nlmsg_put_extra_header(header, sizeof(ndmsg)));
  request->ndm_family = AF_INET;
  if (mnl_socket_sendto(socket.get(), header, header->nlmsg_len) < 0)
    return std::nullopt;

  Search search{htonl(address), interfaceIndex, std::nullopt};
  const auto portId = mnl_socket_get_portid(socket.get());
  // The dump comes in several datagrams; the last one ends it.
  for (;;) {
    const auto received = mnl_socket_recvfrom(socket.get(), buffer.data(), buffer.size());
    if (received <= 0)
      return std::nullopt;
    const int result = mnl_cb_run(buffer.data(), static_cast<std::size_t>(received), sequence, portId,
                                  &OnNeighbour, &search);
    if (result == MNL_CB_STOP)
      break;
    if (result < 0)
      return std::nullopt;
  }
  return search.mac;
}

} // namespace sdk::sadp
