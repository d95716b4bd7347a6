#include "sdk/sadp/ws_discovery_backend.h"

#include "sdk/layout/device_record.h"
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
// Cameras held back for their MAC at once; a flood of forged Hellos beyond it is reported as it comes.
constexpr std::size_t kMaxPending = 64;
// The unicast Probes of an address change whose answers still count.
constexpr std::size_t kDirectedProbesRemembered = 16;

std::uint32_t Group() {
  return ParseAddress(onvif::kDiscoveryMulticastAddress).value_or(0);
}

struct ProbeText {
  std::string id;
  std::string text;
};
// A new Probe for network video transmitters; nullopt without random bytes for its MessageID.
std::optional<ProbeText> NewProbe() {
  const auto probe = onvif::NewTransmitterProbe();
  if (!probe)
    return std::nullopt;
  return ProbeText{probe->messageId, onvif::WriteProbe(*probe)};
}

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
  // The login goes over HTTPS whenever the camera offers it, so the record's ports say the channel: the
  // HTTP port equals the login port exactly when the login is unencrypted.
  const auto login = ParseServiceAddress(PreferredXaddr(service.xaddrs));
  if (!login)
    return std::nullopt;
  camera.address = login->address;
  camera.loginPort = login->port;
  for (const auto &xaddr : service.xaddrs)
    if (const auto http = ParseServiceAddress(xaddr); http && !http->https) {
      camera.httpPort = http->port;
      break;
    }
  // A camera that names no MAC of its own has one in the neighbour table once it has sent us unicast.
  camera.mac =
      MacFromScope(service.scopes).value_or(NeighbourMac(sender, interfaceIndex).value_or(MacAddress{}));
  camera.label = Cut(onvif::OnvifScopeValue(service.scopes, "name"), kMaxLabelSize);
  camera.model = Cut(onvif::OnvifScopeValue(service.scopes, "hardware"), kMaxDescriptionTextSize);
  camera.deviceType = sdk::layout::device_record::kOnvifDeviceType;
  camera.networkKnown = false;
  camera.boot = sequence.instanceId;
  camera.revision = sequence.messageNumber;
  return camera;
}

WsDiscovery::WsDiscovery(std::uint16_t port, WsDiscoveryTiming timing, onvif::CertificatePins pins)
    : port_(port), timing_(timing), pins_(std::move(pins)) {}

WsDiscovery::~WsDiscovery() {
  for (int fd : {fd_, groupFd_})
    if (fd >= 0)
      close(fd);
}

