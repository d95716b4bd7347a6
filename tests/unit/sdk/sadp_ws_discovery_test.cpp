/*
 * Checks how a WS-Discovery answer becomes a camera description: first the parsing of a single
 * service address, then the choice of address, ports, names and MAC from a whole answer. Only
 * numeric IPv4 addresses over http or https count, and an answer without one yields no camera at
 * all.
 */
#include "sdk/sadp/ws_discovery_backend.h"

#include <gtest/gtest.h>

namespace {

using namespace sdk::sadp;
namespace onvif = sdk::onvif;

TEST(WsDiscoveryBackend, TheDeviceServicesAddressAndPortComeFromItsXAddr) {
  // A missing port becomes 80 for http and 443 for https. Host names, IPv6 hosts and other schemes
  // are refused, and so is a port of 0, one above 65535 or one with trailing characters.
  const struct {
    const char *xaddr;
    bool parsed;
    const char *address;
    std::uint16_t port;
    bool https;
  } cases[] = {
      {"http://192.0.2.64/onvif/device_service", true, "192.0.2.64", 80, false},
      {"https://192.0.2.64/onvif/device_service", true, "192.0.2.64", 443, true},
      {"http://192.0.2.64:8080/onvif/device_service", true, "192.0.2.64", 8080, false},
      {"http://192.0.2.64:8080", true, "192.0.2.64", 8080, false},
      {"http://camera.local/onvif/device_service", false, "", 0, false},
      {"http://[2001:db8::1]/onvif/device_service", false, "", 0, false},
      {"http://192.0.2.64:0/", false, "", 0, false},
      {"http://192.0.2.64:65536/", false, "", 0, false},
      {"http://192.0.2.64:80x/", false, "", 0, false},
      {"ftp://192.0.2.64/", false, "", 0, false},
  };
  for (const auto &c : cases) {
    const auto service = ParseServiceAddress(c.xaddr);
    ASSERT_EQ(service.has_value(), c.parsed) << c.xaddr;
    // A refused address has no fields to compare, and reading them through an empty optional would
    // be undefined.
    if (!service)
      continue;
    EXPECT_EQ(AddressText(service->address), c.address) << c.xaddr;
    EXPECT_EQ(service->port, c.port) << c.xaddr;
    EXPECT_EQ(service->https, c.https) << c.xaddr;
  }
}

// The endpoint reference is fixed and becomes the camera's identity; the tests vary only addresses
// and scopes.
onvif::TargetService Service(std::vector<std::string> xaddrs, std::vector<std::string> scopes) {
  onvif::TargetService service;
  service.endpointReference = "urn:uuid:6b1f3a2e-0c4d-4e5f-8a9b-0123456789ab";
  service.xaddrs = std::move(xaddrs);
  service.scopes = std::move(scopes);
  return service;
}

TEST(WsDiscoveryBackend, AProbeMatchDescribesTheCamera) {
  // The IPv6 address comes first and is passed over. The https address then supplies login port
  // 8443 and the plain one HTTP port 80, both on the same host.
  const auto service =
      Service({"http://[2001:db8::1]/onvif/device_service", "https://192.0.2.64:8443/onvif/device_service",
               "http://192.0.2.64/onvif/device_service"},
              {onvif::OnvifScope("name", "Front door"), onvif::OnvifScope("hardware", "LQ-5810A"),
               onvif::OnvifScope("MacAddress", "02:4b:00:00:00:64")});
  // The 7 and the 3 reappear below as boot and revision.
  const auto camera = DescribeTarget(service, {7, "", 3}, 0, 0);
  ASSERT_TRUE(camera);
  CameraDescription expected;
  expected.identity = service.endpointReference;
  // Written with dashes and capitals here, and with colons and small letters in the scope: both
  // forms must parse to the same six bytes.
  expected.mac = *ParseMac("02-4B-00-00-00-64");
  expected.address = *ParseAddress("192.0.2.64");
  expected.loginPort = 8443; // HTTPS, which the camera offers
  expected.httpPort = 80;
  expected.label = "Front door";
  expected.model = "LQ-5810A";
  expected.deviceType = "ONVIF";
  expected.boot = 7;
  expected.revision = 3;
  expected.networkKnown = false; // mask and gateway are left empty, not 0.0.0.0
  EXPECT_EQ(*camera, expected);
}

// The ports say the channel: the login port is the HTTPS one whenever there is one, whatever the order,
// and the HTTP port the plain one or 0.
TEST(WsDiscoveryBackend, TheLoginPortIsHttpsWheneverTheCameraOffersIt) {
  // The last row has an https address with a host name, which can't be parsed and so doesn't count
  // as an offer of HTTPS: the login port falls back to 80. In the first row there is no plain
  // address, hence HTTP port 0.
  const struct {
    std::vector<std::string> xaddrs;
    std::uint16_t loginPort, httpPort;
  } cases[] = {
      {{"https://192.0.2.64/onvif/device_service"}, 443, 0},
      {{"http://192.0.2.64:8080/onvif/device_service"}, 8080, 8080},
      {{"http://192.0.2.64/onvif/device_service", "https://192.0.2.64:8443/onvif/device_service"}, 8443, 80},
      {{"https://camera.local/onvif/device_service", "http://192.0.2.64/onvif/device_service"}, 80, 80},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.xaddrs.front());
    const auto camera = DescribeTarget(Service(c.xaddrs, {}), {}, 0, 0);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->address, *ParseAddress("192.0.2.64"));
    EXPECT_EQ(camera->loginPort, c.loginPort);
    EXPECT_EQ(camera->httpPort, c.httpPort);
  }
}

TEST(WsDiscoveryBackend, WhatCannotBeListedIsLeftOut) {
  // Without a MAC scope and with no neighbour entry for the sender, the MAC stays empty.
  const auto noMac = DescribeTarget(Service({"http://192.0.2.64/onvif/device_service"}, {}), {}, 0, 0);
  ASSERT_TRUE(noMac);
  EXPECT_EQ(noMac->mac, MacAddress{});
  EXPECT_FALSE(DescribeTarget(Service({"http://camera.local/onvif/device_service"}, {}), {}, 0, 0));
  auto tooLong = Service({"http://192.0.2.64/onvif/device_service"}, {});
  // The prefix adds nine characters to an identity already at the limit. The camera is then
  // dropped altogether; its identity is not cut short, which could make two cameras look like one.
  tooLong.endpointReference = "urn:uuid:" + std::string(kMaxIdentitySize, 'a');
  EXPECT_FALSE(DescribeTarget(tooLong, {}, 0, 0));
}

} // namespace
