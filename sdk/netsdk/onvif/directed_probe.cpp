#include "sdk/netsdk/onvif/directed_probe.h"

#include "sdk/onvif/ws_discovery.h"
#include "sdk/sadp/discovery_net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <variant>
#include <vector>

namespace sdk::netsdk::onvif {
namespace {

namespace wsd = sdk::onvif;

constexpr std::uint16_t kDiscoveryPort = 3702;
// A datagram can be lost: the Probe goes again once, with the same MessageID (a camera answers it once).
constexpr std::chrono::milliseconds kRepeatAfter{100};

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0)
      ::close(fd);
  }
};

std::string ServiceUrl(const wsd::XAddr &service) {
  return std::string(service.https ? "https://" : "http://") + service.host + ":" +
         std::to_string(service.port) + "/onvif/device_service";
}

} // namespace

std::optional<OnvifCamera> ReadProbeAnswer(std::string_view datagram, const std::string &messageId,
                                           const std::string &address, std::uint16_t port) {
  std::string error;
  auto message = wsd::ParseDiscoveryMessage(datagram, error);
  const auto *matches = message ? std::get_if<wsd::ProbeMatches>(&*message) : nullptr;
  if (!matches || matches->relatesTo != messageId)
    return std::nullopt;
  for (const auto &target : matches->matches) {
    OnvifCamera camera{target.endpointReference, {}, {}};
    bool onPort = false;
    for (const auto &xaddr : target.xaddrs) {
      auto service = wsd::ParseXAddr(xaddr);
      // Only the probed address: a camera's answer never sends the login elsewhere.
      if (!service || service->host != address)
        continue;
      onPort |= service->port == port;
      auto &url = service->https ? camera.httpsUrl : camera.httpUrl;
      if (url.empty())
        url = ServiceUrl(*service);
    }
    if (onPort && !camera.identity.empty())
      return camera;
  }
  return std::nullopt;
}

std::optional<std::string> LocateCamera(const std::string &identity, std::uint16_t port,
                                        std::chrono::milliseconds bound) {
  Socket socket{sdk::sadp::OpenUdpSocket(0, false)};
  if (socket.fd < 0)
    return std::nullopt;
  const auto probe = wsd::NewTransmitterProbe();
  if (!probe)
    return std::nullopt;
  const std::string text = wsd::WriteProbe(*probe);
  const sdk::sadp::ByteView bytes(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
  const auto group = sdk::sadp::ParseAddress(wsd::kDiscoveryMulticastAddress).value_or(0);
  for (unsigned interfaceIndex : sdk::sadp::MulticastInterfaces())
    sdk::sadp::SendDatagram(socket.fd, bytes, group, kDiscoveryPort, interfaceIndex, 0);

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + bound;
  std::vector<std::uint8_t> buffer(wsd::kMaxDiscoveryMessageSize);
  for (;;) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (wait <= 0)
      return std::nullopt;
    pollfd waiting{socket.fd, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(wait)) <= 0)
      continue;
    sdk::sadp::Peer from;
    for (long size;
         (size = sdk::sadp::ReceiveDatagram(socket.fd, buffer.data(), buffer.size(), from)) >= 0;) {
      const std::string sender = sdk::sadp::AddressText(from.address);
      const auto camera =
          ReadProbeAnswer({reinterpret_cast<const char *>(buffer.data()), static_cast<std::size_t>(size)},
                          probe->messageId, sender, port);
      if (camera && camera->identity == identity)
        return sender;
    }
  }
}

std::optional<OnvifCamera> ProbeCamera(const std::string &address, std::uint16_t port,
                                       std::chrono::milliseconds bound) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kDiscoveryPort);
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
    return std::nullopt;
  Socket socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
  // Connected: only the probed address's datagrams arrive, and a refusal (nothing listens) comes back.
  if (socket.fd < 0 || ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0)
    return std::nullopt;
  const auto probe = wsd::NewTransmitterProbe();
  if (!probe)
    return std::nullopt;
  const std::string bytes = wsd::WriteProbe(*probe);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto deadline = start + bound;
  bool repeated = false;
  if (::send(socket.fd, bytes.data(), bytes.size(), 0) < 0)
    return std::nullopt;
  std::string buffer(wsd::kMaxDiscoveryMessageSize + 1, '\0');
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline)
      return std::nullopt;
    auto wakeAt = deadline;
    if (!repeated)
      wakeAt = std::min(deadline, start + kRepeatAfter);
    pollfd waiting{socket.fd, POLLIN, 0};
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count();
    const int ready = ::poll(&waiting, 1, static_cast<int>(wait));
    if (ready < 0 && errno != EINTR)
      return std::nullopt;
    if (ready == 0) {
      if (!repeated && Clock::now() < deadline) {
        repeated = true;
        if (::send(socket.fd, bytes.data(), bytes.size(), 0) < 0)
          return std::nullopt;
      }
      continue;
    }
    if (ready < 0)
      continue;
    const ssize_t size = ::recv(socket.fd, buffer.data(), buffer.size(), 0);
    if (size < 0)
      return std::nullopt; // refused: nothing listens there
    if (static_cast<std::size_t>(size) > wsd::kMaxDiscoveryMessageSize)
      continue;
    if (auto camera =
            ReadProbeAnswer({buffer.data(), static_cast<std::size_t>(size)}, probe->messageId, address, port))
      return camera;
  }
}

} // namespace sdk::netsdk::onvif
