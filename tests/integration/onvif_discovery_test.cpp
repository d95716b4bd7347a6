// The ONVIF cameras' WS-Discovery in-process, in a network namespace that the test makes: Hello at the
// start and after an address change, the Probes that get answers and those that don't, a Probe sent to
// one camera, and Bye at the end.
#include "camsim/onvif/discovery.h"
#include "tests/integration/onvif_lan.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <set>

using namespace camsim;
using namespace std::chrono_literals;
namespace onvif = sdk::onvif;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kAnswerDelay = 100ms;
// How long a test waits for answers that should come, and listens for any that shouldn't.
constexpr auto kListen = kAnswerDelay + 200ms;

struct Received {
  onvif::DiscoveryMessage message;
  std::string from;
};

// A listener on the discovery port, in the group; or, with port 0, a client's socket at source.
int OpenSocket(std::uint16_t port, const char *source = "192.168.1.2") {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (port == 0)
    inet_pton(AF_INET, source, &local.sin_addr);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local), 0);
  ip_mreq group{};
  inet_pton(AF_INET, "239.255.255.250", &group.imr_multiaddr);
  inet_pton(AF_INET, "192.168.1.2", &group.imr_interface);
  if (port != 0)
    setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group);
  setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &group.imr_interface, sizeof group.imr_interface);
  return fd;
}

// Every WS-Discovery message that reaches fd within wait, or until done says it has enough.
std::vector<Received> Collect(int fd, Clock::duration wait,
                              const std::function<bool(const std::vector<Received> &)> &done = {}) {
  std::vector<Received> received;
  const auto until = Clock::now() + wait;
  char buffer[onvif::kMaxDiscoveryMessageSize];
  while (Clock::now() < until && !(done && done(received))) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (poll(&p, 1, static_cast<int>(std::max<long>(left, 1))) <= 0)
      continue;
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const auto length = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &size);
    std::string error;
    if (length <= 0)
      continue;
    auto message = onvif::ParseDiscoveryMessage(std::string_view(buffer, length), error);
    EXPECT_TRUE(message) << error;
    if (!message)
      continue;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    received.push_back({*message, text});
  }
  return received;
}

template <typename T> std::vector<T> Only(const std::vector<Received> &received) {
  std::vector<T> messages;
  for (const auto &r : received)
    if (const auto *m = std::get_if<T>(&r.message))
      messages.push_back(*m);
  return messages;
}

void Send(int fd, const std::string &text, const char *address) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(onvif::kDiscoveryPort);
  inet_pton(AF_INET, address, &to.sin_addr);
  ASSERT_EQ(sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to),
            static_cast<ssize_t>(text.size()));
}

class OnvifDiscoveryNetns : public OnvifLanTest {
protected:
  void StartCameras() {
    SimulatorOptions options;
    options.onvifDiscovery.answerDelay = kAnswerDelay;
    options.onvifDiscovery.probesPerSource = 8;
    OnvifLanTest::StartCameras(options);
  }
};

std::set<std::string> Endpoints(const std::vector<onvif::ProbeMatches> &answers, const std::string &probeId) {
  std::set<std::string> endpoints;
  for (const auto &answer : answers) {
    EXPECT_EQ(answer.relatesTo, probeId);
    for (const auto &match : answer.matches)
      endpoints.insert(match.endpointReference);
  }
  return endpoints;
}

