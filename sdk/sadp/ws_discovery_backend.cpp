#include "sdk/sadp/ws_discovery_backend.h"

#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/neighbour_table.h"
#include "sdk/sadp/sadp_errors.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace sdk::sadp {
namespace {

// Answers to the inquiry before this one still count: a camera waits up to its delay before it answers.
constexpr std::size_t kProbesRemembered = 2;
constexpr int kReadBurst = 256;
constexpr std::string_view kDeviceType = "ONVIF";

ByteView TextBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

std::optional<MacAddress> MacFromScope(const std::vector<std::string> &scopes) {
  auto text = onvif::OnvifScopeValue(scopes, "MacAddress");
  if (!text)
    return std::nullopt;
  // Cameras write it with dashes or colons, in either case.
  std::replace(text->begin(), text->end(), ':', '-');
  return ParseMac(*text);
}

std::string Cut(std::optional<std::string> text, std::size_t size) {
  return text ? text->substr(0, size) : std::string();
}

} // namespace

std::optional<ServiceAddress> ParseServiceAddress(std::string_view xaddr) {
  const auto service = onvif::ParseXAddr(xaddr);
  const auto address = service ? ParseAddress(service->host) : std::nullopt;
  if (!address)
    return std::nullopt;
  return ServiceAddress{*address, service->port, service->https};
}

std::optional<CameraDescription> DescribeTarget(const onvif::TargetService &service,
                                                const onvif::AppSequence &sequence, std::uint32_t sender,
                                                unsigned interfaceIndex) {
  if (service.endpointReference.empty() || service.endpointReference.size() > kMaxIdentitySize)
    return std::nullopt;
  CameraDescription camera;
  camera.identity = service.endpointReference;
  bool found = false;
  for (const auto &xaddr : service.xaddrs) {
    const auto address = ParseServiceAddress(xaddr);
    if (!address)
      continue;
    if (!found) {
      camera.address = address->address;
      camera.loginPort = address->port;
      found = true;
    }
    if (!address->https && camera.httpPort == 0)
      camera.httpPort = address->port;
  }
  if (!found)
    return std::nullopt;
  // A camera that names no MAC of its own has one in the neighbour table once it has sent us unicast.
  camera.mac =
      MacFromScope(service.scopes).value_or(NeighbourMac(sender, interfaceIndex).value_or(MacAddress{}));
  camera.label = Cut(onvif::OnvifScopeValue(service.scopes, "name"), kMaxLabelSize);
  camera.model = Cut(onvif::OnvifScopeValue(service.scopes, "hardware"), kMaxDescriptionTextSize);
  camera.deviceType = kDeviceType;
  camera.boot = sequence.instanceId;
  camera.revision = sequence.messageNumber;
  return camera;
}

WsDiscovery::~WsDiscovery() {
  if (fd_ >= 0)
    close(fd_);
}

bool WsDiscovery::Open() {
  fd_ = OpenUdpSocket(0, false);
  if (fd_ < 0)
    return false;
  // Link-local, as the group is; looped back so that cameras simulated on this host hear it too.
  const int ttl = 1, loop = 1;
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  return true;
}

void WsDiscovery::StartInquiry(Clock::time_point now, DiscoveryEvents &events) {
  for (const auto &camera : table_.StartInquiry())
    events.Report(camera, kDeviceGone);
  onvif::Probe probe;
  probe.messageId = onvif::NewUuidUrn();
  if (probe.messageId.empty())
    return; // no random bytes: this inquiry goes without a Probe
  probe.types = {onvif::NetworkVideoTransmitterType()};
  probe_ = onvif::WriteProbe(probe);
  probeIds_.push_back(probe.messageId);
  if (probeIds_.size() > kProbesRemembered)
    probeIds_.pop_front();
  repeats_.Start(now);
}

std::optional<DiscoveryBackend::Clock::time_point> WsDiscovery::NextDue() const {
  return repeats_.Next();
}

void WsDiscovery::Due(Clock::time_point now) {
  const auto group = ParseAddress(onvif::kDiscoveryMulticastAddress).value_or(0);
  for (auto count = repeats_.TakeDue(now); count > 0; --count)
    for (unsigned interfaceIndex : MulticastInterfaces())
      SendDatagram(fd_, TextBytes(probe_), group, port_, interfaceIndex, 0);
}

void WsDiscovery::Handle(std::string_view datagram, const Peer &from, DiscoveryEvents &events) {
  std::string error;
  const auto message = onvif::ParseDiscoveryMessage(datagram, error);
  const auto *matches = message ? std::get_if<onvif::ProbeMatches>(&*message) : nullptr;
  // Only answers to our own recent Probes: anyone can send a ProbeMatches.
  if (!matches || std::find(probeIds_.begin(), probeIds_.end(), matches->relatesTo) == probeIds_.end())
    return;
  for (const auto &service : matches->matches) {
    const auto camera = DescribeTarget(service, matches->sequence, from.address, from.interfaceIndex);
    if (!camera)
      continue;
    if (const auto kind = table_.Observe(*camera))
      events.Report(*camera, *kind);
  }
}

void WsDiscovery::Readable(int fd, DiscoveryEvents &events) {
  std::vector<std::uint8_t> buffer(onvif::kMaxDiscoveryMessageSize);
  for (int i = 0; i < kReadBurst && !events.Stopping(); ++i) {
    Peer from;
    const long size = ReceiveDatagram(fd, buffer.data(), buffer.size(), from);
    if (size < 0)
      return;
    // A message that cannot be handled (memory ran out) is lost alone; nothing leaves the thread.
    try {
      Handle(std::string_view(reinterpret_cast<const char *>(buffer.data()), static_cast<std::size_t>(size)),
             from, events);
    } catch (...) {
    }
  }
}

std::int32_t WsDiscovery::ChangeAddress(const MacAddress &, const std::string &, const AddressSettings &) {
  return kSadpNoSuchCamera;
}

} // namespace sdk::sadp
