#include "sdk/netsdk/onvif/onvif_backend.h"

#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/netsdk/onvif/directed_probe.h"
#include "sdk/onvif/certificate_pins.h"
#include "sdk/onvif/device_messages.h"
#include "sdk/onvif/http_client.h"
#include "sdk/onvif/username_token.h"
#include "sdk/onvif/ws_discovery.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/mac_text.h"

#include <arpa/inet.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <functional>
#include <thread>

namespace sdk::netsdk::onvif {
namespace {

namespace wire = sdk::onvif;
namespace records = sdk::layout::records;
namespace proto = sdk::protocol;
using wire::EnvelopeBuilder;
using wire::Operation;

using Clock = std::chrono::system_clock;
using Record = std::span<const std::uint8_t>;
using Marker = std::array<std::uint8_t, records::accounts::kPasswordSize>;

// Between two questions to a camera that is moving to its new address, and the bound of each.
constexpr std::chrono::milliseconds kReadBackPause{50};
constexpr std::chrono::milliseconds kPollBound{250};
// A camera answers a Probe to the group after a random delay of up to 500 ms.
constexpr std::chrono::milliseconds kLocateBound{600};

bool IsDotted(const std::string &text) {
  in_addr address{};
  return !text.empty() && text.size() < records::kAddressTextSize &&
         ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool DottedOrEmpty(const std::string &text) {
  return text.empty() || IsDotted(text);
}

// A text field that must end within its width.
std::optional<std::string> Terminated(Record record, std::size_t offset, std::size_t width) {
  const auto field = record.subspan(offset, width);
  if (std::find(field.begin(), field.end(), 0) == field.end())
    return std::nullopt;
  return record_bytes::ReadText(record, offset, width);
}

// "02:4c:51:00:00:01" or "02-4C-51-00-00-01", as cameras write it.
std::optional<proto::MacAddress> ParseHwAddress(std::string text) {
  std::replace(text.begin(), text.end(), ':', '-');
  return proto::ParseMac(text);
}

// The camera's addressing as the device service tells it.
struct NetworkState {
  std::string wiredToken;
  std::string wirelessToken; // empty: the camera has no Wi-Fi
  proto::MacAddress mac{};
  bool dhcp = false;
  std::string address, mask, gateway;
  std::vector<std::string> dns; // the manual servers, or those from DHCP
  bool dnsFromDhcp = false;
  std::optional<wire::Dot11Join> joined; // the wireless interface's network, without its passphrase
};

// The address settings a record asks for.
struct AddressSettings {
  bool dhcp = false;
  std::string address, mask, gateway;
  std::vector<std::string> dns;
};

std::optional<AddressSettings> ReadAddressSettings(Record record, std::size_t address, std::size_t mask,
                                                   std::size_t gateway, std::size_t dns1, std::size_t dns2,
                                                   bool dhcp) {
  const auto w = records::kAddressTextSize;
  auto a = Terminated(record, address, w), m = Terminated(record, mask, w),
       g = Terminated(record, gateway, w), d1 = Terminated(record, dns1, w), d2 = Terminated(record, dns2, w);
  if (!a || !m || !g || !d1 || !d2 || !DottedOrEmpty(*g) || !DottedOrEmpty(*d1) || !DottedOrEmpty(*d2))
    return std::nullopt;
  if (dhcp ? !DottedOrEmpty(*a) || !(m->empty() || wire::PrefixLength(*m))
           : !IsDotted(*a) || !wire::PrefixLength(*m))
    return std::nullopt;
  AddressSettings settings{dhcp, *a, *m, *g, {}};
  for (const auto *server : {&*d1, &*d2})
    if (!server->empty())
      settings.dns.push_back(*server);
  return settings;
}

// Whether the camera's state shows settings applied.
bool Shows(const NetworkState &state, const AddressSettings &settings) {
  if (state.dhcp != settings.dhcp || state.dnsFromDhcp || state.dns != settings.dns)
    return false;
  return settings.dhcp || (state.address == settings.address && state.mask == settings.mask &&
                           state.gateway == settings.gateway);
}

// The library code of a fault the camera answered.
std::uint32_t FaultCodeOf(const wire::Fault &fault, bool loggingIn) {
  const auto has = [&](std::string_view name) {
    return std::any_of(fault.subcodes.begin(), fault.subcodes.end(),
                       [&](const wire::QualifiedName &q) { return q.localName == name; });
  };
  if (has("NotAuthorized"))
    return loggingIn ? proto::kWrongUserOrPassword : proto::kNotPermitted;
  if (has("PasswordTooWeak"))
    return proto::kPasswordTooWeak;
  if (has("ActionNotSupported"))
    return proto::kUnknownCommand;
  return fault.code == wire::FaultCode::kSender ? proto::kMalformedField : proto::kStorageFailed;
}

std::uint32_t HttpCodeOf(wire::HttpStatus status) {
  switch (status) {
  case wire::HttpStatus::kAnswered:
    return proto::kNoError;
  case wire::HttpStatus::kConnectFailed:
    return proto::kConnectFailed;
  case wire::HttpStatus::kTimedOut:
    return proto::kTimedOut;
  case wire::HttpStatus::kCertificateChanged:
    return proto::kCertificateChanged;
  case wire::HttpStatus::kPinUnavailable:
    return proto::kPinsUnavailable;
  case wire::HttpStatus::kAnswerTooLarge:
  case wire::HttpStatus::kTlsFailed:
  case wire::HttpStatus::kFailed:
    break;
  }
  return proto::kProtocolError;
}

// A read of the accounts gives no password: every field holds this session's marker, a zero byte and
// fifteen random non-zero ones, which no typed password can equal.
std::optional<Marker> MakeMarker() {
  Marker marker{};
  if (RAND_bytes(marker.data(), static_cast<int>(marker.size())) != 1)
    return std::nullopt;
  marker[0] = 0;
  for (std::size_t i = 1; i < marker.size(); ++i)
    marker[i] |= marker[i] == 0 ? 1 : 0;
  return marker;
}

// The security values of the wireless list, from what a camera's scan tells.
std::uint32_t SecurityOf(const wire::Dot11Network &network) {
  if (network.authAndManagementSuite == "PSK")
    return network.cipher == "TKIP" ? 2 : 4;
  if (network.authAndManagementSuite == "Dot1X")
    return 3;
  return 0;
}

std::uint32_t SignalOf(std::string_view strength) {
  if (strength == "Very Good")
    return 90;
  if (strength == "Good")
    return 70;
  if (strength == "Bad")
    return 50;
  if (strength == "Very Bad")
    return 20;
  return 0;
}

class OnvifSession final : public DeviceSession {
public:
  OnvifSession(OnvifCamera camera, std::string address, std::uint16_t port, std::string user,
               std::string password, const ClientOptions &options)
      : camera_(std::move(camera)), address_(std::move(address)), loginPort_(port), user_(std::move(user)),
        password_(std::move(password)), https_(!camera_.httpsUrl.empty()),
        http_(camera_.identity, pins_, wire::HttpOptions{options.exchangeTimeout}),
        readBackBound_(options.exchangeTimeout) {
    const std::string &url = https_ ? camera_.httpsUrl : camera_.httpUrl;
    // The scheme and port stay; the address follows the camera when a change moves it.
    const auto afterHost = url.find(':', url.find("//") + 2);
    urlTail_ = url.substr(afterHost);
    servicePort_ = wire::ParseXAddr(url).value_or(wire::XAddr{}).port;
  }
  ~OnvifSession() override { OPENSSL_cleanse(password_.data(), password_.size()); }

  // The camera's clock first, so that a camera hours off takes the tokens; then an operation that needs a
  // user proves the login.
  std::uint32_t Open() {
    std::optional<wire::Envelope> answer;
    if (Call(Operation::kGetSystemDateAndTime, nullptr, answer, nullptr) == proto::kNoError)
      if (auto value = wire::ReadSystemDateTime(wire::FindChild(answer->BodyElement(), "SystemDateAndTime")))
        if (value->utc)
          clockOffset_ = *value->utc - Clock::now();
    auto marker = MakeMarker();
    if (!marker)
      return proto::kOutOfResources;
    marker_ = *marker;
    loggingIn_ = true;
    const auto code = Call(Operation::kGetDeviceInformation, nullptr, answer);
    loggingIn_ = false;
    return code;
  }

  std::uint32_t AllowPlainSecrets(bool allow) override {
    consent_ = allow;
    return proto::kNoError;
  }

  std::uint32_t GetPasswordRules(PasswordRules &rules) override {
    std::optional<wire::Envelope> answer;
    if (auto code = Call(Operation::kGetPasswordComplexityConfiguration, nullptr, answer);
        code != proto::kNoError)
      return code;
    const auto read = wire::ReadPasswordComplexity(answer->BodyElement());
    if (!read)
      return proto::kProtocolError;
    // A count the camera got wrong is no rule.
    const auto count = [](int value) { return std::max(value, 0); };
    rules = {count(read->minLength), count(read->uppercase), count(read->numbers),
             count(read->specialCharacters), read->blockUsernameOccurrence};
    return proto::kNoError;
  }

  std::uint32_t Get(std::uint32_t command, std::span<std::uint8_t> buffer) override {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    switch (command) {
    case records::kGetNetworkConfig:
      return GetNetwork(buffer);
    case records::kGetUserAccounts:
      return GetAccounts(buffer);
    case records::kGetWirelessList:
      return GetWirelessList(buffer);
    default:
      return proto::kUnknownCommand;
    }
  }

  std::uint32_t Set(std::uint32_t command, std::span<const std::uint8_t> record) override {
    switch (command) {
    case records::kSetNetworkConfig:
      return SetNetwork(record);
    case records::kSetUserAccounts:
      return SetAccounts(record);
    case records::kSetWirelessConfig:
      return SetWireless(record);
    default:
      return proto::kUnknownCommand;
    }
  }

  // The device service keeps no session: there is nothing to tell the camera.
  void Logout() override {}

private:
  using Fill = std::function<void(EnvelopeBuilder &, xmlNode *)>;
  struct Credentials {
    const std::string &user;
    const std::string &password;
  };

  std::string Url() const { return (https_ ? "https://" : "http://") + address_ + urlTail_; }

  // One operation with its answer. credentials null: an operation anyone may call. A camera that answers a
  // token with a Digest challenge gets HTTP Digest from then on.
  std::uint32_t Call(Operation operation, const Fill &fill, std::optional<wire::Envelope> &answer,
                     const Credentials *credentials) {
    answer.reset();
    EnvelopeBuilder builder;
    if (credentials && !digest_) {
      // A fresh nonce and creation time for every request, on the camera's clock.
      auto token =
          wire::MakeUsernameToken(credentials->user, credentials->password, Clock::now() + clockOffset_);
      if (!token)
        return proto::kOutOfResources;
      wire::AddSecurityHeader(builder, *token);
    }
    xmlNode *body = wire::AddOperationBody(builder, operation, false);
    if (fill)
      fill(builder, body);
    const std::string request = builder.Serialize();
    wire::DigestLogin login{credentials ? credentials->user : "", credentials ? credentials->password : ""};
    wire::HttpAnswer http;
    const auto status = http_.Post(Url(), request, http, credentials && digest_ ? &login : nullptr);
    OPENSSL_cleanse(login.password.data(), login.password.size());
    if (const auto code = HttpCodeOf(status); code != proto::kNoError)
      return code;
    if (http.code == 401) {
      if (credentials && !digest_) {
        digest_ = true;
        return Call(operation, fill, answer, credentials);
      }
      return credentials && !loggingIn_ ? proto::kNotPermitted : proto::kWrongUserOrPassword;
    }
    std::string error;
    auto envelope = wire::Envelope::Parse(http.body, error);
    if (!envelope)
      return proto::kProtocolError;
    if (auto fault = wire::ParseFault(*envelope))
      return FaultCodeOf(*fault, loggingIn_);
    const auto &info = wire::Info(operation);
    if (http.code != 200 || !envelope->BodyIs(info.service.uri, wire::ResponseName(info)))
      return proto::kProtocolError;
    answer = std::move(envelope);
    return proto::kNoError;
  }

  std::uint32_t Call(Operation operation, const Fill &fill, std::optional<wire::Envelope> &answer) {
    const Credentials credentials{user_, password_};
    return Call(operation, fill, answer, &credentials);
  }

  std::uint32_t ReadNetwork(NetworkState &state) {
    std::optional<wire::Envelope> answer;
    if (auto code = Call(Operation::kGetNetworkInterfaces, nullptr, answer); code != proto::kNoError)
      return code;
    bool wired = false;
    for (const xmlNode *node : wire::FindChildren(answer->BodyElement(), "NetworkInterfaces")) {
      auto interface = wire::ReadNetworkInterface(node);
      if (!interface)
        return proto::kProtocolError;
      if (interface->wireless) {
        if (state.wirelessToken.empty()) {
          state.wirelessToken = interface->token;
          state.joined = interface->dot11;
        }
        continue;
      }
      if (wired)
        continue;
      const auto &ipv4 = interface->dhcp ? interface->fromDhcp : interface->manual;
      auto mac = ParseHwAddress(interface->hwAddress);
      if (!ipv4 || !mac)
        return proto::kProtocolError;
      wired = true;
      state.wiredToken = interface->token;
      state.mac = *mac;
      state.dhcp = interface->dhcp;
      state.address = ipv4->address;
      state.mask = wire::MaskOfPrefix(ipv4->prefixLength);
    }
    if (!wired)
      return proto::kProtocolError;
    if (auto code = Call(Operation::kGetNetworkDefaultGateway, nullptr, answer); code != proto::kNoError)
      return code;
    const auto gateways = wire::ReadGateways(answer->BodyElement());
    state.gateway = gateways.empty() ? "" : gateways.front();
    if (auto code = Call(Operation::kGetDNS, nullptr, answer); code != proto::kNoError)
      return code;
    auto dns = wire::ReadDnsInformation(answer->BodyElement());
    if (!dns || !DottedOrEmpty(state.gateway) || !IsDotted(state.address))
      return proto::kProtocolError;
    state.dnsFromDhcp = dns->fromDhcp;
    state.dns = dns->servers;
    if (state.dns.size() > 2)
      state.dns.resize(2);
    return proto::kNoError;
  }

  std::uint32_t GetNetwork(std::span<std::uint8_t> r) {
    namespace n = records::network;
    NetworkState state;
    if (auto code = ReadNetwork(state); code != proto::kNoError)
      return code;
    const auto w = records::kAddressTextSize;
    record_bytes::WriteU32(r, n::kSize, records::kNetworkConfigSize);
    record_bytes::WriteText(r, n::kAddress, w, state.address);
    record_bytes::WriteText(r, n::kMask, w, state.mask);
    record_bytes::WriteText(r, n::kGateway, w, state.gateway);
    record_bytes::WriteU8(r, n::kDhcp, state.dhcp ? 1 : 0);
    record_bytes::WriteU16(r, n::kLoginPort, loginPort_);
    std::copy(state.mac.begin(), state.mac.end(), r.begin() + n::kMac);
    record_bytes::WriteText(r, n::kDns1, w, state.dns.size() > 0 ? state.dns[0] : "");
    record_bytes::WriteText(r, n::kDns2, w, state.dns.size() > 1 ? state.dns[1] : "");
    return proto::kNoError;
  }

  // Makes the camera's addressing settings, each operation only where it changes something, and reads the
  // result back: at the new address when the change moved the camera, once it answers there.
  std::uint32_t ApplyAddress(const NetworkState &current, const AddressSettings &wanted) {
    std::optional<wire::Envelope> answer;
    if (current.dnsFromDhcp || current.dns != wanted.dns) {
      const wire::DnsInformation dns{false, wanted.dns};
      const auto code = Call(
          Operation::kSetDNS,
          [&](EnvelopeBuilder &b, xmlNode *body) { wire::WriteDnsInformation(b, body, dns, true); }, answer);
      if (code != proto::kNoError)
        return code;
    }
    const bool moves = !wanted.dhcp && wanted.address != current.address;
    const auto setGateway = [&]() -> std::uint32_t {
      if (wanted.dhcp || wanted.gateway == current.gateway)
        return proto::kNoError;
      std::vector<std::string> gateways;
      if (!wanted.gateway.empty())
        gateways.push_back(wanted.gateway);
      return Call(
          Operation::kSetNetworkDefaultGateway,
          [&](EnvelopeBuilder &b, xmlNode *body) { wire::WriteGateways(b, body, wire::kDevice, gateways); },
          answer);
    };
    // A gateway in the camera's subnet goes first; one in a new subnet only once the camera is there.
    if (!moves)
      if (auto code = setGateway(); code != proto::kNoError)
        return code;
    const bool interfaceChanges =
        wanted.dhcp != current.dhcp || (!wanted.dhcp && (moves || wanted.mask != current.mask));
    if (interfaceChanges) {
      wire::NetworkInterfaceChange change;
      change.token = current.wiredToken;
      change.dhcp = wanted.dhcp;
      if (!wanted.dhcp)
        change.manual = wire::Ipv4Address{wanted.address, *wire::PrefixLength(wanted.mask)};
      const auto code = Call(
          Operation::kSetNetworkInterfaces,
          [&](EnvelopeBuilder &b, xmlNode *body) { wire::WriteNetworkInterfaceChange(b, body, change); },
          answer);
      if (code != proto::kNoError)
        return code;
      // A camera that makes the change only after a reboot answers again once it has; a reboot's answer
      // may be lost as it goes down, so only a refusal of the login counts.
      if (wire::RebootNeeded(answer->BodyElement()))
        if (auto reboot = Call(Operation::kSystemReboot, nullptr, answer);
            reboot == proto::kNotPermitted || reboot == proto::kCertificateChanged)
          return reboot;
    }
    NetworkState after;
    if (moves) {
      address_ = wanted.address;
      // The camera answers at its new address once its service has moved there.
      if (auto code = AwaitNetwork(after, nullptr, false); code != proto::kNoError) {
        address_ = current.address; // a camera that stayed is still reached where it was
        return code;
      }
      if (auto code = setGateway(); code != proto::kNoError)
        return code;
    } else if (interfaceChanges) {
      // The camera makes the change once its answer is out; one that turns DHCP on may get another address
      // from its server, where the LAN tells where it went.
      const auto code = AwaitNetwork(
          after, [&](const NetworkState &state) { return Shows(state, wanted); }, wanted.dhcp);
      return code == proto::kNoError && !Shows(after, wanted) ? proto::kNotApplied : code;
    }
    if (auto code = ReadNetwork(after); code != proto::kNoError)
      return code;
    return Shows(after, wanted) ? proto::kNoError : proto::kNotApplied;
  }

  // Asks the camera with an unauthenticated question of a short bound of its own until it answers, then
  // reads its network settings, until done accepts them (null: the first read) or the read-back bound has
  // passed; after that the last read is in after. locate: a camera that no longer answers where it was is
  // looked for on the LAN by its identity. A camera that never answers is not applied.
  std::uint32_t AwaitNetwork(NetworkState &after, const std::function<bool(const NetworkState &)> &done,
                             bool locate) {
    wire::HttpClient poll(camera_.identity, pins_, wire::HttpOptions{kPollBound});
    EnvelopeBuilder builder;
    wire::AddOperationBody(builder, Operation::kGetSystemDateAndTime, false);
    const std::string question = builder.Serialize();
    const auto deadline = std::chrono::steady_clock::now() + readBackBound_;
    for (;;) {
      wire::HttpAnswer answer;
      const auto status = poll.Post(Url(), question, answer);
      const bool absent = status == wire::HttpStatus::kConnectFailed || status == wire::HttpStatus::kTimedOut;
      if (status == wire::HttpStatus::kAnswered) {
        after = {};
        if (auto code = ReadNetwork(after); code != proto::kNoError || !done || done(after))
          return code;
      } else if (!absent) {
        return HttpCodeOf(status);
      } else if (locate) {
        if (auto at = LocateCamera(camera_.identity, servicePort_, kLocateBound))
          address_ = *at;
      }
      if (std::chrono::steady_clock::now() >= deadline)
        return status == wire::HttpStatus::kAnswered ? proto::kNoError : proto::kNotApplied;
      if (status != wire::HttpStatus::kTimedOut)
        std::this_thread::sleep_for(kReadBackPause);
    }
  }

  std::uint32_t SetNetwork(Record record) {
    namespace n = records::network;
    if (record_bytes::ReadU32(record, n::kSize) != records::kNetworkConfigSize || record[n::kDhcp] > 1)
      return proto::kMalformedField;
    auto wanted = ReadAddressSettings(record, n::kAddress, n::kMask, n::kGateway, n::kDns1, n::kDns2,
                                      record[n::kDhcp] == 1);
    if (!wanted)
      return proto::kMalformedField;
    NetworkState current;
    if (auto code = ReadNetwork(current); code != proto::kNoError)
      return code;
    if (record_bytes::ReadU16(record, n::kLoginPort) != loginPort_ ||
        !std::equal(current.mac.begin(), current.mac.end(), record.begin() + n::kMac))
      return proto::kReadOnlyField;
    return ApplyAddress(current, *wanted);
  }

  std::uint32_t ReadUsers(std::vector<wire::User> &users) {
    std::optional<wire::Envelope> answer;
    if (auto code = Call(Operation::kGetUsers, nullptr, answer); code != proto::kNoError)
      return code;
    users.clear();
    for (const xmlNode *node : wire::FindChildren(answer->BodyElement(), "User")) {
      auto user = wire::ReadUser(node);
      if (!user)
        return proto::kProtocolError;
      if (users.size() < records::accounts::kCount)
        users.push_back(std::move(*user));
    }
    return proto::kNoError;
  }

  std::uint32_t GetAccounts(std::span<std::uint8_t> r) {
    namespace a = records::accounts;
    std::vector<wire::User> users;
    if (auto code = ReadUsers(users); code != proto::kNoError)
      return code;
    record_bytes::WriteU32(r, a::kSize, records::kUserAccountsSize);
    for (std::size_t k = 0; k < a::kCount; ++k) {
      const auto entry = a::EntryOffset(k);
      if (k < users.size())
        record_bytes::WriteText(r, entry + a::kName, a::kNameSize, users[k].username);
      std::copy(marker_.begin(), marker_.end(), r.begin() + entry + a::kPassword);
    }
    return proto::kNoError;
  }

  std::uint32_t SetAccounts(Record record) {
    namespace a = records::accounts;
    std::vector<wire::User> users;
    if (auto code = ReadUsers(users); code != proto::kNoError)
      return code;
    // Every entry is checked before anything is sent, so that a refused record changes nothing.
    std::vector<wire::User> changes;
    for (std::size_t k = 0; k < a::kCount; ++k) {
      const auto entry = a::EntryOffset(k);
      const std::string name = record_bytes::ReadText(record, entry + a::kName, a::kNameSize);
      const std::string known = k < users.size() ? users[k].username.substr(0, a::kNameSize) : "";
      if (name != known)
        return proto::kReadOnlyField;
      const auto field = record.subspan(entry + a::kPassword, a::kPasswordSize);
      if (std::equal(field.begin(), field.end(), marker_.begin()))
        continue;
      if (field[0] == 0)
        return std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; })
                   ? proto::kEmptyPassword
                   : proto::kMalformedField;
      if (known.empty())
        return proto::kNoSuchAccount;
      wire::User change = users[k];
      change.password = record_bytes::ReadText(record, entry + a::kPassword, a::kPasswordSize);
      changes.push_back(std::move(change));
    }
    if (!changes.empty() && !https_ && !consent_)
      return proto::kSecretNeedsConsent;
    std::optional<wire::Envelope> answer;
    for (const auto &change : changes) {
      const auto code = Call(
          Operation::kSetUser,
          [&](EnvelopeBuilder &b, xmlNode *body) { wire::WriteUser(b, body, wire::kDevice, change); },
          answer);
      if (code != proto::kNoError)
        return code;
      // Read back: the new password must open a login of its own. The session takes it only then, since a
      // camera that kept the old one still takes that.
      const Credentials proof{change.username, *change.password};
      const auto check = Call(Operation::kGetDeviceInformation, nullptr, answer, &proof);
      if (check == proto::kWrongUserOrPassword || check == proto::kNotPermitted)
        return proto::kNotApplied;
      if (check != proto::kNoError)
        return check;
      if (change.username == user_)
        password_ = *change.password;
    }
    return proto::kNoError;
  }

