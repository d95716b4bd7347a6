// The discovery library's WS-Discovery backend against the simulator's ONVIF cameras, in a network
// namespace that the test makes: its Probe finds every ONVIF camera and not the native one beside them,
// described as the device record needs them, and a ProbeMatches to no Probe of its own counts for nothing.
#include "sdk/sadp/ws_discovery_backend.h"

#include "sdk/sadp/discovery_net.h"
#include "tests/integration/onvif_lan.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::chrono_literals;
namespace onvif = sdk::onvif;
using Clock = std::chrono::steady_clock;
using sdk::sadp::CameraDescription;
using sdk::sadp::DeviceEventKind;

constexpr auto kAnswerDelay = 100ms;

class Recorded final : public sdk::sadp::DiscoveryEvents {
public:
  void Report(const CameraDescription &camera, DeviceEventKind kind) override {
    events.push_back({camera, kind});
  }
  bool Stopping() const override { return false; }
  std::vector<std::pair<CameraDescription, DeviceEventKind>> events;
};

class WsDiscoveryNetns : public OnvifLanTest {
protected:
  void StartCameras() {
    camsim::SimulatorOptions options;
    options.onvifDiscovery.answerDelay = kAnswerDelay;
    OnvifLanTest::StartCameras(options);
  }
  // Runs the backend's inquiry as the receive thread would, until want events came or the time is up.
  void Inquire(sdk::sadp::WsDiscovery &backend, Recorded &recorded, std::size_t want) {
    backend.StartInquiry(Clock::now(), recorded);
    const auto until = Clock::now() + kAnswerDelay + 1s;
    while (Clock::now() < until && recorded.events.size() < want) {
      if (auto due = backend.NextDue(); due && *due <= Clock::now())
        backend.Due(Clock::now(), recorded);
      pollfd p{backend.Descriptors().front(), POLLIN, 0};
      if (poll(&p, 1, 20) > 0)
        backend.Readable(p.fd, recorded);
    }
  }
};

TEST_F(WsDiscoveryNetns, EveryInquiryFindsTheOnvifCamerasOnce) {
  ns_->Within([&] {
    StartCameras();
    sdk::sadp::WsDiscovery backend;
    ASSERT_TRUE(backend.Open());
    Recorded recorded;
    Inquire(backend, recorded, 2);
    std::map<std::string, CameraDescription> found;
    for (const auto &[camera, kind] : recorded.events) {
      EXPECT_EQ(kind, sdk::sadp::kDeviceAppeared);
      found[camera.identity] = camera;
    }
    ASSERT_EQ(found.size(), 2u);
    for (std::size_t i : {1u, 2u}) {
      const auto &camera = store_->Get(i);
      ASSERT_TRUE(found.count(camera.onvif.endpointReference)) << i;
      const auto &described = found[camera.onvif.endpointReference];
      EXPECT_EQ(sdk::sadp::AddressText(described.address), camera.ipv4.address);
      EXPECT_EQ(described.mac, camera.mac);
      EXPECT_EQ(described.loginPort, 443); // it offers both: HTTPS
      EXPECT_EQ(described.httpPort, 80);
      EXPECT_EQ(described.label, camera.label);
      EXPECT_EQ(described.mask, 0u);
    }
    // The repeats and the next inquiry's answers tell nothing new.
    recorded.events.clear();
    Inquire(backend, recorded, 1);
    EXPECT_TRUE(recorded.events.empty());

    // A ProbeMatches that answers no Probe of the backend's is not a camera.
    onvif::ProbeMatches forged;
    forged.messageId = onvif::NewUuidUrn();
    forged.relatesTo = onvif::NewUuidUrn();
    forged.matches.push_back(
        {"urn:uuid:00000000-0000-4000-8000-000000000001", {}, {}, {"http://192.168.1.9/"}, 0});
    const auto text = onvif::WriteProbeMatches(forged);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{
        AF_INET, htons(sdk::sadp::BoundPort(backend.Descriptors().front())), {htonl(INADDR_LOOPBACK)}, {}};
    ASSERT_GT(sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to), 0);
    close(fd);
    pollfd p{backend.Descriptors().front(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 1000), 1);
    backend.Readable(p.fd, recorded);
    EXPECT_TRUE(recorded.events.empty());
  });
}

} // namespace
