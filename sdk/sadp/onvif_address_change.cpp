#include "sdk/sadp/onvif_address_change.h"

#include "sdk/onvif/device_messages.h"
#include "sdk/onvif/http_client.h"
#include "sdk/onvif/username_token.h"
#include "sdk/protocol/mac_text.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/sadp_errors.h"
#include "sdk/sadp/ws_discovery_backend.h"

#include <algorithm>
#include <cctype>

namespace sdk::sadp {
namespace {

namespace onvif = sdk::onvif;
using SystemClock = std::chrono::system_clock;

// One camera's SOAP exchange: the clock's offset, and each request with a fresh token.
class Exchange {
public:
  Exchange(const OnvifTarget &target, std::string url, const std::string &password,
           onvif::CertificatePins &pins, std::chrono::milliseconds timeout)
      : url_(std::move(url)), password_(password), login_{std::string(kOnvifAdminUser), password},
        http_(target.identity, pins, {timeout}) {}

  // The camera's clock against ours; without an answer the token goes with our own.
  std::int32_t ReadClock() {
    onvif::EnvelopeBuilder builder;
    onvif::AddOperationBody(builder, onvif::Operation::kGetSystemDateAndTime, false);
    const xmlNode *response = nullptr;
    std::optional<onvif::Envelope> envelope;
    const auto code = Call(builder, onvif::Operation::kGetSystemDateAndTime, false, envelope, response);
    if (code != kSadpNoError)
      return code;
    if (auto time = onvif::ReadSystemDateTime(response); time && time->utc)
      offset_ = *time->utc - SystemClock::now();
    return kSadpNoError;
  }

