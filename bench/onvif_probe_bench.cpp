// WS-Discovery at scale: N simulated ONVIF cameras (default 200), each a launara-camsim process in a
// network namespace of its own on one bridge, and a client in another namespace on it. Once every camera
// has said Hello, the client sends one multicast Probe per round and times the answers: how many cameras
// answered, and when the last answer came, against the answer window (a camera waits up to
// APP_MAX_DELAY before it answers). Needs root for the namespaces.
// Usage: onvif_probe_bench [cameras] [rounds]   (default 200 cameras, 5 rounds)
#include "bench/simulator_host.h"
#include "sdk/onvif/ws_discovery.h"
#include "tests/support/child_process.h"
#include "tests/support/netns/netns.h"
#include "tests/support/temp_dir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchhosts::SegmentAddress;
using benchhosts::SimulatorHost;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace onvif = sdk::onvif;

// Beyond the cameras' own delay, what the bridge and a busy host may add to the last answer.
constexpr auto kTransitAllowance = 100ms;
constexpr auto kHelloWait = 60s;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

int UdpSocket(std::uint16_t port, const char *interfaceAddress) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const int buffer = 8 * 1024 * 1024;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0)
    throw std::runtime_error("cannot bind the client's socket");
  ip_mreq group{};
  inet_pton(AF_INET, std::string(onvif::kDiscoveryMulticastAddress).c_str(), &group.imr_multiaddr);
  inet_pton(AF_INET, interfaceAddress, &group.imr_interface);
  if (port != 0)
    setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group);
  setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &group.imr_interface, sizeof group.imr_interface);
  return fd;
}

// Reads datagrams until until, passing each parsed message to take; stops early when take says so.
template <typename Take> void Receive(int fd, Clock::time_point until, Take take) {
  std::vector<char> buffer(onvif::kMaxDiscoveryMessageSize);
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (poll(&p, 1, static_cast<int>(std::max<long>(left, 0))) <= 0)
      continue;
    const auto size = recv(fd, buffer.data(), buffer.size(), 0);
    std::string error;
    if (size <= 0)
      continue;
    if (auto message = onvif::ParseDiscoveryMessage(std::string_view(buffer.data(), size), error))
      if (take(*message))
        return;
  }
}

} // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (!netns::Available()) {
    std::fprintf(stderr, "onvif_probe_bench: needs root and ip(8) for network namespaces\n");
    return 2;
  }
  const testsupport::TempDir temp;
  netns::Segment segment("onvifprobelan");
  netns::Namespace client("onvifprobepc");
  if (!segment.Attach(client, "eth0", "192.168.1.2/16") ||
      !client.Ip({"route", "add", "224.0.0.0/4", "dev", "eth0"})) {
    std::fprintf(stderr, "onvif_probe_bench: cannot attach the client\n");
    return 1;
  }
  int status = 0;
  client.Within([&] {
    // Listening before the cameras start, so that every Hello is heard.
    const int hellos = UdpSocket(onvif::kDiscoveryPort, "192.168.1.2");
    const auto started = Clock::now();
    std::vector<std::unique_ptr<SimulatorHost>> cameras;
    for (std::size_t i = 0; i < count; ++i)
      cameras.push_back(std::make_unique<SimulatorHost>(
          segment, "onvifprobe" + std::to_string(i), SegmentAddress(i),
          std::vector<std::string>{"--fresh", "--state",
                                   temp.Path() + "/camera-" + std::to_string(i) + ".json", "--cameras", "1",
                                   "--address", SegmentAddress(i), "--mask", "255.255.0.0", "--protocol",
                                   "onvif", "--generate-password"}));
    std::set<std::string> greeted;
    Receive(hellos, Clock::now() + kHelloWait, [&](const onvif::DiscoveryMessage &message) {
      if (const auto *hello = std::get_if<onvif::Hello>(&message))
        greeted.insert(hello->service.endpointReference);
      return greeted.size() == count;
    });
    std::printf("cameras started and said Hello: %zu/%zu in %.1f s\n", greeted.size(), count,
                Ms(Clock::now() - started) / 1000);

    const int prober = UdpSocket(0, "192.168.1.2");
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(onvif::kDiscoveryPort);
    inet_pton(AF_INET, std::string(onvif::kDiscoveryMulticastAddress).c_str(), &group.sin_addr);
    std::vector<double> lasts;
    std::size_t fewest = count;
    for (int round = 0; round < rounds; ++round) {
      const onvif::Probe probe{onvif::NewUuidUrn(), {onvif::NetworkVideoTransmitterType()}, {}, {}};
      const std::string text = onvif::WriteProbe(probe);
      const auto sent = Clock::now();
      sendto(prober, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&group), sizeof group);
      std::set<std::string> answered;
      auto last = sent;
      Receive(prober, sent + 3s, [&](const onvif::DiscoveryMessage &message) {
        if (const auto *matches = std::get_if<onvif::ProbeMatches>(&message);
            matches && matches->relatesTo == probe.messageId)
          for (const auto &match : matches->matches)
            if (answered.insert(match.endpointReference).second)
              last = Clock::now();
        return answered.size() == count;
      });
      fewest = std::min(fewest, answered.size());
      lasts.push_back(Ms(last - sent));
      // The next round after the cameras' per-sender second, as a client's repeated search would come.
      std::this_thread::sleep_for(1s);
    }
    std::sort(lasts.begin(), lasts.end());
    const double window = Ms(onvif::kAppMaxDelay + kTransitAllowance);
    std::printf("cameras answering one Probe (fewest of %d rounds): %zu/%zu\n", rounds, fewest, count);
    std::printf("whole probe, until the last answer (median of %d): %.0f ms\n", rounds,
                lasts[lasts.size() / 2]);
    std::printf("whole probe, until the last answer (slowest round): %.0f ms\n", lasts.back());
    std::printf("answer window (APP_MAX_DELAY %lld ms + %lld ms transit): %s\n",
                static_cast<long long>(onvif::kAppMaxDelay.count()),
                static_cast<long long>(kTransitAllowance.count()),
                fewest == count && lasts.back() <= window ? "every answer within it" : "MISSED");
    status = fewest == count && lasts.back() <= window ? 0 : 1;
    close(prober);
    close(hellos);
  });
  return status;
}
