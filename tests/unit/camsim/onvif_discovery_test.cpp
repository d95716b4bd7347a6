/*
 * Checks what an ONVIF camera announces about itself and how answers to Probes are rationed. The
 * first test builds one camera, changes its HTTP and HTTPS settings case by case, and reads back
 * the description made from it. The second drives a budget with times passed in by hand, so no
 * test waits on a real clock.
 */
#include "camsim/onvif/discovery.h"
#include "camsim/sender_budget.h"

#include <gtest/gtest.h>

using namespace camsim;
using namespace std::chrono_literals;

namespace {

TEST(OnvifDiscovery, DescribesTheCameraAsItsSettingsSay) {
  Camera camera = MakeCamera(0, "192.168.1.64", 8000, "pw", {});
  camera.protocol = Protocol::kOnvif;
  camera.label = "Front door";
  camera.onvif.endpointReference = "urn:uuid:6c1f0a52-9d3e-4b7a-8f21-3c4d5e6f7a8b";
  struct Case {
    bool http, https;
    std::uint16_t httpPort, httpsPort;
    std::vector<std::string> xaddrs;
  };
  // A port appears in the address only when it is not the scheme's default: 80 gives no suffix,
  // 8080 gives ":8080". HTTP comes before HTTPS, and a scheme that is off adds nothing even though
  // its port is set.
  const std::vector<Case> cases = {
      {true,
       true,
       80,
       443,
       {"http://192.168.1.64/onvif/device_service", "https://192.168.1.64/onvif/device_service"}},
      {true, false, 8080, 443, {"http://192.168.1.64:8080/onvif/device_service"}},
      {false, true, 80, 8443, {"https://192.168.1.64:8443/onvif/device_service"}},
  };
  for (const auto &c : cases) {
    camera.onvif.http = c.http;
    camera.onvif.https = c.https;
    camera.onvif.httpPort = c.httpPort;
    camera.onvif.httpsPort = c.httpsPort;
    const auto service = DescribeOnvifCamera(camera, 7);
    EXPECT_EQ(service.xaddrs, c.xaddrs);
    EXPECT_EQ(service.endpointReference, camera.onvif.endpointReference);
    EXPECT_EQ(service.metadataVersion, 7u);
  }
  const auto service = DescribeOnvifCamera(camera, 1);
  EXPECT_EQ(service.types,
            (std::vector{sdk::onvif::DeviceType(), sdk::onvif::NetworkVideoTransmitterType()}));
  EXPECT_EQ(sdk::onvif::OnvifScopeValue(service.scopes, "name"), "Front door");
  EXPECT_EQ(sdk::onvif::OnvifScopeValue(service.scopes, "hardware"), "LQ-5810A");
  EXPECT_EQ(sdk::onvif::OnvifScopeValue(service.scopes, "location"), "unknown");
  EXPECT_EQ(sdk::onvif::OnvifScopeValue(service.scopes, "MacAddress"), "02-4C-51-00-00-01");
}

TEST(SenderBudget, EachSenderHasABudgetOfItsOwn) {
  // Three answers for each sender, and two different senders, in one second.
  SenderBudget budget(3, 2);
  const std::chrono::steady_clock::time_point start{1h};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(budget.Take(1, start)) << i;
  EXPECT_FALSE(budget.Take(1, start + 10ms)) << "a fourth Probe in the same second";
  EXPECT_TRUE(budget.Take(2, start + 20ms)) << "another sender is still answered";
  // Senders 1 and 2 already fill both places, so sender 3 is refused on its first Probe.
  EXPECT_FALSE(budget.Take(3, start + 30ms)) << "past the senders counted in one second";
  EXPECT_TRUE(budget.Take(1, start + 1s)) << "a new second";
  EXPECT_TRUE(budget.Take(3, start + 1s));
}

} // namespace
