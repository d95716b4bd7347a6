#include "camsim/onvif/discovery.h"

#include "sdk/protocol/mac_text.h"
#include "sdk/sadp/discovery_net.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

namespace camsim {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace onvif = sdk::onvif;

namespace {

constexpr std::string_view kHardware = "LQ-5810A";
// The camera has no setting for where it hangs; its scope says so rather than leave the category out.
constexpr std::string_view kLocation = "unknown";
constexpr std::string_view kDevicePath = "/onvif/device_service";
constexpr int kReadBurst = 256;
// Answers waiting for their delay: every camera's for many Probes at once, and no more.
constexpr std::size_t kMaxWaitingAnswers = 16 * 1024;
// A client repeats a multicast Probe with the same MessageID; each is answered once.
constexpr std::size_t kSeenProbes = 256;
constexpr auto kSeenFor = 10s;

std::uint32_t Group() {
  return sdk::sadp::ParseAddress(onvif::kDiscoveryMulticastAddress).value_or(0);
}

std::string ServiceAddress(std::string_view scheme, const std::string &address, std::uint16_t port,
                           std::uint16_t usualPort) {
  std::string text = std::string(scheme) + "://" + address;
  if (port != usualPort)
    text += ":" + std::to_string(port);
  return text + std::string(kDevicePath);
}

sdk::protocol::ByteView Bytes(const std::string &text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

} // namespace

onvif::TargetService DescribeOnvifCamera(const Camera &camera, std::uint32_t metadataVersion) {
  onvif::TargetService service;
  service.endpointReference = camera.onvif.endpointReference;
  service.types = {onvif::DeviceType(), onvif::NetworkVideoTransmitterType()};
  service.scopes = {onvif::OnvifScope("name", camera.label), onvif::OnvifScope("hardware", kHardware),
                    onvif::OnvifScope("location", kLocation),
                    onvif::OnvifScope("MacAddress", sdk::protocol::FormatMac(camera.mac))};
  if (camera.onvif.http)
    service.xaddrs.push_back(ServiceAddress("http", camera.ipv4.address, camera.onvif.httpPort, 80));
  if (camera.onvif.https)
    service.xaddrs.push_back(ServiceAddress("https", camera.ipv4.address, camera.onvif.httpsPort, 443));
  service.metadataVersion = metadataVersion;
  return service;
}

OnvifDiscovery::OnvifDiscovery(CameraStore &store, OnvifDiscoveryOptions options)
    : store_(store), options_(options), presence_(store.Count()),
      budget_(options.probesPerSource, options.sources) {}

OnvifDiscovery::~OnvifDiscovery() {
  Stop();
}

bool OnvifDiscovery::Start(std::string &error) {
  // Shared, so that a client on the same host may listen for Hello and Bye on the port too.
  fd_ = sdk::sadp::OpenUdpSocket(options_.port, true);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_ < 0 || wakeFd_ < 0) {
    error =
        "WS-Discovery: cannot open UDP port " + std::to_string(options_.port) + ": " + std::strerror(errno);
    Stop();
    return false;
  }
  // Link-local, as WS-Discovery's multicast is; looped back so that clients on this host hear it too.
  const int ttl = 1;
  const int loop = 1;
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  JoinGroup();
  // A new instance each run, so that clients order this run's messages after the last one's.
  instanceId_ = static_cast<std::uint32_t>(std::time(nullptr));
  for (auto &presence : presence_)
    presence.metadataVersion = instanceId_;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void OnvifDiscovery::Stop() {
  if (thread_.joinable()) {
    for (std::size_t index = 0; index < presence_.size(); ++index)
      Bye(index);
    stopping_ = true;
    Wake();
    thread_.join();
  }
  // A late Hello from another thread finds the port closed.
  std::lock_guard lock(mutex_);
  for (int *fd : {&fd_, &wakeFd_})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}

void OnvifDiscovery::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void OnvifDiscovery::JoinGroup() {
  // Every interface that has an IPv4 address now; joining one twice is refused and harmless.
  for (const auto &interface : sdk::sadp::ListIpv4Interfaces()) {
    ip_mreqn request{};
    request.imr_multiaddr.s_addr = htonl(Group());
    request.imr_ifindex = static_cast<int>(interface.index);
    setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
  }
}

void OnvifDiscovery::Hello(std::size_t index) {
  {
    std::lock_guard lock(mutex_);
    if (index >= presence_.size() || fd_ < 0)
      return;
    auto &presence = presence_[index];
    // A new address is new metadata.
    if (presence.announced)
      ++presence.metadataVersion;
    presence.announced = true;
    hellos_.emplace_back(Clock::now(), index);
    Wake();
  }
}

void OnvifDiscovery::Bye(std::size_t index) {
  {
    std::lock_guard lock(mutex_);
    if (index >= presence_.size() || !presence_[index].announced)
      return;
    presence_[index].announced = false;
  }
  Announce(index, false);
}

void OnvifDiscovery::SetServicePorts(std::size_t index, std::uint16_t http, std::uint16_t https) {
  std::lock_guard lock(mutex_);
  if (index < presence_.size()) {
    presence_[index].httpPort = http;
    presence_[index].httpsPort = https;
  }
}

onvif::TargetService OnvifDiscovery::Describe(std::size_t index, const Camera &camera) {
  std::lock_guard lock(mutex_);
  const auto &presence = presence_[index];
  Camera described = camera;
  if (presence.httpPort != 0)
    described.onvif.httpPort = presence.httpPort;
  if (presence.httpsPort != 0)
    described.onvif.httpsPort = presence.httpsPort;
  return DescribeOnvifCamera(described, presence.metadataVersion);
}

onvif::AppSequence OnvifDiscovery::NextSequence(std::size_t index) {
  std::lock_guard lock(mutex_);
  return {instanceId_, "", ++presence_[index].messageNumber};
}

void OnvifDiscovery::Announce(std::size_t index, bool hello) {
  const Camera camera = store_.Get(index);
  if (camera.ipv4.address.empty())
    return;
  const auto sequence = NextSequence(index);
  std::string message;
  if (hello) {
    message = onvif::WriteHello({onvif::NewUuidUrn(), sequence, Describe(index, camera)});
  } else {
    onvif::Bye bye{onvif::NewUuidUrn(), sequence, {}};
    bye.service.endpointReference = camera.onvif.endpointReference;
    message = onvif::WriteBye(bye);
  }
  for (const unsigned interfaceIndex : sdk::sadp::MulticastInterfaces())
    SendFrom(camera, message, Group(), options_.port, interfaceIndex);
}

void OnvifDiscovery::SendFrom(const Camera &camera, const std::string &message, std::uint32_t address,
                              std::uint16_t port, unsigned interfaceIndex) {
  // From the camera's own address where it is on this host, else from whatever the system picks.
  const auto source = sdk::sadp::ParseAddress(camera.ipv4.address).value_or(0);
  if (source == 0 || !sdk::sadp::SendDatagram(fd_, Bytes(message), address, port, interfaceIndex, source))
    sdk::sadp::SendDatagram(fd_, Bytes(message), address, port, interfaceIndex, 0);
}

void OnvifDiscovery::Run() {
  std::array<std::uint8_t, onvif::kMaxDiscoveryMessageSize> buffer;
  std::multimap<Clock::time_point, std::size_t> hellos;
  while (!stopping_) {
    auto now = Clock::now();
    auto next = now + 1s;
    if (!answers_.empty())
      next = std::min(next, answers_.begin()->first);
    if (!hellos.empty())
      next = std::min(next, hellos.begin()->first);
    const int timeout = static_cast<int>(
        std::clamp<long>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0, 1000));
    pollfd fds[] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR)
      break;
    if (stopping_)
      break;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] auto read_ = read(wakeFd_, &count, sizeof count);
      std::vector<std::pair<Clock::time_point, std::size_t>> requested;
      {
        std::lock_guard lock(mutex_);
        requested.swap(hellos_);
      }
      // An address may have come with the change: the group is joined on every interface again.
      if (!requested.empty())
        JoinGroup();
      std::uniform_int_distribution<long> spread(0, options_.answerDelay.count());
      for (const auto &[at, index] : requested)
        hellos.emplace(at + std::chrono::milliseconds(spread(random_)), index);
    }
    for (int i = 0; i < kReadBurst && (fds[1].revents & POLLIN); ++i) {
      sdk::sadp::Peer from;
      const long size = sdk::sadp::ReceiveDatagram(fd_, buffer.data(), buffer.size(), from);
      if (size < 0)
        break;
      // One datagram that cannot be served (memory) costs only its own answers.
      try {
        OnDatagram(
            std::string_view(reinterpret_cast<const char *>(buffer.data()), static_cast<std::size_t>(size)),
            from.address, from.port, from.localAddress);
      } catch (const std::exception &error) {
        std::fprintf(stderr, "launara-camsim: WS-Discovery: %s\n", error.what());
      }
    }
    now = Clock::now();
    while (!hellos.empty() && hellos.begin()->first <= now) {
      const std::size_t index = hellos.begin()->second;
      hellos.erase(hellos.begin());
      bool announced;
      {
        std::lock_guard lock(mutex_);
        announced = presence_[index].announced;
      }
      if (announced)
        Announce(index, true);
    }
    while (!answers_.empty() && answers_.begin()->first <= now) {
      const Answer answer = std::move(answers_.begin()->second);
      answers_.erase(answers_.begin());
      SendAnswer(answer);
    }
  }
}