  // Posts operation's request that builder holds; the answer's element in response.
  std::int32_t Call(onvif::EnvelopeBuilder &builder, onvif::Operation operation, bool signed_,
                    std::optional<onvif::Envelope> &envelope, const xmlNode *&response) {
    if (signed_) {
      // Every request a fresh nonce and creation time, on the camera's clock.
      auto token = onvif::MakeUsernameToken(kOnvifAdminUser, password_, SystemClock::now() + offset_);
      if (!token)
        return kSadpNetworkFailure;
      onvif::AddSecurityHeader(builder, *token);
    }
    onvif::HttpAnswer answer;
    switch (http_.Post(url_, builder.Serialize(), answer, signed_ ? &login_ : nullptr)) {
    case onvif::HttpStatus::kAnswered:
      break;
    case onvif::HttpStatus::kConnectFailed:
    case onvif::HttpStatus::kTimedOut:
      return kSadpNoAnswer;
    case onvif::HttpStatus::kCertificateChanged:
    case onvif::HttpStatus::kPinUnavailable:
    case onvif::HttpStatus::kTlsFailed:
      return kSadpCameraNotAuthentic;
    default:
      return kSadpProtocolError;
    }
    return ReadOnvifAnswer(operation, answer.code, answer.body, envelope, response);
  }

private:
  std::string url_;
  std::string password_;
  onvif::DigestLogin login_;
  onvif::HttpClient http_;
  SystemClock::duration offset_{};
};

std::int32_t FaultCode(const onvif::Fault &fault) {
  auto has = [&](std::string_view name) {
    return std::find(fault.subcodes.begin(), fault.subcodes.end(), onvif::ErrorSubcode(name)) !=
           fault.subcodes.end();
  };
  if (has("NotAuthorized"))
    return kSadpWrongPassword;
  if (has("InvalidArgVal") || has("InvalidArgs"))
    return kSadpInvalidSettings;
  return kSadpProtocolError;
}

std::string MacOf(std::string text) {
  std::string out;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

std::int32_t ReadOnvifAnswer(onvif::Operation operation, long httpCode, std::string_view body,
                             std::optional<onvif::Envelope> &envelope, const xmlNode *&response) {
  response = nullptr;
  if (httpCode == 401)
    return kSadpWrongPassword;
  std::string error;
  envelope = onvif::Envelope::Parse(body, error);
  if (!envelope)
    return kSadpProtocolError;
  if (const auto fault = onvif::ParseFault(*envelope))
    return FaultCode(*fault);
  const auto &info = onvif::Info(operation);
  if (!envelope->BodyIs(info.service.uri, onvif::ResponseName(info)))
    return kSadpProtocolError;
  response = envelope->BodyElement();
  return kSadpNoError;
}

std::optional<onvif::NetworkInterface> InterfaceToChange(const xmlNode *response, const MacAddress &mac) {
  const auto wanted = MacOf(sdk::protocol::FormatMac(mac));
  std::optional<onvif::NetworkInterface> first;
  for (const xmlNode *node : onvif::FindChildren(response, "NetworkInterfaces")) {
    auto interface = onvif::ReadNetworkInterface(node);
    if (!interface || interface->wireless || interface->token.empty())
      continue;
    if (MacOf(interface->hwAddress) == wanted)
      return interface;
    if (!first)
      first = std::move(interface);
  }
  return first;
}

std::string PreferredXaddr(const std::vector<std::string> &xaddrs) {
  std::string http;
  for (const auto &xaddr : xaddrs) {
    const auto service = ParseServiceAddress(xaddr);
    if (!service)
      continue;
    if (service->https)
      return xaddr;
    if (http.empty())
      http = xaddr;
  }
  return http;
}

std::string XaddrAt(const std::string &xaddr, std::uint32_t address) {
  const auto scheme = xaddr.find("://");
  if (scheme == std::string::npos)
    return {};
  const auto start = scheme + 3;
  const auto end = xaddr.find_first_of(":/", start);
  return xaddr.substr(0, start) + AddressText(address) + (end == std::string::npos ? "" : xaddr.substr(end));
}

namespace {

// The interface to change, as GetNetworkInterfaces tells it: the one with the camera's MAC, else its first
// wired one.
std::int32_t ReadInterface(Exchange &exchange, const MacAddress &mac,
                           std::optional<onvif::NetworkInterface> &interface) {
  onvif::EnvelopeBuilder builder;
  onvif::AddOperationBody(builder, onvif::Operation::kGetNetworkInterfaces, false);
  std::optional<onvif::Envelope> envelope;
  const xmlNode *response = nullptr;
  if (const auto code =
          exchange.Call(builder, onvif::Operation::kGetNetworkInterfaces, true, envelope, response);
      code != kSadpNoError)
    return code;
  interface = InterfaceToChange(response, mac);
  return interface ? kSadpNoError : kSadpProtocolError;
}

} // namespace

std::int32_t SendOnvifAddressChange(const OnvifTarget &target, const MacAddress &mac,
                                    const std::string &password, const AddressSettings &settings,
                                    onvif::CertificatePins &pins, std::chrono::milliseconds timeout,
                                    bool &verifiedInPlace) {
  verifiedInPlace = false;
  onvif::Ipv4Address manual;
  if (!settings.dhcp) {
    const auto prefix = onvif::PrefixLength(settings.mask);
    if (!ParseAddress(settings.address) || !prefix || *prefix == 0 || *prefix == 32)
      return kSadpInvalidSettings;
    manual = {settings.address, *prefix};
  }
  const auto url = PreferredXaddr(target.xaddrs);
  if (url.empty())
    return kSadpNoSuchCamera;
  Exchange exchange(target, url, password, pins, timeout);
  if (const auto code = exchange.ReadClock(); code != kSadpNoError)
    return code;

  std::optional<onvif::NetworkInterface> before;
  if (const auto code = ReadInterface(exchange, mac, before); code != kSadpNoError)
    return code;
  const std::string token = before->token;

  bool rebootNeeded = false;
  {
    onvif::EnvelopeBuilder builder;
    xmlNode *request = onvif::AddOperationBody(builder, onvif::Operation::kSetNetworkInterfaces, false);
    onvif::NetworkInterfaceChange change;
    change.token = token;
    change.enabled = true;
    if (settings.dhcp)
      change.dhcp = true;
    else
      change.manual = manual, change.dhcp = false;
    onvif::WriteNetworkInterfaceChange(builder, request, change);
    std::optional<onvif::Envelope> envelope;
    const xmlNode *response = nullptr;
    if (const auto code =
            exchange.Call(builder, onvif::Operation::kSetNetworkInterfaces, true, envelope, response);
        code != kSadpNoError)
      return code;
    rebootNeeded = onvif::RebootNeeded(response);
  }
  if (rebootNeeded) {
    onvif::EnvelopeBuilder builder;
    onvif::AddOperationBody(builder, onvif::Operation::kSystemReboot, false);
    std::optional<onvif::Envelope> envelope;
    const xmlNode *response = nullptr;
    // A camera that reboots may drop the connection before its answer: the new address will tell.
    const auto code = exchange.Call(builder, onvif::Operation::kSystemReboot, true, envelope, response);
    if (code == kSadpWrongPassword || code == kSadpCameraNotAuthentic)
      return code;
    return kSadpNoError;
  }
  if (settings.dhcp && before->dhcp) {
    std::optional<onvif::NetworkInterface> after;
    if (const auto code = ReadInterface(exchange, mac, after); code != kSadpNoError)
      return code;
    if (after->token != token || !after->dhcp)
      return kSadpNotApplied;
    verifiedInPlace = true;
  }
  return kSadpNoError;
}

bool OnvifDhcpOn(const OnvifTarget &target, const MacAddress &mac, const std::string &password,
                 onvif::CertificatePins &pins, std::chrono::milliseconds timeout) {
  const auto url = PreferredXaddr(target.xaddrs);
  if (url.empty())
    return false;
  Exchange exchange(target, url, password, pins, timeout);
  std::optional<onvif::NetworkInterface> interface;
  return exchange.ReadClock() == kSadpNoError && ReadInterface(exchange, mac, interface) == kSadpNoError &&
         interface->dhcp;
}

std::int32_t SendOnvifGateway(const OnvifTarget &target, const std::string &xaddr,
                              const std::string &password, const std::string &gateway,
                              onvif::CertificatePins &pins, std::chrono::milliseconds timeout) {
  Exchange exchange(target, xaddr, password, pins, timeout);
  if (const auto code = exchange.ReadClock(); code != kSadpNoError)
    return code;
  onvif::EnvelopeBuilder builder;
  xmlNode *request = onvif::AddOperationBody(builder, onvif::Operation::kSetNetworkDefaultGateway, false);
  onvif::WriteGateways(builder, request, onvif::kDevice, {gateway});
  std::optional<onvif::Envelope> envelope;
  const xmlNode *response = nullptr;
  return exchange.Call(builder, onvif::Operation::kSetNetworkDefaultGateway, true, envelope, response);
}

} // namespace sdk::sadp
