#include "sdk/onvif/device_messages.h"

#include "sdk/onvif/username_token.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace sdk::onvif {

const OperationInfo kOperations[27] = {
    {Operation::kGetSystemDateAndTime, kDevice, "GetSystemDateAndTime", AccessClass::kPreAuth},
    {Operation::kSetSystemDateAndTime, kDevice, "SetSystemDateAndTime", AccessClass::kWriteSystem},
    {Operation::kGetDeviceInformation, kDevice, "GetDeviceInformation", AccessClass::kReadSystem},
    {Operation::kGetCapabilities, kDevice, "GetCapabilities", AccessClass::kPreAuth},
    {Operation::kGetServices, kDevice, "GetServices", AccessClass::kPreAuth},
    {Operation::kGetHostname, kDevice, "GetHostname", AccessClass::kPreAuth},
    {Operation::kGetNetworkProtocols, kDevice, "GetNetworkProtocols", AccessClass::kReadSystem},
    {Operation::kGetNetworkInterfaces, kDevice, "GetNetworkInterfaces", AccessClass::kReadSystem},
    {Operation::kSetNetworkInterfaces, kDevice, "SetNetworkInterfaces", AccessClass::kWriteSystem},
    {Operation::kGetNetworkDefaultGateway, kDevice, "GetNetworkDefaultGateway", AccessClass::kReadSystem},
    {Operation::kSetNetworkDefaultGateway, kDevice, "SetNetworkDefaultGateway", AccessClass::kWriteSystem},
    {Operation::kGetDNS, kDevice, "GetDNS", AccessClass::kReadSystem},
    {Operation::kSetDNS, kDevice, "SetDNS", AccessClass::kWriteSystem},
    {Operation::kGetUsers, kDevice, "GetUsers", AccessClass::kReadSystemSecret},
    {Operation::kCreateUsers, kDevice, "CreateUsers", AccessClass::kWriteSystem},
    {Operation::kSetUser, kDevice, "SetUser", AccessClass::kWriteSystem},
    {Operation::kDeleteUsers, kDevice, "DeleteUsers", AccessClass::kWriteSystem},
    {Operation::kGetPasswordComplexityConfiguration, kDevice, "GetPasswordComplexityConfiguration",
     AccessClass::kReadSystem},
    {Operation::kGetPasswordComplexityOptions, kDevice, "GetPasswordComplexityOptions",
     AccessClass::kReadSystem},
    {Operation::kGetDot11Capabilities, kDevice, "GetDot11Capabilities", AccessClass::kReadSystem},
    {Operation::kGetDot11Status, kDevice, "GetDot11Status", AccessClass::kReadSystem},
    {Operation::kScanAvailableDot11Networks, kDevice, "ScanAvailableDot11Networks", AccessClass::kReadSystem},
    {Operation::kSystemReboot, kDevice, "SystemReboot", AccessClass::kUnrecoverable},
    {Operation::kGetProfiles, kMedia, "GetProfiles", AccessClass::kReadMedia},
    {Operation::kGetProfile, kMedia, "GetProfile", AccessClass::kReadMedia},
    {Operation::kGetStreamUri, kMedia, "GetStreamUri", AccessClass::kReadMedia},
    {Operation::kGetVideoSources, kMedia, "GetVideoSources", AccessClass::kReadMedia},
};

bool Grants(UserLevel level, AccessClass access) {
  switch (level) {
  case UserLevel::kAdministrator:
    return true;
  case UserLevel::kOperator:
    return access == AccessClass::kPreAuth || access == AccessClass::kReadSystem ||
           access == AccessClass::kReadSystemSensitive || access == AccessClass::kReadMedia;
  case UserLevel::kUser:
    return access == AccessClass::kPreAuth || access == AccessClass::kReadSystem ||
           access == AccessClass::kReadMedia;
  case UserLevel::kAnonymous:
    return access == AccessClass::kPreAuth;
  }
  return false;
}

