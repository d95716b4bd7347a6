// The device service's operations as one table, and their messages' contents as typed records that both
// sides write and read: the simulator reads requests and writes answers, the libraries the other way round.
// Writing follows the schemas' element order; reading finds children by local name in any namespace, as
// clients put tt: where tds: belongs.
#pragma once

#include "sdk/onvif/soap_envelope.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::onvif {

// Who may call an operation: ONVIF's access classes. A user level is granted a set of them.
enum class AccessClass {
  kPreAuth,
  kReadSystem,
  kReadSystemSensitive,
  kReadSystemSecret,
  kWriteSystem,
  kUnrecoverable,
  kReadMedia
};
enum class UserLevel { kAdministrator, kOperator, kUser, kAnonymous };
bool Grants(UserLevel level, AccessClass access);
std::string_view UserLevelName(UserLevel level);
std::optional<UserLevel> ParseUserLevel(std::string_view name);

enum class Operation {
  kGetSystemDateAndTime,
  kSetSystemDateAndTime,
  kGetDeviceInformation,
  kGetCapabilities,
  kGetServices,
  kGetHostname,
  kGetNetworkProtocols,
  kGetNetworkInterfaces,
  kSetNetworkInterfaces,
  kGetNetworkDefaultGateway,
  kSetNetworkDefaultGateway,
  kGetDNS,
  kSetDNS,
  kGetUsers,
  kCreateUsers,
  kSetUser,
  kDeleteUsers,
  kGetPasswordComplexityConfiguration,
  kGetPasswordComplexityOptions,
  kGetDot11Capabilities,
  kGetDot11Status,
  kScanAvailableDot11Networks,
  kSystemReboot,
  kGetProfiles,
  kGetProfile,
  kGetStreamUri,
  kGetVideoSources,
};

struct OperationInfo {
  Operation operation;
  Namespace service;        // kDevice or kMedia
  std::string_view request; // the request's element; the answer's is request + "Response"
  AccessClass access;
};

// Every operation the device service and its minimal media service serve.
extern const OperationInfo kOperations[27];
const OperationInfo &Info(Operation operation);
// The operation whose request element is uri:localName, or null.
const OperationInfo *FindOperation(std::string_view uri, std::string_view localName);
// The answer's element name.
std::string ResponseName(const OperationInfo &info);
// A new envelope whose body holds operation's request (forResponse false) or answer element.
xmlNode *AddOperationBody(EnvelopeBuilder &builder, Operation operation, bool forResponse);

// The records. Addresses are dotted IPv4 texts.

struct SystemDateTime {
  bool ntp = false;
  bool daylightSavings = false;
  std::string timeZone; // POSIX TZ; empty when not given
  std::optional<std::chrono::system_clock::time_point> utc;
};
void WriteSystemDateTime(EnvelopeBuilder &b, xmlNode *parent, std::string_view element,
                         const SystemDateTime &value);
std::optional<SystemDateTime> ReadSystemDateTime(const xmlNode *node);
// The seconds of a tt:DateTime (Date and Time children, UTC); nullopt when malformed or out of range.
std::optional<std::chrono::system_clock::time_point> ReadDateTime(const xmlNode *node);

struct DeviceInformation {
  std::string manufacturer, model, firmwareVersion, serialNumber, hardwareId;
};
void WriteDeviceInformation(EnvelopeBuilder &b, xmlNode *response, const DeviceInformation &value);
std::optional<DeviceInformation> ReadDeviceInformation(const xmlNode *response);

struct Ipv4Address {
  std::string address;
  int prefixLength = 0;
};

// The Wi-Fi network an interface joins (the Dot11 extension).
struct Dot11Join {
  std::string ssid;         // raw bytes
  std::string securityMode; // "None", "WEP", "PSK", "Dot1X", "Extended"
  std::string passphrase;   // secret; for PSK
};