TEST_F(OnvifDiscoveryNetns, HelloProbesAndBye) {
  ns_->Within([&] {
    const int listener = OpenSocket(onvif::kDiscoveryPort);
    StartCameras();
    const auto hellos =
        Only<onvif::Hello>(Collect(listener, 3s, [](const auto &r) { return r.size() >= 2; }));
    ASSERT_EQ(hellos.size(), 2u);
    std::map<std::string, onvif::TargetService> greeted;
    for (const auto &hello : hellos)
      greeted[hello.service.endpointReference] = hello.service;
    ASSERT_TRUE(greeted.count(Endpoint(1)) && greeted.count(Endpoint(2)));
    EXPECT_EQ(greeted[Endpoint(1)].xaddrs,
              (std::vector<std::string>{"http://192.168.1.64/onvif/device_service",
                                        "https://192.168.1.64/onvif/device_service"}));

    const int prober = OpenSocket(0);
    const auto nvt = onvif::NetworkVideoTransmitterType();
    const std::set<std::string> both = {Endpoint(1), Endpoint(2)};
    struct Case {
      const char *what;
      std::vector<onvif::QualifiedName> types;
      std::vector<std::string> scopes;
      std::set<std::string> answering;
    };
    const std::vector<Case> cases = {
        {"the transmitter", {nvt}, {}, both},
        {"the device service", {onvif::DeviceType()}, {}, both},
        {"any type", {}, {}, both},
        {"a display", {{std::string(onvif::kNetwork.uri), "NetworkVideoDisplay"}}, {}, {}},
        {"one camera's name", {nvt}, {"onvif://www.onvif.org/name/LQ-5810A%203"}, {Endpoint(2)}},
        {"a location nobody has", {}, {"onvif://www.onvif.org/location/country/china"}, {}},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(c.what);
      const onvif::Probe probe{onvif::NewUuidUrn(), c.types, c.scopes, {}};
      Send(prober, onvif::WriteProbe(probe), "239.255.255.250");
      const auto received = Collect(prober, kListen);
      EXPECT_EQ(Endpoints(Only<onvif::ProbeMatches>(received), probe.messageId), c.answering);
      // Each from the camera's own address.
      for (const auto &r : received)
        EXPECT_TRUE(r.from == "192.168.1.64" || r.from == "192.168.1.65") << r.from;
    }

    // A client's repeat of one Probe is answered once.
    const onvif::Probe probe{onvif::NewUuidUrn(), {nvt}, {}, {}};
    Send(prober, onvif::WriteProbe(probe), "239.255.255.250");
    Send(prober, onvif::WriteProbe(probe), "239.255.255.250");
    EXPECT_EQ(Only<onvif::ProbeMatches>(Collect(prober, kListen)).size(), 2u);

    // An address change: the camera says Hello again, at its new address, with newer metadata; and with
    // the port its device service took in place of the setting's.
    simulator_->Discovery()->SetServicePorts(2, 8080, 0);
    ASSERT_EQ(store_->Update(2,
                             [](Camera &camera) {
                               camera.ipv4.address = "192.168.1.70";
                               return 0u;
                             }),
              0u);
    // The listener has heard the Probes above too.
    const auto again = Only<onvif::Hello>(
        Collect(listener, 3s, [](const auto &r) { return !Only<onvif::Hello>(r).empty(); }));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].service.endpointReference, Endpoint(2));
    EXPECT_EQ(again[0].service.xaddrs.front(), "http://192.168.1.70:8080/onvif/device_service");
    EXPECT_GT(again[0].service.metadataVersion, greeted[Endpoint(2)].metadataVersion);
    EXPECT_GT(again[0].sequence.messageNumber, hellos[0].sequence.messageNumber);

    // A Probe sent to one camera's address is that camera's alone. The listener goes first: it shares the
    // port, and the system would hand a unicast datagram to one socket of the two.
    close(listener);
    const onvif::Probe direct{onvif::NewUuidUrn(), {}, {}, {}};
    Send(prober, onvif::WriteProbe(direct), "192.168.1.70");
    EXPECT_EQ(Endpoints(Only<onvif::ProbeMatches>(Collect(prober, kListen)), direct.messageId),
              std::set<std::string>{Endpoint(2)});

    close(prober);

    // A flood from one sender gets its budget's answers and no more, and a second sender still its own.
    const int flooder = OpenSocket(0, "192.168.1.3");
    const int other = OpenSocket(0, "192.168.1.4");
    for (int i = 0; i < 20; ++i)
      Send(flooder, onvif::WriteProbe({onvif::NewUuidUrn(), {nvt}, {}, {}}), "239.255.255.250");
    const onvif::Probe fromOther{onvif::NewUuidUrn(), {nvt}, {}, {}};
    Send(other, onvif::WriteProbe(fromOther), "239.255.255.250");
    EXPECT_EQ(Only<onvif::ProbeMatches>(Collect(flooder, kListen)).size(), 8u * 2);
    EXPECT_EQ(Endpoints(Only<onvif::ProbeMatches>(Collect(other, kListen)), fromOther.messageId), both);
    close(other);
    close(flooder);

    const int byes = OpenSocket(onvif::kDiscoveryPort);
    simulator_->Stop();
    std::set<std::string> gone;
    for (const auto &bye : Only<onvif::Bye>(Collect(byes, 1s, [](const auto &r) { return r.size() >= 2; })))
      gone.insert(bye.service.endpointReference);
    EXPECT_EQ(gone, both);
    close(byes);
  });
}

} // namespace