void OnvifDiscovery::OnDatagram(std::string_view datagram, std::uint32_t from, std::uint16_t fromPort,
                                std::uint32_t to) {
  // Nobody to answer: no sender, or a sender address that stands for many hosts.
  if (from == 0 || fromPort == 0 || from >> 28 == 0xe || from == 0xffffffff)
    return;
  std::string error;
  const auto message = onvif::ParseDiscoveryMessage(datagram, error);
  const auto *probe = message ? std::get_if<onvif::Probe>(&*message) : nullptr;
  // Malformed multicast is dropped without a word, so that no fault storm follows; so are other
  // cameras' announcements and answers.
  if (!probe)
    return;
  const auto now = Clock::now();
  while (!seen_.empty() && (now - seen_.front().at > kSeenFor || seen_.size() > kSeenProbes))
    seen_.pop_front();
  if (std::any_of(seen_.begin(), seen_.end(), [&](const Seen &seen) {
        return seen.source == from && seen.messageId == probe->messageId;
      }))
    return;

  const bool multicast = to == Group();
  std::vector<std::size_t> matching;
  const auto cameras = store_.GetAll();
  {
    std::lock_guard lock(mutex_);
    for (std::size_t index = 0; index < cameras.size() && index < presence_.size(); ++index) {
      const auto &camera = cameras[index];
      // A Probe sent to one address is for the camera there alone.
      if (!presence_[index].announced || camera.protocol != Protocol::kOnvif ||
          (!multicast && sdk::sadp::ParseAddress(camera.ipv4.address).value_or(0) != to))
        continue;
      // An unknown matching rule matches nothing; a camera doesn't fault a multicast Probe.
      if (onvif::Matches(*probe, DescribeOnvifCamera(camera, 0)).value_or(false))
        matching.push_back(index);
    }
  }
  // Only Probes that get answers count against their sender.
  if (matching.empty() || !budget_.Take(from, now))
    return;
  seen_.push_back({probe->messageId, from, now});
  std::uniform_int_distribution<long> spread(0, options_.answerDelay.count());
  for (const std::size_t index : matching) {
    if (answers_.size() >= kMaxWaitingAnswers)
      return;
    const auto delay = multicast ? std::chrono::milliseconds(spread(random_)) : 0ms;
    answers_.emplace(now + delay, Answer{index, from, fromPort, probe->messageId});
  }
}

void OnvifDiscovery::SendAnswer(const Answer &answer) {
  const Camera camera = store_.Get(answer.index);
  {
    std::lock_guard lock(mutex_);
    if (!presence_[answer.index].announced)
      return;
  }
  const auto message = onvif::WriteProbeMatches(
      {onvif::NewUuidUrn(), answer.relatesTo, NextSequence(answer.index), {Describe(answer.index, camera)}});
  SendFrom(camera, message, answer.address, answer.port, 0);
}

} // namespace camsim