std::string_view UserLevelName(UserLevel level) {
  switch (level) {
  case UserLevel::kAdministrator:
    return "Administrator";
  case UserLevel::kOperator:
    return "Operator";
  case UserLevel::kUser:
    return "User";
  case UserLevel::kAnonymous:
    return "Anonymous";
  }
  return "User";
}

std::optional<UserLevel> ParseUserLevel(std::string_view name) {
  for (auto level :
       {UserLevel::kAdministrator, UserLevel::kOperator, UserLevel::kUser, UserLevel::kAnonymous})
    if (name == UserLevelName(level))
      return level;
  return std::nullopt;
}

const OperationInfo &Info(Operation operation) {
  return kOperations[static_cast<std::size_t>(operation)];
}

const OperationInfo *FindOperation(std::string_view uri, std::string_view localName) {
  for (const auto &info : kOperations)
    if (info.service.uri == uri && info.request == localName)
      return &info;
  return nullptr;
}

std::string ResponseName(const OperationInfo &info) {
  return std::string(info.request) + "Response";
}

xmlNode *AddOperationBody(EnvelopeBuilder &builder, Operation operation, bool forResponse) {
  const auto &info = Info(operation);
  return builder.AddBody(info.service, forResponse ? ResponseName(info) : std::string(info.request));
}

