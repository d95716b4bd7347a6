// The namespaces of ONVIF's SOAP 1.2 messages and the prefixes we write them with. Readers match by URI
// only: a client's prefixes are its own.
#pragma once

#include <string_view>

namespace sdk::onvif {

struct Namespace {
  std::string_view prefix;
  std::string_view uri;
};

inline constexpr Namespace kSoapEnvelope{"s", "http://www.w3.org/2003/05/soap-envelope"};
// WS-Discovery (April 2005) and the WS-Addressing it is built on (August 2004).
inline constexpr Namespace kDiscovery{"d", "http://schemas.xmlsoap.org/ws/2005/04/discovery"};
inline constexpr Namespace kAddressing{"a", "http://schemas.xmlsoap.org/ws/2004/08/addressing"};
// WS-Addressing 1.0, which the device service's faults refer to.
inline constexpr Namespace kAddressing10{"wsa", "http://www.w3.org/2005/08/addressing"};
inline constexpr Namespace kSecurity{
    "wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"};
inline constexpr Namespace kSecurityUtility{
    "wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"};
inline constexpr Namespace kDevice{"tds", "http://www.onvif.org/ver10/device/wsdl"};
inline constexpr Namespace kSchema{"tt", "http://www.onvif.org/ver10/schema"};
inline constexpr Namespace kMedia{"trt", "http://www.onvif.org/ver10/media/wsdl"};
inline constexpr Namespace kNetwork{"dn", "http://www.onvif.org/ver10/network/wsdl"};
inline constexpr Namespace kError{"ter", "http://www.onvif.org/ver10/error"};

inline constexpr Namespace kKnownNamespaces[] = {kSoapEnvelope, kDiscovery,       kAddressing, kAddressing10,
                                                 kSecurity,     kSecurityUtility, kDevice,     kSchema,
                                                 kMedia,        kNetwork,         kError};

// The UsernameToken's attribute values.
inline constexpr std::string_view kPasswordDigestType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest";
inline constexpr std::string_view kPasswordTextType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";
inline constexpr std::string_view kBase64EncodingType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";

// WS-Discovery's fixed addresses.
inline constexpr std::string_view kDiscoveryMulticastAddress = "239.255.255.250";
inline constexpr unsigned kDiscoveryPort = 3702;
inline constexpr std::string_view kDiscoveryTo = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
inline constexpr std::string_view kAnonymousAddress =
    "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";

} // namespace sdk::onvif