  std::uint32_t GetWirelessList(std::span<std::uint8_t> r) {
    namespace l = records::wifilist;
    NetworkState state;
    if (auto code = ReadNetwork(state); code != proto::kNoError)
      return code;
    record_bytes::WriteU32(r, l::kSize, records::kWirelessListSize);
    // A camera without Wi-Fi sees no network.
    if (state.wirelessToken.empty())
      return proto::kNoError;
    std::optional<wire::Envelope> answer;
    const auto code = Call(
        Operation::kScanAvailableDot11Networks,
        [&](EnvelopeBuilder &b, xmlNode *body) {
          b.AddChild(body, wire::kDevice, "InterfaceToken", state.wirelessToken);
        },
        answer);
    if (code != proto::kNoError)
      return code;
    std::uint32_t count = 0;
    for (const xmlNode *node : wire::FindChildren(answer->BodyElement(), "Networks")) {
      if (count == l::kMaxEntries)
        break;
      auto network = wire::ReadDot11Network(node);
      if (!network)
        continue;
      const auto entry = l::EntryOffset(count++);
      record_bytes::WriteText(r, entry + l::kName, l::kNameSize, network->ssid);
      record_bytes::WriteU32(r, entry + l::kMode, 0); // ONVIF's scan lists infrastructure networks
      record_bytes::WriteU32(r, entry + l::kSecurity, SecurityOf(*network));
      record_bytes::WriteU32(r, entry + l::kSignal, SignalOf(network->signalStrength));
    }
    record_bytes::WriteU32(r, l::kCount, count);
    return proto::kNoError;
  }

