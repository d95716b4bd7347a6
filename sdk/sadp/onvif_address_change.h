// The address change over ONVIF, its SOAP side: the camera's clock first (GetSystemDateAndTime answers
// anyone), so that a token made with it is fresh on a camera hours off; then, each request with a new
// UsernameToken (and HTTP Digest when the camera asks), the interface whose hardware address is the MAC,
// SetNetworkInterfaces on it, and SystemReboot when the camera says it needs one. HTTPS when the camera
// offers it, its certificate checked against its pin. Whether the camera then answers at its new address
// is the backend's to see.
#pragma once

#include "sdk/onvif/certificate_pins.h"
#include "sdk/onvif/device_messages.h"
#include "sdk/sadp/discovery_wire.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk::sadp {

// The account an address change proves, as our own protocol's account 0.
inline constexpr std::string_view kOnvifAdminUser = "admin";

struct OnvifTarget {
  std::string identity;            // the endpoint reference, under which its certificate is pinned
  std::vector<std::string> xaddrs; // the device service's addresses, as the camera announced them
};

// A camera's answer to operation: kSadpNoError with response its answer element (envelope keeps it), or the
// cause: a 401 or ter:NotAuthorized is a wrong password, ter:InvalidArgVal or InvalidArgs unusable
// settings, anything else that is not the operation's answer a protocol error.
std::int32_t ReadOnvifAnswer(onvif::Operation operation, long httpCode, std::string_view body,
                             std::optional<onvif::Envelope> &envelope, const xmlNode *&response);
// GetNetworkInterfaces' wired interface whose hardware address is mac, else its first wired one; nullopt
// when it has none.
std::optional<onvif::NetworkInterface> InterfaceToChange(const xmlNode *response, const MacAddress &mac);

// The device service's address to use: the first https XAddr at an IPv4 address, else the first http one;
// empty when there is neither.
std::string PreferredXaddr(const std::vector<std::string> &xaddrs);
// The same service at another address (the camera's new one), port and path kept.
std::string XaddrAt(const std::string &xaddr, std::uint32_t address);

// Runs the change up to the camera's acknowledgement. kSadpNoError when it took the change (and rebooted
// if it needed to), else the cause. A camera on DHCP asked for DHCP keeps its lease, so no answer from
// another address can show the change: then the change is read back where the camera is, and
// verifiedInPlace says it was (a read-back that shows otherwise is kSadpNotApplied).
std::int32_t SendOnvifAddressChange(const OnvifTarget &target, const MacAddress &mac,
                                    const std::string &password, const AddressSettings &settings,
                                    onvif::CertificatePins &pins, std::chrono::milliseconds timeout,
                                    bool &verifiedInPlace);
// Whether the camera's interface with mac now takes its address from DHCP, as its device service says.
bool OnvifDhcpOn(const OnvifTarget &target, const MacAddress &mac, const std::string &password,
                 onvif::CertificatePins &pins, std::chrono::milliseconds timeout);
// SetNetworkDefaultGateway at xaddr, once the camera answers there; kSadpNoError or the cause.
std::int32_t SendOnvifGateway(const OnvifTarget &target, const std::string &xaddr,
                              const std::string &password, const std::string &gateway,
                              onvif::CertificatePins &pins, std::chrono::milliseconds timeout);

} // namespace sdk::sadp