bool WsDiscovery::Open() {
  fd_ = OpenUdpSocket(0, false);
  if (fd_ < 0)
    return false;
  // Link-local, as the group is; looped back so that cameras simulated on this host hear it too.
  const int ttl = 1, loop = 1, on = 1;
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  // The announcements' socket is bound to the group's address, not to every address: it shares the port
  // with cameras and other clients on this host, and a Probe sent to one camera's address must still reach
  // that camera rather than us.
  groupFd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (groupFd_ >= 0) {
    setsockopt(groupFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(groupFd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(Group());
    if (bind(groupFd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
      // Without it the backend still finds cameras by its Probes.
      close(groupFd_);
      groupFd_ = -1;
    }
  }
  JoinGroup();
  return true;
}

void WsDiscovery::JoinGroup() {
  if (groupFd_ < 0)
    return;
  // Every interface that has an IPv4 address now; joining one twice is refused and harmless.
  for (const auto &interface : ListIpv4Interfaces()) {
    ip_mreqn request{};
    request.imr_multiaddr.s_addr = htonl(Group());
    request.imr_ifindex = static_cast<int>(interface.index);
    setsockopt(groupFd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
  }
}

void WsDiscovery::StartInquiry(Clock::time_point now, DiscoveryEvents &events) {
  // An interface may have come since the last inquiry.
  JoinGroup();
  for (const auto &camera : table_.StartInquiry()) {
    {
      std::lock_guard lock(mutex_);
      seen_.erase(camera.identity);
    }
    events.Report(camera, kDeviceGone);
  }
  const auto probe = NewProbe();
  if (!probe)
    return; // no random bytes: this inquiry goes without a Probe
  probe_ = probe->text;
  probeIds_.push_back(probe->id);
  if (probeIds_.size() > kProbesRemembered)
    probeIds_.pop_front();
  repeats_.Start(now);
}

std::optional<DiscoveryBackend::Clock::time_point> WsDiscovery::NextDue() const {
  auto due = repeats_.Next();
  for (const auto &[id, pending] : pending_)
    if (!due || pending.until < *due)
      due = pending.until;
  return due;
}

void WsDiscovery::Due(Clock::time_point now, DiscoveryEvents &events) {
  for (auto count = repeats_.TakeDue(now); count > 0; --count)
    for (unsigned interfaceIndex : MulticastInterfaces())
      SendDatagram(fd_, TextBytes(probe_), Group(), port_, interfaceIndex, 0);
  // A camera that didn't answer its unicast Probe is reported with what the neighbour table has now.
  for (auto item = pending_.begin(); item != pending_.end();) {
    if (item->second.until > now) {
      ++item;
      continue;
    }
    const auto pending = std::move(item->second);
    item = pending_.erase(item);
    Sighted(pending.service, pending.sequence, pending.from, pending.hello, true, events);
  }
}

void WsDiscovery::Sighted(const onvif::TargetService &service, const onvif::AppSequence &sequence,
                          const Peer &from, bool hello, bool exchanged, DiscoveryEvents &events) {
  const auto camera = DescribeTarget(service, sequence, from.address, from.interfaceIndex);
  if (!camera)
    return;
  if (camera->mac == MacAddress{} && !exchanged && pending_.size() < kMaxPending) {
    // A repeat while the camera is held back adds nothing: its answer is on its way.
    if (std::any_of(pending_.begin(), pending_.end(), [&](const auto &held) {
          return held.second.service.endpointReference == service.endpointReference;
        }))
      return;
    // A multicast leaves no neighbour entry: a unicast Probe to the sender makes the kernel resolve it.
    const auto probe = NewProbe();
    if (probe && SendDatagram(fd_, TextBytes(probe->text), from.address, port_, 0, 0)) {
      pending_[probe->id] = {service, sequence, from, hello, Clock::now() + timing_.macExchange};
      return;
    }
  }
  const auto kind = table_.Observe(*camera);
  {
    std::lock_guard lock(mutex_);
    auto entry = seen_.find(camera->identity);
    if (entry != seen_.end() || seen_.size() < kMaxKnownCameras) {
      auto &seen = seen_[camera->identity];
      // A late copy of an older description takes nothing back.
      if (seen.sighting == 0 || camera->boot != seen.camera.boot ||
          camera->revision >= seen.camera.revision) {
        seen.camera = *camera;
        seen.xaddrs = service.xaddrs;
        seen.interfaceIndex = from.interfaceIndex;
        seen.hello = hello;
        seen.sighting = ++sightings_;
      }
    }
  }
  sighted_.notify_all();
  if (kind)
    events.Report(*camera, *kind);
}

void WsDiscovery::Handle(std::string_view datagram, const Peer &from, bool group, DiscoveryEvents &events) {
  std::string error;
  const auto message = onvif::ParseDiscoveryMessage(datagram, error);
  if (!message)
    return;
  if (group) {
    if (const auto *hello = std::get_if<onvif::Hello>(&*message)) {
      Sighted(hello->service, hello->sequence, from, true, false, events);
    } else if (const auto *bye = std::get_if<onvif::Bye>(&*message)) {
      std::optional<CameraDescription> gone;
      {
        std::lock_guard lock(mutex_);
        auto entry = seen_.find(bye->service.endpointReference);
        if (entry == seen_.end())
          return;
        gone = table_.Forget(entry->first, entry->second.camera.mac);
        seen_.erase(entry);
      }
      if (gone)
        events.Report(*gone, kDeviceGone);
    }
    return;
  }
  const auto *matches = std::get_if<onvif::ProbeMatches>(&*message);
  if (!matches)
    return;
  // Only answers to our own recent Probes: anyone can send a ProbeMatches.
  bool ours = std::find(probeIds_.begin(), probeIds_.end(), matches->relatesTo) != probeIds_.end();
  if (!ours) {
    std::lock_guard lock(mutex_);
    ours = std::find(directedIds_.begin(), directedIds_.end(), matches->relatesTo) != directedIds_.end();
  }
  if (auto pending = pending_.find(matches->relatesTo); pending != pending_.end()) {
    // The answer to the unicast Probe of a camera held back: its sender is resolved now.
    const auto held = std::move(pending->second);
    pending_.erase(pending);
    for (const auto &service : matches->matches)
      if (service.endpointReference == held.service.endpointReference)
        return Sighted(service, matches->sequence, from, false, true, events);
    return Sighted(held.service, held.sequence, held.from, held.hello, true, events);
  }
  if (!ours)
    return;
  for (const auto &service : matches->matches)
    Sighted(service, matches->sequence, from, false, false, events);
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
             from, fd == groupFd_, events);
    } catch (...) {
    }
  }
}

bool WsDiscovery::KnowsMac(const MacAddress &mac) const {
  std::lock_guard lock(mutex_);
  return std::any_of(seen_.begin(), seen_.end(),
                     [&](const auto &entry) { return entry.second.camera.mac == mac; });
}

bool WsDiscovery::AwaitAt(const std::string &identity, std::uint32_t address, std::uint32_t from,
                          std::uint64_t after, Clock::time_point deadline) {
  auto answered = [&] {
    const auto entry = seen_.find(identity);
    if (entry == seen_.end() || entry->second.sighting <= after)
      return false;
    const auto &camera = entry->second.camera;
    return address != 0 ? camera.address == address : entry->second.hello || camera.address != from;
  };
  std::unique_lock lock(mutex_);
  while (!answered()) {
    const auto now = Clock::now();
    if (now >= deadline)
      return false;
    if (address != 0) {
      // Its Hello may be lost: a Probe sent to the new address is answered by the camera there alone.
      if (const auto probe = NewProbe()) {
        directedIds_.push_back(probe->id);
        if (directedIds_.size() > kDirectedProbesRemembered)
          directedIds_.erase(directedIds_.begin());
        SendDatagram(fd_, TextBytes(probe->text), address, port_, 0, 0);
      }
    }
    sighted_.wait_until(lock, std::min(deadline, now + timing_.probeInterval));
  }
  return true;
}

std::int32_t WsDiscovery::ChangeAddress(const MacAddress &mac, const std::string &password,
                                        const AddressSettings &settings) {
  Seen seen;
  {
    std::lock_guard lock(mutex_);
    const Seen *found = nullptr;
    for (const auto &[identity, entry] : seen_)
      if (entry.camera.mac == mac && (!found || entry.sighting > found->sighting))
        found = &entry;
    if (!found)
      return kSadpNoSuchCamera;
    seen = *found;
  }
  // ONVIF goes over unicast and routes: a camera, or its new address, outside every subnet of this
  // computer's is out of its reach, and its password would go to a router.
  const auto interfaces = ListIpv4Interfaces();
  auto reachable = [&](std::uint32_t address) {
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const Ipv4Interface &interface) {
      return !interface.loopback && interface.mask != 0 &&
             (address & interface.mask) == (interface.address & interface.mask);
    });
  };
  const auto newAddress = settings.dhcp ? std::optional<std::uint32_t>(0) : ParseAddress(settings.address);
  if (!newAddress)
    return kSadpInvalidSettings;
  if (!reachable(seen.camera.address) || (*newAddress != 0 && !reachable(*newAddress)))
    return kSadpOnvifUnreachable;

  const OnvifTarget target{seen.camera.identity, seen.xaddrs};
  bool verifiedInPlace = false;
  if (const auto code =
          SendOnvifAddressChange(target, mac, password, settings, pins_, timing_.request, verifiedInPlace);
      code != kSadpNoError)
    return code;
  if (verifiedInPlace)
    return kSadpNoError;
  // Acknowledged is not applied: done only once the camera answers where it now should be.
  const auto deadline = Clock::now() + timing_.settle;
  for (auto after = seen.sighting;;) {
    if (!AwaitAt(seen.camera.identity, *newAddress, seen.camera.address, after, deadline))
      return kSadpNotApplied;
    if (!settings.dhcp)
      break;
    // A Hello may have left the camera before it took the change: its own settings tell.
    OnvifTarget now{seen.camera.identity, {}};
    {
      std::lock_guard lock(mutex_);
      if (const auto entry = seen_.find(seen.camera.identity); entry != seen_.end()) {
        now.xaddrs = entry->second.xaddrs;
        after = entry->second.sighting;
      }
    }
    if (OnvifDhcpOn(now, mac, password, pins_, timing_.request))
      return kSadpNoError;
  }
  if (settings.gateway.empty())
    return kSadpNoError;
  return SendOnvifGateway(target, XaddrAt(PreferredXaddr(seen.xaddrs), *newAddress), password,
                          settings.gateway, pins_, timing_.request);
}

} // namespace sdk::sadp