  std::uint32_t SetWireless(Record record) {
    namespace wc = records::wificonfig;
    if (record_bytes::ReadU32(record, wc::kSize) != records::kWirelessConfigSize)
      return proto::kMalformedField;
    const auto dhcp = record_bytes::ReadU32(record, wc::kDhcp);
    if (dhcp > 1 || record_bytes::ReadU32(record, wc::kDhcpAgain) != dhcp)
      return proto::kMalformedField;
    auto wanted =
        ReadAddressSettings(record, wc::kAddress, wc::kMask, wc::kGateway, wc::kDns1, wc::kDns2, dhcp == 1);
    if (!wanted)
      return proto::kMalformedField;
    // The network to join, checked whole before anything is sent.
    std::optional<wire::Dot11Join> join;
    const auto wifi = record.subspan(wc::kWifiPart);
    if (std::any_of(wifi.begin(), wifi.end(), [](std::uint8_t b) { return b != 0; })) {
      join.emplace();
      join->ssid = record_bytes::ReadText(record, wc::kName, wc::kNameSize);
      if (join->ssid.empty())
        return proto::kMalformedField;
      const auto security = record_bytes::ReadU32(record, wc::kSecurity);
      if (security == 1) {
        auto key = Terminated(record, wc::kWepKey, wc::kWepMaxKey + 1);
        if (!key)
          return proto::kMalformedField;
        join->securityMode = "WEP";
        join->passphrase = *key;
      } else if (security == 2 || security == 4) {
        const auto length = record_bytes::ReadU32(record, wc::kPskLength);
        if (length < wc::kPskMinKey || length > wc::kPskKeySize)
          return proto::kMalformedField;
        join->passphrase = record_bytes::ReadText(record, wc::kPskKey, length);
        if (join->passphrase.size() != length ||
            (length < wc::kPskKeySize && record[wc::kPskKey + length] != 0))
          return proto::kMalformedField;
        join->securityMode = "PSK";
      } else if (security == 0) {
        join->securityMode = "None";
      } else {
        return proto::kMalformedField; // the device service joins open, WEP and PSK networks only
      }
    }
    if (join && !join->passphrase.empty() && !https_ && !consent_)
      return proto::kSecretNeedsConsent;
    NetworkState current;
    if (auto code = ReadNetwork(current); code != proto::kNoError)
      return code;
    // The program copies the first six bytes of the camera's MAC text; those, the six bytes and all zeros
    // name this camera.
    const auto mac = record.subspan(wc::kMac, 6);
    const std::string text = proto::FormatMac(current.mac);
    if (!std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; }) &&
        !std::equal(mac.begin(), mac.end(), current.mac.begin()) &&
        !std::equal(mac.begin(), mac.end(), text.begin()))
      return proto::kMacMismatch;
    if (join && current.wirelessToken.empty())
      return proto::kMalformedField;
    if (auto code = ApplyAddress(current, *wanted); code != proto::kNoError)
      return code;
    if (!join)
      return proto::kNoError;
    wire::NetworkInterfaceChange change;
    change.token = current.wirelessToken;
    change.dot11 = *join;
    std::optional<wire::Envelope> answer;
    auto code = Call(
        Operation::kSetNetworkInterfaces,
        [&](EnvelopeBuilder &b, xmlNode *body) { wire::WriteNetworkInterfaceChange(b, body, change); },
        answer);
    OPENSSL_cleanse(change.dot11->passphrase.data(), change.dot11->passphrase.size());
    OPENSSL_cleanse(join->passphrase.data(), join->passphrase.size());
    if (code != proto::kNoError)
      return code;
    NetworkState after;
    if (code = ReadNetwork(after); code != proto::kNoError)
      return code;
    const bool joined =
        after.joined && after.joined->ssid == join->ssid && after.joined->securityMode == join->securityMode;
    return joined ? proto::kNoError : proto::kNotApplied;
  }

  OnvifCamera camera_;
  std::string address_;
  std::string urlTail_; // ":port/path" of the service URL
  std::uint16_t servicePort_ = 0;
  std::uint16_t loginPort_;
  std::string user_;
  std::string password_;
  bool https_;
  wire::CertificatePins pins_;
  wire::HttpClient http_;
  std::chrono::milliseconds readBackBound_;
  Clock::duration clockOffset_{};
  Marker marker_{};
  bool digest_ = false;
  bool loggingIn_ = false;
  bool consent_ = false;
};

} // namespace

bool OnvifBackend::Claims(const LoginTarget &target, const ClientOptions &options) {
  return ProbeCamera(target.address, target.port, std::min(options.connectTimeout, kClaimBound)).has_value();
}

std::uint32_t OnvifBackend::Login(const LoginTarget &target, const std::string &user,
                                  const std::string &password, const ClientOptions &options,
                                  std::unique_ptr<DeviceSession> &session) {
  auto camera = ProbeCamera(target.address, target.port, std::min(options.connectTimeout, kClaimBound));
  if (!camera)
    return proto::kConnectFailed;
  auto opened = std::make_unique<OnvifSession>(std::move(*camera), target.address, target.port, user,
                                               password, options);
  if (auto code = opened->Open(); code != proto::kNoError)
    return code;
  session = std::move(opened);
  return proto::kNoError;
}

} // namespace sdk::netsdk::onvif