namespace {

std::string Number(long long value) {
  return std::to_string(value);
}

std::optional<long long> ParseNumber(std::optional<std::string> text) {
  if (!text)
    return std::nullopt;
  long long value = 0;
  const char *end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

} // namespace

std::string HexBinary(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

namespace {

std::optional<std::string> FromHexText(std::string_view text) {
  if (text.size() % 2)
    return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    if (ec != std::errc() || ptr != text.data() + i + 2)
      return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

void WriteDateTime(EnvelopeBuilder &b, xmlNode *parent, const Namespace &ns, std::string_view element,
                   std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  xmlNode *node = b.AddChild(parent, ns, element);
  xmlNode *time = b.AddChild(node, kSchema, "Time");
  b.AddChild(time, kSchema, "Hour", Number(parts.tm_hour));
  b.AddChild(time, kSchema, "Minute", Number(parts.tm_min));
  b.AddChild(time, kSchema, "Second", Number(parts.tm_sec));
  xmlNode *date = b.AddChild(node, kSchema, "Date");
  b.AddChild(date, kSchema, "Year", Number(parts.tm_year + 1900));
  b.AddChild(date, kSchema, "Month", Number(parts.tm_mon + 1));
  b.AddChild(date, kSchema, "Day", Number(parts.tm_mday));
}

void WritePrefixed(EnvelopeBuilder &b, xmlNode *parent, std::string_view element, const Ipv4Address &value) {
  xmlNode *node = b.AddChild(parent, kSchema, element);
  b.AddChild(node, kSchema, "Address", value.address);
  b.AddChild(node, kSchema, "PrefixLength", Number(value.prefixLength));
}

std::optional<Ipv4Address> ReadPrefixed(const xmlNode *node) {
  if (!node)
    return std::nullopt;
  auto address = ChildText(node, "Address");
  auto prefix = ParseNumber(ChildText(node, "PrefixLength"));
  if (!address || !prefix || *prefix < 0 || *prefix > 32)
    return std::nullopt;
  return Ipv4Address{*address, static_cast<int>(*prefix)};
}

// The Dot11 configuration of an interface; the passphrase only in a request.
void WriteDot11(EnvelopeBuilder &b, xmlNode *extension, const Dot11Join &join, bool withPassphrase) {
  xmlNode *dot11 = b.AddChild(extension, kSchema, "Dot11");
  b.AddChild(dot11, kSchema, "SSID", HexBinary(join.ssid));
  b.AddChild(dot11, kSchema, "Mode", "Infrastructure");
  b.AddChild(dot11, kSchema, "Alias", "wlan0");
  b.AddChild(dot11, kSchema, "Priority", "0");
  xmlNode *security = b.AddChild(dot11, kSchema, "Security");
  b.AddChild(security, kSchema, "Mode", join.securityMode);
  if (withPassphrase && !join.passphrase.empty()) {
    xmlNode *psk = b.AddChild(security, kSchema, "PSK");
    b.AddChild(psk, kSchema, "Passphrase", join.passphrase);
  }
}

// Nullopt for an SSID that is not 1 to 32 bytes of hexBinary, or without its security.
std::optional<Dot11Join> ReadDot11(const xmlNode *dot11) {
  auto ssid = FromHexText(ChildText(dot11, "SSID").value_or(""));
  const xmlNode *security = FindChild(dot11, "Security");
  if (!ssid || ssid->empty() || ssid->size() > 32 || !security)
    return std::nullopt;
  Dot11Join join{*ssid, ChildText(security, "Mode").value_or(""), ""};
  if (const xmlNode *psk = FindChild(security, "PSK"))
    join.passphrase = ChildText(psk, "Passphrase").value_or("");
  return join;
}

std::optional<bool> ChildBoolean(const xmlNode *node, std::string_view localName) {
  auto text = ChildText(node, localName);
  return text ? ParseBoolean(*text) : std::nullopt;
}

} // namespace

std::string_view BooleanText(bool value) {
  return value ? "true" : "false";
}

std::optional<bool> ParseBoolean(std::string_view text) {
  if (text == "true" || text == "1")
    return true;
  if (text == "false" || text == "0")
    return false;
  return std::nullopt;
}

std::optional<int> PrefixLength(std::string_view mask) {
  unsigned parts[4];
  char tail;
  if (std::sscanf(std::string(mask).c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                  &tail) != 4)
    return std::nullopt;
  std::uint32_t value = 0;
  for (unsigned part : parts) {
    if (part > 255)
      return std::nullopt;
    value = value << 8 | part;
  }
  int length = 0;
  while (length < 32 && (value & (0x80000000u >> length)))
    ++length;
  if (length < 32 && (value << length) != 0)
    return std::nullopt;
  return length;
}

std::string MaskOfPrefix(int prefixLength) {
  const std::uint32_t value = prefixLength <= 0 ? 0 : 0xffffffffu << (32 - std::min(prefixLength, 32));
  return std::to_string(value >> 24) + "." + std::to_string(value >> 16 & 255) + "." +
         std::to_string(value >> 8 & 255) + "." + std::to_string(value & 255);
}

std::optional<std::string> RequestText(const xmlNode *request, std::string_view localName) {
  return ChildText(request, localName);
}

void WriteSystemDateTime(EnvelopeBuilder &b, xmlNode *parent, std::string_view element,
                         const SystemDateTime &value) {
  // An answer's SystemDateAndTime holds its fields in an element of its own; a request's are its own.
  xmlNode *node = element.empty() ? parent : b.AddChild(parent, kDevice, element);
  const Namespace &ns = element.empty() ? kDevice : kSchema;
  b.AddChild(node, ns, "DateTimeType", value.ntp ? "NTP" : "Manual");
  b.AddChild(node, ns, "DaylightSavings", BooleanText(value.daylightSavings));
  if (!value.timeZone.empty()) {
    xmlNode *zone = b.AddChild(node, ns, "TimeZone");
    b.AddChild(zone, kSchema, "TZ", value.timeZone);
  }
  if (value.utc) {
    WriteDateTime(b, node, ns, "UTCDateTime", *value.utc);
    // The camera's zone rules are not simulated: its local time is its UTC time.
    if (!element.empty())
      WriteDateTime(b, node, ns, "LocalDateTime", *value.utc);
  }
}

std::optional<std::chrono::system_clock::time_point> ReadDateTime(const xmlNode *node) {
  const xmlNode *date = FindChild(node, "Date");
  const xmlNode *time = FindChild(node, "Time");
  if (!date || !time)
    return std::nullopt;
  auto year = ParseNumber(ChildText(date, "Year")), month = ParseNumber(ChildText(date, "Month")),
       day = ParseNumber(ChildText(date, "Day")), hour = ParseNumber(ChildText(time, "Hour")),
       minute = ParseNumber(ChildText(time, "Minute")), second = ParseNumber(ChildText(time, "Second"));
  if (!year || !month || !day || !hour || !minute || !second || *year < 1970 || *year > 2199 || *month < 1 ||
      *month > 12 || *day < 1 || *day > 31 || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 ||
      *second < 0 || *second > 60)
    return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", *year, *month, *day, *hour,
                *minute, std::min(*second, 59LL));
  return ParseDateTime(text);
}

std::optional<SystemDateTime> ReadSystemDateTime(const xmlNode *node) {
  if (!node)
    return std::nullopt;
  // An answer wraps the fields in SystemDateAndTime; a request has them directly.
  if (const xmlNode *inner = FindChild(node, "SystemDateAndTime"))
    node = inner;
  SystemDateTime value;
  auto type = ChildText(node, "DateTimeType");
  if (!type || (*type != "NTP" && *type != "Manual"))
    return std::nullopt;
  value.ntp = *type == "NTP";
  value.daylightSavings = ChildBoolean(node, "DaylightSavings").value_or(false);
  if (const xmlNode *zone = FindChild(node, "TimeZone"))
    value.timeZone = ChildText(zone, "TZ").value_or("");
  if (const xmlNode *utc = FindChild(node, "UTCDateTime")) {
    value.utc = ReadDateTime(utc);
    if (!value.utc)
      return std::nullopt;
  }
  return value;
}

void WriteDeviceInformation(EnvelopeBuilder &b, xmlNode *response, const DeviceInformation &value) {
  b.AddChild(response, kDevice, "Manufacturer", value.manufacturer);
  b.AddChild(response, kDevice, "Model", value.model);
  b.AddChild(response, kDevice, "FirmwareVersion", value.firmwareVersion);
  b.AddChild(response, kDevice, "SerialNumber", value.serialNumber);
  b.AddChild(response, kDevice, "HardwareId", value.hardwareId);
}

std::optional<DeviceInformation> ReadDeviceInformation(const xmlNode *response) {
  auto manufacturer = ChildText(response, "Manufacturer"), model = ChildText(response, "Model"),
       firmware = ChildText(response, "FirmwareVersion"), serial = ChildText(response, "SerialNumber"),
       hardware = ChildText(response, "HardwareId");
  if (!manufacturer || !model || !firmware || !serial || !hardware)
    return std::nullopt;
  return DeviceInformation{*manufacturer, *model, *firmware, *serial, *hardware};
}

void WriteNetworkInterface(EnvelopeBuilder &b, xmlNode *parent, const NetworkInterface &value) {
  xmlNode *node = b.AddChild(parent, kDevice, "NetworkInterfaces");
  b.SetAttribute(node, "token", value.token);
  b.AddChild(node, kSchema, "Enabled", BooleanText(value.enabled));
  xmlNode *info = b.AddChild(node, kSchema, "Info");
  if (!value.name.empty())
    b.AddChild(info, kSchema, "Name", value.name);
  b.AddChild(info, kSchema, "HwAddress", value.hwAddress);
  b.AddChild(info, kSchema, "MTU", Number(value.mtu));
  xmlNode *ipv4 = b.AddChild(node, kSchema, "IPv4");
  b.AddChild(ipv4, kSchema, "Enabled", "true");
  xmlNode *config = b.AddChild(ipv4, kSchema, "Config");
  if (value.manual)
    WritePrefixed(b, config, "Manual", *value.manual);
  if (value.fromDhcp)
    WritePrefixed(b, config, "FromDHCP", *value.fromDhcp);
  b.AddChild(config, kSchema, "DHCP", BooleanText(value.dhcp));
  if (value.wireless) {
    xmlNode *extension = b.AddChild(node, kSchema, "Extension");
    b.AddChild(extension, kSchema, "InterfaceType", "71"); // IANA ieee80211
    if (value.dot11)
      WriteDot11(b, extension, *value.dot11, false);
  }
}

std::optional<NetworkInterface> ReadNetworkInterface(const xmlNode *node) {
  NetworkInterface value;
  auto token = Attribute(node, "token");
  auto enabled = ChildBoolean(node, "Enabled");
  if (!token || !enabled)
    return std::nullopt;
  value.token = *token;
  value.enabled = *enabled;
  if (const xmlNode *info = FindChild(node, "Info")) {
    value.name = ChildText(info, "Name").value_or("");
    value.hwAddress = ChildText(info, "HwAddress").value_or("");
    value.mtu = static_cast<int>(ParseNumber(ChildText(info, "MTU")).value_or(0));
  }
  if (const xmlNode *ipv4 = FindChild(node, "IPv4"))
    if (const xmlNode *config = FindChild(ipv4, "Config")) {
      value.dhcp = ChildBoolean(config, "DHCP").value_or(false);
      value.manual = ReadPrefixed(FindChild(config, "Manual"));
      value.fromDhcp = ReadPrefixed(FindChild(config, "FromDHCP"));
    }
  if (const xmlNode *extension = FindChild(node, "Extension")) {
    value.wireless = ChildText(extension, "InterfaceType") == "71";
    if (const xmlNode *dot11 = FindChild(extension, "Dot11"))
      value.dot11 = ReadDot11(dot11);
  }
  return value;
}

void WriteNetworkInterfaceChange(EnvelopeBuilder &b, xmlNode *request, const NetworkInterfaceChange &value) {
  b.AddChild(request, kDevice, "InterfaceToken", value.token);
  xmlNode *node = b.AddChild(request, kDevice, "NetworkInterface");
  if (value.enabled)
    b.AddChild(node, kSchema, "Enabled", BooleanText(*value.enabled));
  if (value.dhcp || value.manual) {
    xmlNode *ipv4 = b.AddChild(node, kSchema, "IPv4");
    b.AddChild(ipv4, kSchema, "Enabled", "true");
    if (value.manual)
      WritePrefixed(b, ipv4, "Manual", *value.manual);
    if (value.dhcp)
      b.AddChild(ipv4, kSchema, "DHCP", BooleanText(*value.dhcp));
  }
  if (value.dot11)
    WriteDot11(b, b.AddChild(node, kSchema, "Extension"), *value.dot11, true);
}

std::optional<NetworkInterfaceChange> ReadNetworkInterfaceChange(const xmlNode *request) {
  NetworkInterfaceChange value;
  auto token = ChildText(request, "InterfaceToken");
  const xmlNode *node = FindChild(request, "NetworkInterface");
  if (!token || !node)
    return std::nullopt;
  value.token = *token;
  if (FindChild(node, "Enabled")) {
    value.enabled = ChildBoolean(node, "Enabled");
    if (!value.enabled)
      return std::nullopt;
  }
  if (const xmlNode *ipv4 = FindChild(node, "IPv4")) {
    if (FindChild(ipv4, "DHCP")) {
      value.dhcp = ChildBoolean(ipv4, "DHCP");
      if (!value.dhcp)
        return std::nullopt;
    }
    if (const xmlNode *manual = FindChild(ipv4, "Manual")) {
      value.manual = ReadPrefixed(manual);
      if (!value.manual)
        return std::nullopt;
    }
  }
  if (const xmlNode *extension = FindChild(node, "Extension"))
    if (const xmlNode *dot11 = FindChild(extension, "Dot11")) {
      value.dot11 = ReadDot11(dot11);
      if (!value.dot11)
        return std::nullopt;
    }
  return value;
}

void WriteDnsInformation(EnvelopeBuilder &b, xmlNode *parent, const DnsInformation &value, bool asRequest) {
  xmlNode *node = asRequest ? parent : b.AddChild(parent, kDevice, "DNSInformation");
  const Namespace &ns = asRequest ? kDevice : kSchema;
  b.AddChild(node, ns, "FromDHCP", BooleanText(value.fromDhcp));
  for (const auto &server : value.servers) {
    xmlNode *address = b.AddChild(node, ns, value.fromDhcp && !asRequest ? "DNSFromDHCP" : "DNSManual");
    b.AddChild(address, kSchema, "Type", "IPv4");
    b.AddChild(address, kSchema, "IPv4Address", server);
  }
}

std::optional<DnsInformation> ReadDnsInformation(const xmlNode *node) {
  if (const xmlNode *inner = FindChild(node, "DNSInformation"))
    node = inner;
  DnsInformation value;
  if (FindChild(node, "FromDHCP")) {
    auto fromDhcp = ChildBoolean(node, "FromDHCP");
    if (!fromDhcp)
      return std::nullopt;
    value.fromDhcp = *fromDhcp;
  }
  for (std::string_view element : {"DNSManual", "DNSFromDHCP"})
    for (const xmlNode *address : FindChildren(node, element)) {
      auto type = ChildText(address, "Type");
      auto ipv4 = ChildText(address, "IPv4Address");
      if (type && *type != "IPv4")
        return std::nullopt; // IPv6 servers are not kept
      if (!ipv4)
        return std::nullopt;
      value.servers.push_back(*ipv4);
    }
  return value;
}

void WriteGateways(EnvelopeBuilder &b, xmlNode *parent, const Namespace &ns,
                   const std::vector<std::string> &gateways) {
  for (const auto &gateway : gateways)
    b.AddChild(parent, ns, "IPv4Address", gateway);
}

std::vector<std::string> ReadGateways(const xmlNode *node) {
  if (const xmlNode *inner = FindChild(node, "NetworkGateway"))
    node = inner;
  std::vector<std::string> gateways;
  for (const xmlNode *address : FindChildren(node, "IPv4Address"))
    gateways.push_back(Text(address));
  return gateways;
}

void WriteUser(EnvelopeBuilder &b, xmlNode *parent, const Namespace &ns, const User &value) {
  xmlNode *node = b.AddChild(parent, ns, "User");
  b.AddChild(node, kSchema, "Username", value.username);
  if (value.password)
    b.AddChild(node, kSchema, "Password", *value.password);
  b.AddChild(node, kSchema, "UserLevel", UserLevelName(value.level));
}

std::optional<User> ReadUser(const xmlNode *node) {
  auto username = ChildText(node, "Username");
  auto level = ParseUserLevel(ChildText(node, "UserLevel").value_or(""));
  if (!username || username->empty() || !level)
    return std::nullopt;
  User value{*username, std::nullopt, *level};
  // The password is taken as sent, spaces and all: trimming it would change the secret.
  if (const xmlNode *password = FindChild(node, "Password")) {
    xmlChar *content = xmlNodeGetContent(password);
    value.password = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
  }
  return value;
}

bool RebootNeeded(const xmlNode *response) {
  return ParseBoolean(ChildText(response, "RebootNeeded").value_or("")).value_or(false);
}

void WritePasswordComplexity(EnvelopeBuilder &b, xmlNode *response, const PasswordComplexity &value) {
  b.AddChild(response, kDevice, "MinLen", Number(value.minLength));
  b.AddChild(response, kDevice, "Uppercase", Number(value.uppercase));
  b.AddChild(response, kDevice, "Number", Number(value.numbers));
  b.AddChild(response, kDevice, "SpecialChars", Number(value.specialCharacters));
  b.AddChild(response, kDevice, "BlockUsernameOccurrence", BooleanText(value.blockUsernameOccurrence));
  b.AddChild(response, kDevice, "PolicyConfigurationLocked", "true");
}

std::optional<PasswordComplexity> ReadPasswordComplexity(const xmlNode *response) {
  PasswordComplexity value;
  value.minLength = static_cast<int>(ParseNumber(ChildText(response, "MinLen")).value_or(0));
  value.uppercase = static_cast<int>(ParseNumber(ChildText(response, "Uppercase")).value_or(0));
  value.numbers = static_cast<int>(ParseNumber(ChildText(response, "Number")).value_or(0));
  value.specialCharacters = static_cast<int>(ParseNumber(ChildText(response, "SpecialChars")).value_or(0));
  value.blockUsernameOccurrence = ChildBoolean(response, "BlockUsernameOccurrence").value_or(false);
  return value;
}

void WritePasswordComplexityOptions(EnvelopeBuilder &b, xmlNode *response, const PasswordComplexity &value) {
  const std::pair<std::string_view, int> ranges[] = {{"MinLenRange", value.minLength},
                                                     {"UppercaseRange", value.uppercase},
                                                     {"NumberRange", value.numbers},
                                                     {"SpecialCharsRange", value.specialCharacters}};
  for (const auto &[element, fixed] : ranges) {
    xmlNode *range = b.AddChild(response, kDevice, element);
    b.AddChild(range, kSchema, "Min", Number(fixed));
    b.AddChild(range, kSchema, "Max", Number(fixed));
  }
  b.AddChild(response, kDevice, "BlockUsernameOccurrenceSupported", "true");
  b.AddChild(response, kDevice, "PolicyConfigurationLockSupported", "true");
}

std::optional<std::string> PasswordRuleBroken(const PasswordComplexity &rules, std::string_view username,
                                              std::string_view password) {
  const auto count = [&](auto predicate) {
    return static_cast<int>(std::count_if(password.begin(), password.end(),
                                          [&](char c) { return predicate(static_cast<unsigned char>(c)); }));
  };
  if (static_cast<int>(password.size()) < rules.minLength)
    return "the password needs at least " + std::to_string(rules.minLength) + " characters";
  if (count([](unsigned char c) { return c >= 'A' && c <= 'Z'; }) < rules.uppercase)
    return "the password needs at least " + std::to_string(rules.uppercase) + " upper-case letters";
  if (count([](unsigned char c) { return c >= '0' && c <= '9'; }) < rules.numbers)
    return "the password needs at least " + std::to_string(rules.numbers) + " digits";
  if (count([](unsigned char c) { return c > 0x20 && c < 0x7f && !std::isalnum(c); }) <
      rules.specialCharacters)
    return "the password needs at least " + std::to_string(rules.specialCharacters) + " special characters";
  if (rules.blockUsernameOccurrence && !username.empty() && password.find(username) != std::string_view::npos)
    return "the password must not contain the user name";
  return std::nullopt;
}

void WriteDot11Network(EnvelopeBuilder &b, xmlNode *parent, const Dot11Network &value) {
  xmlNode *node = b.AddChild(parent, kDevice, "Networks");
  b.AddChild(node, kSchema, "SSID", HexBinary(value.ssid));
  b.AddChild(node, kSchema, "AuthAndMangementSuite", value.authAndManagementSuite);
  if (!value.cipher.empty()) {
    b.AddChild(node, kSchema, "PairCipher", value.cipher);
    b.AddChild(node, kSchema, "GroupCipher", value.cipher);
  }
  b.AddChild(node, kSchema, "SignalStrength", value.signalStrength);
}

std::optional<Dot11Network> ReadDot11Network(const xmlNode *node) {
  auto ssid = FromHexText(ChildText(node, "SSID").value_or(""));
  if (!ssid || ssid->empty())
    return std::nullopt;
  return Dot11Network{*ssid, ChildText(node, "AuthAndMangementSuite").value_or("None"),
                      ChildText(node, "PairCipher").value_or(""),
                      ChildText(node, "SignalStrength").value_or("None")};
}

} // namespace sdk::onvif
