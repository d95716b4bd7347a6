// WS-Discovery (April 2005) as ONVIF profiles it, for both sides: the camera answers Probes and announces
// itself with Hello and Bye; a client sends Probes and reads ProbeMatches, Hello and Bye. Written strictly
// on the envelope builder, read liberally (children by local name, a missing AppSequence or MetadataVersion
// taken as 0), parsed with the envelope's guards and bounds of its own on every list.
#pragma once

#include "sdk/onvif/soap_envelope.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk::onvif {

// A target waits a random time up to this before it answers a multicast Probe, so that many cameras
// don't answer at once.
inline constexpr std::chrono::milliseconds kAppMaxDelay{500};
// The largest WS-Discovery datagram either side reads: a UDP datagram holds at most 64 KiB, and a Probe or
// a ProbeMatches of a real camera fits in a few.
inline constexpr std::size_t kMaxDiscoveryMessageSize = 32 * 1024;
// The most entries a message may carry in one list; a message with more is refused whole.
inline constexpr std::size_t kMaxListEntries = 64;
// The most ProbeMatch elements one ProbeMatches may carry.
inline constexpr std::size_t kMaxProbeMatches = 16;

inline constexpr std::string_view kProbeAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
inline constexpr std::string_view kProbeMatchesAction =
    "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches";
inline constexpr std::string_view kHelloAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Hello";
inline constexpr std::string_view kByeAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Bye";
// The scope matching rules: the default one, which ONVIF requires, and plain string equality.
inline constexpr std::string_view kMatchByRfc3986 = "http://schemas.xmlsoap.org/ws/2005/04/discovery/rfc3986";
inline constexpr std::string_view kMatchByStrcmp0 = "http://schemas.xmlsoap.org/ws/2005/04/discovery/strcmp0";

// The types an ONVIF camera announces: the device service's port type and the video transmitter.
QualifiedName DeviceType();
QualifiedName NetworkVideoTransmitterType();

// Orders one target's messages: a new InstanceId each time it starts, MessageNumber counting up within it.
struct AppSequence {
  std::uint32_t instanceId = 0;
  std::string sequenceId; // optional; empty when absent
  std::uint32_t messageNumber = 0;
  bool operator==(const AppSequence &) const = default;
};

// A target service as Hello, ProbeMatch and Bye describe it.
struct TargetService {
  std::string endpointReference; // "urn:uuid:…", the same whatever the address
  std::vector<QualifiedName> types;
  std::vector<std::string> scopes;
  std::vector<std::string> xaddrs; // where the device service answers
  std::uint32_t metadataVersion = 0;
  bool operator==(const TargetService &) const = default;
};

struct Probe {
  std::string messageId;
  std::vector<QualifiedName> types; // none: any type
  std::vector<std::string> scopes;  // none: any scope
  std::string matchBy;              // empty: the rfc3986 rule
  bool operator==(const Probe &) const = default;
};

struct ProbeMatches {
  std::string messageId;
  std::string relatesTo; // the Probe's MessageID
  AppSequence sequence;
  std::vector<TargetService> matches;
  bool operator==(const ProbeMatches &) const = default;
};

struct Hello {
  std::string messageId;
  AppSequence sequence;
  TargetService service;
  bool operator==(const Hello &) const = default;
};

// A Bye needs only the endpoint reference; the rest of service is written when given.
struct Bye {
  std::string messageId;
  AppSequence sequence;
  TargetService service;
  bool operator==(const Bye &) const = default;
};

std::string WriteProbe(const Probe &probe);
// Sent to the Probe's sender, so addressed to WS-Addressing's anonymous role.
std::string WriteProbeMatches(const ProbeMatches &matches);
std::string WriteHello(const Hello &hello);
std::string WriteBye(const Bye &bye);

using DiscoveryMessage = std::variant<Probe, ProbeMatches, Hello, Bye>;
// The message in a datagram, or nullopt with a reason: not a bounded, well-formed SOAP 1.2 envelope, no
// WS-Discovery message in its body, a required part missing (a MessageID, an endpoint reference), a type
// whose prefix is neither declared nor one of the usual ones (dn:, tds:), or a list over its bound.
std::optional<DiscoveryMessage> ParseDiscoveryMessage(std::string_view bytes, std::string &error);

// Whether service matches probe: every probed type among the service's, and every probed scope matching
// one of the service's by the probe's rule. nullopt for a rule this code doesn't know, which matches
// nothing.
std::optional<bool> Matches(const Probe &probe, const TargetService &service);
// Whether probed matches scope by rule (kMatchByRfc3986 or kMatchByStrcmp0; empty means rfc3986); nullopt
// for another rule. rfc3986: the same scheme and authority (case-insensitive) and probed's path segments
// a prefix of scope's.
std::optional<bool> ScopeMatches(std::string_view probed, std::string_view scope, std::string_view rule);

// ONVIF's scope onvif://www.onvif.org/category/value, value percent-encoded so that it stays one path
// segment.
std::string OnvifScope(std::string_view category, std::string_view value);
// The decoded value of the first scope onvif://www.onvif.org/category/value among scopes (category
// matched without regard to case), or nullopt.
std::optional<std::string> OnvifScopeValue(const std::vector<std::string> &scopes, std::string_view category);

// Where a device service answers, from one XAddr "http(s)://host[:port]/…": the port that the scheme
// implies when none is written. Nullopt for another scheme or a port that is not 1 to 65535.
struct XAddr {
  bool https = false;
  std::string host;
  std::uint16_t port = 0;
};
std::optional<XAddr> ParseXAddr(std::string_view xaddr);

// A fresh "urn:uuid:" with a random version 4 UUID, for a MessageID; empty when the random generator fails.
std::string NewUuidUrn();
// A Probe for network video transmitters with a fresh MessageID; nullopt when the random generator fails.
std::optional<Probe> NewTransmitterProbe();

} // namespace sdk::onvif
