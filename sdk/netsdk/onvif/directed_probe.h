// Whether an address and port belong to an ONVIF camera: a WS-Discovery Probe sent to that one address,
// which a camera answers at once; and where a known camera went. Its answer also names the camera's identity
// (the endpoint reference, under which its certificate is pinned) and where its device service answers over
// HTTP and HTTPS.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sdk::netsdk::onvif {

struct OnvifCamera {
  std::string identity; // the endpoint reference
  std::string httpUrl;  // the device service over HTTP at the probed address; empty when not offered
  std::string httpsUrl; // the same over HTTPS; empty when not offered
};

// The camera at address whose device service answers on port (over HTTP or HTTPS), or nullopt when nothing
// answered within bound, or the answer names another address or port. A host with nothing on the
// discovery port answers at once with a refusal, so only a listener that keeps quiet costs the bound.
std::optional<OnvifCamera> ProbeCamera(const std::string &address, std::uint16_t port,
                                       std::chrono::milliseconds bound);

// Where the camera identity is now, for one whose DHCP server may have given it another address: a Probe
// to the WS-Discovery group out of every interface, and the first answer in that camera's name whose device
// service on port lies at the answer's own sender. Nullopt when none came within bound.
std::optional<std::string> LocateCamera(const std::string &identity, std::uint16_t port,
                                        std::chrono::milliseconds bound);

// The camera's service addresses in a ProbeMatches datagram that answers the Probe messageId: only an
// XAddr at address counts, and one of them must be on port. Nullopt for anything else.
std::optional<OnvifCamera> ReadProbeAnswer(std::string_view datagram, const std::string &messageId,
                                           const std::string &address, std::uint16_t port);

} // namespace sdk::netsdk::onvif