struct NetworkInterface {
  std::string token;
  bool enabled = true;
  std::string name;
  std::string hwAddress; // "02:4c:51:00:00:01"
  int mtu = 1500;
  bool dhcp = false;
  std::optional<Ipv4Address> manual;   // when not dhcp
  std::optional<Ipv4Address> fromDhcp; // when dhcp
  bool wireless = false;               // InterfaceType 71 with its Dot11 configuration
  std::optional<Dot11Join> dot11;      // the joined network, passphrase never written
};
void WriteNetworkInterface(EnvelopeBuilder &b, xmlNode *parent, const NetworkInterface &value);
std::optional<NetworkInterface> ReadNetworkInterface(const xmlNode *node);

// SetNetworkInterfaces' request: what to change on which interface.
struct NetworkInterfaceChange {
  std::string token;
  std::optional<bool> enabled;
  std::optional<bool> dhcp;
  std::optional<Ipv4Address> manual;
  std::optional<Dot11Join> dot11;
};
void WriteNetworkInterfaceChange(EnvelopeBuilder &b, xmlNode *request, const NetworkInterfaceChange &value);
std::optional<NetworkInterfaceChange> ReadNetworkInterfaceChange(const xmlNode *request);

struct DnsInformation {
  bool fromDhcp = false;            // SetDNS without FromDHCP (as some clients send it) reads as false
  std::vector<std::string> servers; // manual ones, or those from DHCP
};
// For GetDNS' answer (element "DNSInformation") or SetDNS' request (its own children).
void WriteDnsInformation(EnvelopeBuilder &b, xmlNode *parent, const DnsInformation &value, bool asRequest);
std::optional<DnsInformation> ReadDnsInformation(const xmlNode *node);

// GetNetworkDefaultGateway's NetworkGateway, or SetNetworkDefaultGateway's request: IPv4Address children.
void WriteGateways(EnvelopeBuilder &b, xmlNode *parent, const Namespace &ns,
                   const std::vector<std::string> &gateways);
std::vector<std::string> ReadGateways(const xmlNode *node);

struct User {
  std::string username;
  std::optional<std::string> password; // never in an answer
  UserLevel level = UserLevel::kUser;
};
void WriteUser(EnvelopeBuilder &b, xmlNode *parent, const Namespace &ns, const User &value);
std::optional<User> ReadUser(const xmlNode *node);

// SetNetworkInterfaces' answer: whether the camera makes the change only after SystemReboot.
bool RebootNeeded(const xmlNode *response);

struct PasswordComplexity {
  int minLength = 0;
  int uppercase = 0;
  int numbers = 0;
  int specialCharacters = 0;
  bool blockUsernameOccurrence = false;
};
void WritePasswordComplexity(EnvelopeBuilder &b, xmlNode *response, const PasswordComplexity &value);
std::optional<PasswordComplexity> ReadPasswordComplexity(const xmlNode *response);
// The options' answer: each rule fixed at its value.
void WritePasswordComplexityOptions(EnvelopeBuilder &b, xmlNode *response, const PasswordComplexity &value);
// Why password breaks the rules for username, or nullopt when it keeps them.
std::optional<std::string> PasswordRuleBroken(const PasswordComplexity &rules, std::string_view username,
                                              std::string_view password);

struct Dot11Network {
  std::string ssid;                   // raw bytes, written as hexBinary
  std::string authAndManagementSuite; // "None", "PSK", "Dot1X", "Extended"
  std::string cipher;                 // "CCMP", "TKIP", "Any", "Extended"; empty for none
  std::string signalStrength;         // "None", "Very Bad", "Bad", "Good", "Very Good"
};
void WriteDot11Network(EnvelopeBuilder &b, xmlNode *parent, const Dot11Network &value);
std::optional<Dot11Network> ReadDot11Network(const xmlNode *node);

// The first child of request named localName, any namespace; its text.
std::optional<std::string> RequestText(const xmlNode *request, std::string_view localName);

// xs:hexBinary in upper case, as SSIDs go.
std::string HexBinary(std::string_view bytes);

// xs:boolean as written; "true"/"1" and "false"/"0" as read.
std::string_view BooleanText(bool value);
std::optional<bool> ParseBoolean(std::string_view text);

// Dotted IPv4 prefix length and mask.
std::optional<int> PrefixLength(std::string_view mask);
std::string MaskOfPrefix(int prefixLength);

} // namespace sdk::onvif
