/*
 * Turns one parsed ONVIF request into a SOAP answer or fault for one simulated camera.
 * PerformOperation takes a copy of the camera from the store and branches on the operation: reads
 * are written from that copy, changes are checked first and then made through the store's Update.
 * User changes are the exception, with their checks inside Update. Work that must wait until the
 * client has its answer, a new address or a restart, travels in afterAnswer for the caller to run.
 * Limits and tokens are shared constants, so what the camera reports and what it enforces stay the
 * same.
 */
#include "camsim/onvif/device_operations.h"

#include "camsim/camera_records.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/srp.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <tuple>
#include <variant>

namespace camsim {
namespace {

namespace onvif = sdk::onvif;
using onvif::EnvelopeBuilder;
using onvif::FaultCode;
using onvif::Operation;

// Each token doubles as the interface's name. wlan0 exists only for a camera that has visible
// networks; for others, requests naming it are refused.
constexpr std::string_view kWiredToken = "eth0";
constexpr std::string_view kWirelessToken = "wlan0";
constexpr std::size_t kMaxUsernameLength = 31;
constexpr std::size_t kMaxPasswordLength = 64;
// The camera's security values for the networks it sees and joins.
constexpr std::uint32_t kOpen = 0, kWep = 1, kWpaPsk = 2, kWpaEnterprise = 3, kWpa2Psk = 4;

// Serializes what the builder holds now, so the body must be complete before the call. The false
// marks a normal answer, where FaultAnswer sets true; work for after the answer is added to the
// result by the caller.
OperationAnswer Answer(EnvelopeBuilder &builder) {
  return {builder.Serialize(), false, FaultCode::kSender, {}};
}

// Puts the given subcode under InvalidArgVal: "NotDot11" becomes InvalidArgVal with NotDot11
// inside it.
OperationAnswer InvalidArg(std::string_view subcode, std::string reason) {
  return FaultAnswer(FaultCode::kSender, {"InvalidArgVal", subcode}, std::move(reason));
}

std::string ServiceAddress(const OperationContext &context, std::string_view path) {
  return std::string(context.https ? "https://" : "http://") + context.host + std::string(path);
}

constexpr std::string_view kDevicePath = "/onvif/device_service";
constexpr std::string_view kMediaPath = "/onvif/media_service";

// The account slot of name, if the camera has it.
std::optional<std::size_t> Slot(const Camera &camera, std::string_view name) {
  // An empty name marks a free slot, so it is skipped; otherwise a request with an empty name
  // would find a free slot. The match is exact, upper and lower case included.
  for (std::size_t k = 0; k < kAccountCount; ++k)
    if (!camera.accounts[k].name.empty() && camera.accounts[k].name == name)
      return k;
  return std::nullopt;
}

// The camera has no anonymous level, hence the nullopt. Users dereferences the result unchecked,
// which holds only because CheckUser has refused anonymous users before.
std::optional<AccountLevel> AccountLevelOf(onvif::UserLevel level) {
  switch (level) {
  case onvif::UserLevel::kAdministrator:
    return AccountLevel::kAdministrator;
  case onvif::UserLevel::kOperator:
    return AccountLevel::kOperator;
  case onvif::UserLevel::kUser:
    return AccountLevel::kUser;
  case onvif::UserLevel::kAnonymous:
    return std::nullopt;
  }
  return std::nullopt;
}

// A store change that failed to save, as a fault.
OperationAnswer Committed(std::uint32_t code, EnvelopeBuilder &builder) {
  // The change has been tried by the time this runs; on success the builder must already hold the
  // response body, since Answer serializes it as it is.
  if (code == sdk::protocol::kNoError)
    return Answer(builder);
  return FaultAnswer(FaultCode::kReceiver, {"Action"}, "the camera could not save its settings");
}

// The old password is overwritten first, because assigning a new one may leave its bytes in
// memory. The verifier is computed from account.name, so the name must be set before this call, as
// the branch for new users does.
void SetPassword(Account &account, const std::string &password) {
  OPENSSL_cleanse(account.password.data(), account.password.size());
  account.password = password;
  account.verifier =
      sdk::protocol::MakeSrpVerifier(sdk::protocol::DefaultSrpParameters(), account.name, password);
}

// Why a user record may not be written, as a fault; nullopt when it may.
std::optional<OperationAnswer> CheckUser(const onvif::User &user) {
  // A missing password passes here: for an existing user it means "keep the old one", and the
  // branch for new users refuses it itself. Lengths are counted in bytes, so a name of 31 bytes
  // passes and one of 32 does not.
  if (user.level == onvif::UserLevel::kAnonymous)
    return FaultAnswer(FaultCode::kSender, {"OperationProhibited", "AnonymousNotAllowed"},
                       "the camera has no anonymous user");
  if (user.username.size() > kMaxUsernameLength)
    return FaultAnswer(FaultCode::kSender, {"OperationProhibited", "UsernameTooLong"},
                       "the user name is too long");
  // Below 0x21 lie the control characters and the space. The colon is refused because it separates
  // name, realm and password in the digest hash of an HTTP login. Bytes from 0x80 up pass, so
  // UTF-8 names are taken.
  if (std::any_of(user.username.begin(), user.username.end(),
                  [](unsigned char c) { return c < 0x21 || c == 0x7f || c == ':'; }))
    return InvalidArg("InvalidArgVal", "the user name holds a character the camera does not take");
  if (user.password) {
    if (user.password->size() > kMaxPasswordLength)
      return FaultAnswer(FaultCode::kSender, {"OperationProhibited", "PasswordTooLong"},
                         "the password is too long");
    // The rule check returns the text of the broken rule, which becomes the fault's reason.
    if (auto broken = onvif::PasswordRuleBroken(PasswordRules(), user.username, *user.password))
      return FaultAnswer(FaultCode::kSender, {"OperationProhibited", "PasswordTooWeak"}, *broken);
  }
  return std::nullopt;
}

// Free slots are left out whatever level they carry, so only accounts that can be named count
// towards the last-administrator rule.
std::size_t Administrators(const Camera &camera) {
  return static_cast<std::size_t>(
      std::count_if(camera.accounts.begin(), camera.accounts.end(), [](const Account &a) {
        return !a.name.empty() && a.level == AccountLevel::kAdministrator;
      }));
}

// The MAC address as ONVIF clients show it: lower-case hexadecimal with colons.
std::string HwAddress(const MacAddress &mac) {
  // Six pairs of digits, five colons and the closing zero byte make 18.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return text;
}

// Tested from the top down, so each line needs only its lower bound: 80 gives "Very Good", 79
// "Good", 39 "Very Bad" and 0 "None".
std::string SignalStrength(std::uint32_t signal) {
  if (signal >= 80)
    return "Very Good";
  if (signal >= 60)
    return "Good";
  if (signal >= 40)
    return "Bad";
  if (signal > 0)
    return "Very Bad";
  return "None";
}

onvif::Dot11Network NetworkRecord(const VisibleNetwork &network) {
  onvif::Dot11Network record{network.ssid, "None", "", SignalStrength(network.signal)};
  // Open and WEP networks fall to the default and keep suite "None" and an empty cipher. The
  // status answer relies on that empty cipher to leave its cipher elements out.
  switch (network.security) {
  case kWpaPsk:
    record.authAndManagementSuite = "PSK";
    record.cipher = "TKIP";
    break;
  case kWpa2Psk:
    record.authAndManagementSuite = "PSK";
    record.cipher = "CCMP";
    break;
  case kWpaEnterprise:
    record.authAndManagementSuite = "Dot1X";
    record.cipher = "CCMP";
    break;
  default:
    break;
  }
  return record;
}

// The result points into camera.networks, so it is valid only while that camera lives and its list
// is unchanged. With two networks of the same name the first one wins.
const VisibleNetwork *Visible(const Camera &camera, std::string_view ssid) {
  for (const auto &network : camera.networks)
    if (network.ssid == ssid)
      return &network;
  return nullptr;
}

// The joined network's settings from a Dot11 request, or a fault.
std::variant<WifiConfig, OperationAnswer> WifiFrom(const Camera &camera, const onvif::Dot11Join &join) {
  WifiConfig wifi{true, join.ssid, 0, kOpen, ""};
  // May be null: a network the camera does not see can still be joined, and the pointer only helps
  // to choose the WPA version below.
  const VisibleNetwork *seen = Visible(camera, join.ssid);
  if (join.securityMode == "None") {
    wifi.security = kOpen;
  } else if (join.securityMode == "WEP" || join.securityMode == "PSK") {
    if (join.passphrase.empty())
      return InvalidArg("MissingPSK", "the network needs a passphrase");
    const bool printable = std::all_of(join.passphrase.begin(), join.passphrase.end(),
                                       [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    // The length and character rules hold for PSK alone; a WEP key only has to be non-empty. 8 and
    // 63 characters pass, while 7 and 64 are refused, so a 64-digit raw key is not taken.
    if (join.securityMode == "PSK" &&
        (join.passphrase.size() < 8 || join.passphrase.size() > 63 || !printable))
      return InvalidArg("InvalidDot11", "a WPA passphrase has 8 to 63 printable characters");
    // The request says only "PSK", so the version comes from the visible network: one seen as
    // kWpaPsk gives kWpaPsk, and one seen otherwise or not seen at all gives kWpa2Psk.
    wifi.security =
        join.securityMode == "WEP" ? kWep : (seen && seen->security == kWpaPsk ? kWpaPsk : kWpa2Psk);
    wifi.key = join.passphrase;
  } else {
    return InvalidArg("InvalidSecurityMode", "the camera joins open, WEP and PSK networks only");
  }
  return wifi;
}

// Works in two halves: first the whole request is read and checked, with the new address and
// wireless settings held in next and wifi, and only then is the store changed. A refusal in the
// first half therefore leaves the camera as it was.
OperationAnswer SetNetworkInterfaces(const xmlNode *request, OperationContext &context,
                                     const Camera &camera) {
  auto change = onvif::ReadNetworkInterfaceChange(request);
  if (!change)
    return FaultAnswer(FaultCode::kSender, {"InvalidArgs"}, "a malformed network interface setting");
  const bool wired = change->token == kWiredToken;
  if (!wired && !(change->token == kWirelessToken && !camera.networks.empty()))
    return InvalidArg("InvalidNetworkInterface", "the camera has no interface " + change->token);
  // enabled is optional: only an explicit false is refused, while a request without the element
  // goes on.
  if (change->enabled == false)
    return InvalidArg("InvalidArgVal", "the camera's interfaces stay enabled");
  if (!wired && (change->dhcp || change->manual))
    return InvalidArg("InvalidArgVal", "the wireless interface shares the wired one's address");
  if (wired && change->dot11)
    return InvalidArg("NotDot11", "eth0 is not a wireless interface");

  // Stays empty when the request has neither a DHCP nor a manual part, and then no address change
  // is queued at the end.
  std::optional<Ipv4Settings> next;
  if (change->dhcp || change->manual) {
    // DHCP off without an address keeps the address the camera has, now as a fixed one.
    const bool dhcp = change->dhcp.value_or(false);
    const std::string address = change->manual ? change->manual->address : camera.ipv4.address;
    const std::string mask =
        change->manual ? onvif::MaskOfPrefix(change->manual->prefixLength) : camera.ipv4.mask;
    std::lock_guard lock(context.poolMutex);
    next = ChangedAddress(context.store.GetAll(), context.index, dhcp, address, mask, camera.ipv4.gateway,
                          context.pool, context.requester);
    if (!next)
      return InvalidArg(dhcp ? "InvalidArgVal" : "InvalidIPv4Address",
                        dhcp ? "no address is free for DHCP" : "the address cannot be taken");
    // Under DHCP the gateway is the one that came with the chosen address; a fixed address keeps
    // the camera's current gateway, which has its own operation.
    next->gateway = dhcp ? next->gateway : camera.ipv4.gateway;
  }
  std::optional<WifiConfig> wifi;
  if (change->dot11) {
    auto result = WifiFrom(camera, *change->dot11);
    if (auto *fault = std::get_if<OperationAnswer>(&result))
      return std::move(*fault);
    wifi = std::get<WifiConfig>(std::move(result));
  }
  EnvelopeBuilder builder;
  xmlNode *body = onvif::AddOperationBody(builder, Operation::kSetNetworkInterfaces, true);
  // Nothing waits for a reboot: the network to join is taken at once, so that a client reads it back
  // right after the answer; the address moves as soon as the answer is out, since the old one goes.
  builder.AddChild(body, onvif::kDevice, "RebootNeeded", "false");
  // The wireless part is stored before the answer is made. If that fails, the fault goes out and
  // the address change is not queued either.
  if (wifi) {
    const std::uint32_t code = context.store.Update(context.index, [&](Camera &c) {
      c.wifi = *wifi;
      return sdk::protocol::kNoError;
    });
    if (code != sdk::protocol::kNoError)
      return Committed(code, builder);
  }
  OperationAnswer answer = Answer(builder);
  if (!next)
    return answer;
  // The lambda runs after this function has returned, so it takes the index and the new settings
  // by value and refers to the store itself, which must still exist then. It changes only ipv4,
  // leaving the wireless settings stored above alone.
  CameraStore &store = context.store;
  const std::size_t index = context.index;
  answer.afterAnswer = [&store, index, next = *next] {
    store.Update(index, [&](Camera &c) {
      c.ipv4 = next;
      return sdk::protocol::kNoError;
    });
  };
  return answer;
}

OperationAnswer Users(Operation operation, const xmlNode *request, OperationContext &context) {
  EnvelopeBuilder builder;
  xmlNode *body = onvif::AddOperationBody(builder, operation, true);
  if (operation == Operation::kGetUsers) {
    const Camera camera = context.store.Get(context.index);
    // The nullopt stands in the password's place, so passwords are not sent back; free slots are
    // skipped.
    for (const auto &account : camera.accounts)
      if (!account.name.empty())
        onvif::WriteUser(builder, body, onvif::kDevice,
                         {account.name, std::nullopt, OnvifUserLevel(account.level)});
    return Answer(builder);
  }
  // The Update callback can return only a code, so the exact fault is carried out in refusal. The
  // checks run inside the callback because they must see the very record that is changed,
  // including what earlier entries of the same request did to it.
  std::optional<OperationAnswer> refusal;
  const std::uint32_t code = context.store.Update(context.index, [&](Camera &camera) -> std::uint32_t {
    const auto refuse = [&](OperationAnswer fault) {
      refusal = std::move(fault);
      return sdk::protocol::kInvalidArgument;
    };
    if (operation == Operation::kDeleteUsers) {
      const auto names = onvif::FindChildren(request, "Username");
      if (names.empty())
        return refuse(FaultAnswer(FaultCode::kSender, {"InvalidArgs"}, "no user named"));
      // Names are handled one by one: a name listed twice is deleted the first time and reported
      // as missing the second.
      for (const xmlNode *node : names) {
        const std::string name = onvif::Text(node);
        auto slot = Slot(camera, name);
        if (!slot)
          return refuse(InvalidArg("UsernameMissing", "the camera has no user " + name));
        // Slot 0 holds the administrator the camera was created with, so at least this account is
        // left after any deletion.
        if (*slot == 0)
          return refuse(InvalidArg("FixedUser", "the camera's first administrator stays"));
        // Wiped before the empty account replaces it. The empty name then marks the slot as free
        // for a later new user.
        OPENSSL_cleanse(camera.accounts[*slot].password.data(), camera.accounts[*slot].password.size());
        camera.accounts[*slot] = Account{};
      }
      return sdk::protocol::kNoError;
    }
    const auto records = onvif::FindChildren(request, "User");
    if (records.empty())
      return refuse(FaultAnswer(FaultCode::kSender, {"InvalidArgs"}, "no user given"));
    for (const xmlNode *node : records) {
      auto user = onvif::ReadUser(node);
      if (!user)
        return refuse(FaultAnswer(FaultCode::kSender, {"InvalidArgs"}, "a malformed user"));
      // Must come before both uses of AccountLevelOf below, which have no value for an anonymous
      // user.
      if (auto fault = CheckUser(*user))
        return refuse(std::move(*fault));
      auto slot = Slot(camera, user->username);
      if (operation == Operation::kCreateUsers) {
        if (slot)
          return refuse(FaultAnswer(FaultCode::kSender, {"OperationProhibited", "UsernameClash"},
                                    "the camera has a user " + user->username + " already"));
        // CheckUser lets a missing password pass, and SetPassword below dereferences it, so it is
        // refused here.
        if (!user->password)
          return refuse(FaultAnswer(FaultCode::kSender, {"OperationProhibited", "PasswordTooWeak"},
                                    "a new user needs a password"));
        // Takes the lowest free slot, which may be one that a deleted user has left.
        auto freeSlot = std::find_if(camera.accounts.begin(), camera.accounts.end(),
                                     [](const Account &a) { return a.name.empty(); });
        if (freeSlot == camera.accounts.end())
          return refuse(
              FaultAnswer(FaultCode::kReceiver, {"Action", "TooManyUsers"}, "every account slot is taken"));
        // The name goes in before SetPassword, which computes the verifier from it.
        freeSlot->name = user->username;
        freeSlot->level = *AccountLevelOf(user->level);
        SetPassword(*freeSlot, *user->password);
      } else {
        if (!slot)
          return refuse(InvalidArg("UsernameMissing", "the camera has no user " + user->username));
        Account &account = camera.accounts[*slot];
        const AccountLevel level = *AccountLevelOf(user->level);
        // Counted on the live record, so it also holds within one request: with two
        // administrators, demoting both succeeds for the first entry and is refused at the second,
        // when one is left. An administrator who stays one is not affected.
        if (account.level == AccountLevel::kAdministrator && level != AccountLevel::kAdministrator &&
            Administrators(camera) == 1)
          return refuse(InvalidArg("FixedUser", "the camera's last administrator stays one"));
        account.level = level;
        // Without a password in the request only the level changes; the old password and verifier
        // stay.
        if (user->password)
          SetPassword(account, *user->password);
      }
    }
    return sdk::protocol::kNoError;
  });
  // Looked at before the code, because a refused request also returns an error code, which
  // Committed would report as a failure to save.
  if (refusal)
    return std::move(*refusal);
  return Committed(code, builder);
}

// The camera's one media profile: its video source and a fixed H.264 stream, which nothing serves; clients
// ask for it right after their login and stop when it is missing.
void WriteProfile(EnvelopeBuilder &b, xmlNode *parent, std::string_view element) {
  xmlNode *profile = b.AddChild(parent, onvif::kMedia, element);
  // The token "main" is the one the profile and stream address requests are checked against;
  // change them together.
  b.SetAttribute(profile, "token", "main");
  b.SetAttribute(profile, "fixed", "true");
  b.AddChild(profile, onvif::kSchema, "Name", "main");
  // A configuration entity: its token, the same name, used by this profile.
  const auto entity = [&](std::string_view element, std::string_view token) {
    xmlNode *node = b.AddChild(profile, onvif::kSchema, element);
    b.SetAttribute(node, "token", token);
    b.AddChild(node, onvif::kSchema, "Name", token);
    b.AddChild(node, onvif::kSchema, "UseCount", "1");
    return node;
  };
  xmlNode *source = entity("VideoSourceConfiguration", "source");
  // Must equal the token in the video sources answer, since a client uses it to find the source of
  // this profile.
  b.AddChild(source, onvif::kSchema, "SourceToken", "video");
  xmlNode *bounds = b.AddChild(source, onvif::kSchema, "Bounds");
  for (const auto &[name, value] :
       {std::pair{"x", "0"}, std::pair{"y", "0"}, std::pair{"width", "1920"}, std::pair{"height", "1080"}})
    b.SetAttribute(bounds, name, value);
  xmlNode *encoder = entity("VideoEncoderConfiguration", "encoder");
  // The children of a configuration form an ordered sequence in the ONVIF schema, so a strict
  // client may reject them in another order.
  b.AddChild(encoder, onvif::kSchema, "Encoding", "H264");
  xmlNode *resolution = b.AddChild(encoder, onvif::kSchema, "Resolution");
  b.AddChild(resolution, onvif::kSchema, "Width", "1920");
  b.AddChild(resolution, onvif::kSchema, "Height", "1080");
  b.AddChild(encoder, onvif::kSchema, "Quality", "5");
  xmlNode *rate = b.AddChild(encoder, onvif::kSchema, "RateControl");
  b.AddChild(rate, onvif::kSchema, "FrameRateLimit", "25");
  b.AddChild(rate, onvif::kSchema, "EncodingInterval", "1");
  b.AddChild(rate, onvif::kSchema, "BitrateLimit", "4096");
  xmlNode *h264 = b.AddChild(encoder, onvif::kSchema, "H264");
  // At 25 frames a second, 50 frames mean a key frame every two seconds.
  b.AddChild(h264, onvif::kSchema, "GovLength", "50");
  b.AddChild(h264, onvif::kSchema, "H264Profile", "Main");
  xmlNode *multicast = b.AddChild(encoder, onvif::kSchema, "Multicast");
  xmlNode *address = b.AddChild(multicast, onvif::kSchema, "Address");
  b.AddChild(address, onvif::kSchema, "Type", "IPv4");
  b.AddChild(address, onvif::kSchema, "IPv4Address", "0.0.0.0");
  b.AddChild(multicast, onvif::kSchema, "Port", "0");
  b.AddChild(multicast, onvif::kSchema, "TTL", "1");
  b.AddChild(multicast, onvif::kSchema, "AutoStart", "false");
  b.AddChild(encoder, onvif::kSchema, "SessionTimeout", "PT60S");
}

} // namespace

// The way back from AccountLevelOf: the three account levels convert both ways unchanged. The last
// return is reached only by a value outside the enumeration.
onvif::UserLevel OnvifUserLevel(AccountLevel level) {
  switch (level) {
  case AccountLevel::kAdministrator:
    return onvif::UserLevel::kAdministrator;
  case AccountLevel::kOperator:
    return onvif::UserLevel::kOperator;
  case AccountLevel::kUser:
    return onvif::UserLevel::kUser;
  }
  return onvif::UserLevel::kAnonymous;
}

// CheckUser and both password complexity answers use this one object, so a client is told the same
// rules that are enforced. It is built on the first call and handed out by reference.
const onvif::PasswordComplexity &PasswordRules() {
  // What every password the camera was given at the start keeps too: long enough, not the user's name.
  static const onvif::PasswordComplexity rules{8, 0, 0, 0, true};
  return rules;
}

// The camera's time is kept as a distance from the host's, so it runs on by itself: with an offset
// of 3600 a host time of 12:00 reads 13:00, and a minute later 13:01.
std::chrono::system_clock::time_point CameraClock(const Camera &camera,
                                                  std::chrono::system_clock::time_point hostNow) {
  return hostNow + std::chrono::seconds(camera.onvif.clockOffsetSeconds);
}

OperationAnswer FaultAnswer(FaultCode code, std::initializer_list<std::string_view> subcodes,
                            std::string reason) {
  // Subcodes are listed from the outermost in: {"Action", "TooManyUsers"} gives Action with
  // TooManyUsers inside it.
  onvif::Fault fault{code, {}, std::move(reason)};
  for (auto subcode : subcodes)
    fault.subcodes.push_back(onvif::ErrorSubcode(subcode));
  return {onvif::WriteFault(fault), true, code, {}};
}

OperationAnswer PerformOperation(const onvif::OperationInfo &operation, const xmlNode *request,
                                 OperationContext &context, const std::function<void()> &restart) {
  // A copy for reading and checking; writing to it would not reach the store.
  const Camera camera = context.store.Get(context.index);
  EnvelopeBuilder builder;
  // Adds the response element to the builder, so it is called once per answer, and after the
  // checks where a request can be refused. FaultAnswer does not use this builder.
  const auto respond = [&] { return onvif::AddOperationBody(builder, operation.operation, true); };
  // The change works on the store's current record and should set only the fields it means to.
  // Assigning the whole copy taken above would undo whatever was changed since.
  const auto update = [&](const std::function<void(Camera &)> &change) {
    return context.store.Update(context.index, [&](Camera &c) {
      change(c);
      return sdk::protocol::kNoError;
    });
  };
  switch (operation.operation) {
  case Operation::kGetSystemDateAndTime: {
    xmlNode *body = respond();
    onvif::WriteSystemDateTime(builder, body, "SystemDateAndTime",
                               {camera.onvif.ntp, camera.onvif.daylightSavings, camera.onvif.timeZone,
                                CameraClock(camera, context.hostNow)});
    return Answer(builder);
  }
  case Operation::kSetSystemDateAndTime: {
    auto value = onvif::ReadSystemDateTime(request);
    if (!value)
      return InvalidArg("InvalidDateTime", "a malformed date and time setting");
    // With NTP on, the time may be left out; the stored offset then stays as it is.
    if (!value->ntp && !value->utc)
      return InvalidArg("InvalidDateTime", "a manual setting needs the UTC date and time");
    if (value->timeZone.size() > 64 || std::any_of(value->timeZone.begin(), value->timeZone.end(),
                                                   [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
      return InvalidArg("InvalidTimeZone", "the time zone is not a POSIX TZ text");
    std::int64_t offset = camera.onvif.clockOffsetSeconds;
    if (value->utc) {
      // If the host reads 12:00:00 and the client sets 12:05:00, the offset is 300; an earlier
      // time gives a negative one. Fractions of a second are dropped, and both limits themselves
      // are still allowed.
      offset = std::chrono::duration_cast<std::chrono::seconds>(*value->utc - context.hostNow).count();
      if (offset < -kMaxClockOffsetSeconds || offset > kMaxClockOffsetSeconds)
        return InvalidArg("InvalidDateTime", "the date lies more than ten years from the camera's range");
    }
    // Called for its effect alone: the response has no content, but its element must be in the
    // builder before Committed serializes it.
    respond();
    return Committed(update([&](Camera &c) {
                       c.onvif.ntp = value->ntp;
                       c.onvif.daylightSavings = value->daylightSavings;
                       // A request without a time zone keeps the one the camera has.
                       if (!value->timeZone.empty())
                         c.onvif.timeZone = value->timeZone;
                       if (value->utc)
                         c.onvif.clockOffsetSeconds = offset;
                     }),
                     builder);
  }
  case Operation::kGetDeviceInformation:
    onvif::WriteDeviceInformation(builder, respond(),
                                  {"Kestrova", "LQ-5810A", "camsim", camera.serial, "LQ-5810A"});
    return Answer(builder);
  case Operation::kGetCapabilities: {
    // The categories are only checked, not used as a filter: a request for "Media" gets the device
    // part too, and one without a category gets the same full answer.
    for (const xmlNode *category : onvif::FindChildren(request, "Category")) {
      const std::string name = onvif::Text(category);
      if (name != "All" && name != "Device" && name != "Media")
        return FaultAnswer(FaultCode::kReceiver, {"ActionNotSupported", "NoSuchService"},
                           "the camera has no " + name + " service");
    }
    xmlNode *capabilities = builder.AddChild(respond(), onvif::kDevice, "Capabilities");
    xmlNode *device = builder.AddChild(capabilities, onvif::kSchema, "Device");
    builder.AddChild(device, onvif::kSchema, "XAddr", ServiceAddress(context, kDevicePath));
    xmlNode *network = builder.AddChild(device, onvif::kSchema, "Network");
    for (auto name : {"IPFilter", "ZeroConfiguration", "IPVersion6", "DynDNS"})
      builder.AddChild(network, onvif::kSchema, name, "false");
    xmlNode *system = builder.AddChild(device, onvif::kSchema, "System");
    // Only DiscoveryBye is true, in line with the goodbyes sent when the program stops. The
    // string_view makes the comparison look at the text; two plain char pointers would be compared
    // by address.
    for (auto name : {"DiscoveryResolve", "DiscoveryBye", "RemoteDiscovery", "SystemBackup", "SystemLogging",
                      "FirmwareUpgrade"})
      builder.AddChild(system, onvif::kSchema, name,
                       std::string_view(name) == "DiscoveryBye" ? "true" : "false");
    xmlNode *version = builder.AddChild(system, onvif::kSchema, "SupportedVersions");
    builder.AddChild(version, onvif::kSchema, "Major", "2");
    builder.AddChild(version, onvif::kSchema, "Minor", "60");
    xmlNode *media = builder.AddChild(capabilities, onvif::kSchema, "Media");
    builder.AddChild(media, onvif::kSchema, "XAddr", ServiceAddress(context, kMediaPath));
    xmlNode *streaming = builder.AddChild(media, onvif::kSchema, "StreamingCapabilities");
    for (auto name : {"RTPMulticast", "RTP_TCP", "RTP_RTSP_TCP"})
      builder.AddChild(streaming, onvif::kSchema, name,
                       std::string_view(name) == "RTP_RTSP_TCP" ? "true" : "false");
    return Answer(builder);
  }
  case Operation::kGetServices: {
    xmlNode *body = respond();
    // A missing element, or a text that ParseBoolean cannot read, counts as a request without
    // capabilities.
    const bool withCapabilities =
        onvif::ParseBoolean(onvif::RequestText(request, "IncludeCapability").value_or("")).value_or(false);
    for (const auto &[ns, path] :
         {std::pair{onvif::kDevice, kDevicePath}, std::pair{onvif::kMedia, kMediaPath}}) {
      xmlNode *service = builder.AddChild(body, onvif::kDevice, "Service");
      builder.AddChild(service, onvif::kDevice, "Namespace", ns.uri);
      builder.AddChild(service, onvif::kDevice, "XAddr", ServiceAddress(context, path));
      // Only the device service gets capabilities here. The two nested elements share a name: the
      // outer one is the slot of the service entry, the inner one the device service's own
      // description.
      if (withCapabilities && ns.uri == onvif::kDevice.uri) {
        xmlNode *outer = builder.AddChild(service, onvif::kDevice, "Capabilities");
        xmlNode *inner = builder.AddChild(outer, onvif::kDevice, "Capabilities");
        xmlNode *net = builder.AddChild(inner, onvif::kDevice, "Network");
        builder.SetAttribute(net, "Dot11Configuration", camera.networks.empty() ? "false" : "true");
        xmlNode *security = builder.AddChild(inner, onvif::kDevice, "Security");
        builder.SetAttribute(security, "UsernameToken", "true");
        builder.SetAttribute(security, "HttpDigest", "true");
        // The same constants that bound the account slots and that CheckUser enforces.
        builder.SetAttribute(security, "MaxUsers", std::to_string(kAccountCount));
        builder.SetAttribute(security, "MaxUserNameLength", std::to_string(kMaxUsernameLength));
        builder.SetAttribute(security, "MaxPasswordLength", std::to_string(kMaxPasswordLength));
        xmlNode *system = builder.AddChild(inner, onvif::kDevice, "System");
        builder.SetAttribute(system, "DiscoveryBye", "true");
      }
      xmlNode *version = builder.AddChild(service, onvif::kDevice, "Version");
      builder.AddChild(version, onvif::kSchema, "Major", "2");
      builder.AddChild(version, onvif::kSchema, "Minor", "60");
    }
    return Answer(builder);
  }
  case Operation::kGetHostname: {
    xmlNode *information = builder.AddChild(respond(), onvif::kDevice, "HostnameInformation");
    builder.AddChild(information, onvif::kSchema, "FromDHCP", "false");
    // The host name is the serial number in lower case; it is derived on each request and not
    // stored.
    std::string name = camera.serial;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    builder.AddChild(information, onvif::kSchema, "Name", name);
    return Answer(builder);
  }
  case Operation::kGetNetworkProtocols: {
    xmlNode *body = respond();
    // Both protocols are listed even when switched off, each with its stored port, so a client can
    // see what is disabled.
    for (const auto &[name, on, port] : {std::tuple{"HTTP", camera.onvif.http, camera.onvif.httpPort},
                                         std::tuple{"HTTPS", camera.onvif.https, camera.onvif.httpsPort}}) {
      xmlNode *protocol = builder.AddChild(body, onvif::kDevice, "NetworkProtocols");
      builder.AddChild(protocol, onvif::kSchema, "Name", name);
      builder.AddChild(protocol, onvif::kSchema, "Enabled", onvif::BooleanText(on));
      builder.AddChild(protocol, onvif::kSchema, "Port", std::to_string(port));
    }
    return Answer(builder);
  }
  case Operation::kGetNetworkInterfaces: {
    xmlNode *body = respond();
    onvif::NetworkInterface wired;
    wired.token = kWiredToken;
    wired.name = kWiredToken;
    wired.hwAddress = HwAddress(camera.mac);
    wired.dhcp = camera.ipv4.dhcp;
    const onvif::Ipv4Address address{camera.ipv4.address, onvif::PrefixLength(camera.ipv4.mask).value_or(0)};
    (camera.ipv4.dhcp ? wired.fromDhcp : wired.manual) = address;
    onvif::WriteNetworkInterface(builder, body, wired);
    if (!camera.networks.empty()) {
      // Copied from the wired one, so both show the same MAC and IP address. This matches
      // SetNetworkInterfaces, which refuses an address of its own for wlan0.
      onvif::NetworkInterface wireless = wired;
      wireless.token = kWirelessToken;
      wireless.name = kWirelessToken;
      wireless.wireless = true;
      // Both WPA versions read back as "PSK", the word a join request uses. The passphrase field
      // is left empty, so the stored key is not sent out.
      if (camera.wifi.configured)
        wireless.dot11 = onvif::Dot11Join{camera.wifi.ssid,
                                          camera.wifi.security == kOpen  ? "None"
                                          : camera.wifi.security == kWep ? "WEP"
                                                                         : "PSK",
                                          ""};
      onvif::WriteNetworkInterface(builder, body, wireless);
    }
    return Answer(builder);
  }
  case Operation::kSetNetworkInterfaces:
    return SetNetworkInterfaces(request, context, camera);
  case Operation::kGetNetworkDefaultGateway: {
    xmlNode *gateway = builder.AddChild(respond(), onvif::kDevice, "NetworkGateway");
    // Without a gateway the response holds an empty element, not a fault.
    if (!camera.ipv4.gateway.empty())
      onvif::WriteGateways(builder, gateway, onvif::kSchema, {camera.ipv4.gateway});
    return Answer(builder);
  }
  case Operation::kSetNetworkDefaultGateway: {
    const auto gateways = onvif::ReadGateways(request);
    if (gateways.size() > 1)
      return InvalidArg("InvalidGatewayAddress", "the camera takes one IPv4 gateway");
    if (camera.ipv4.dhcp)
      return InvalidArg("InvalidGatewayAddress", "the gateway comes from DHCP while the camera uses it");
    // A request without an address clears the gateway. Otherwise it is checked together with the
    // current address and mask, since it has to lie in their subnet.
    const std::string gateway = gateways.empty() ? "" : gateways.front();
    if (!AcceptsFixedSettings(camera.ipv4, camera.ipv4.address, camera.ipv4.mask, gateway, context.requester))
      return InvalidArg("InvalidGatewayAddress", "the gateway is not an address of the camera's subnet");
    respond();
    return Committed(update([&](Camera &c) { c.ipv4.gateway = gateway; }), builder);
  }
  case Operation::kGetDNS: {
    onvif::DnsInformation dns{camera.onvif.dnsFromDhcp, {}};
    // Under DHCP the stored servers are left out of the answer, though they stay in the state.
    if (!dns.fromDhcp)
      for (const auto &server : {camera.ipv4.dns1, camera.ipv4.dns2})
        if (!server.empty())
          dns.servers.push_back(server);
    onvif::WriteDnsInformation(builder, respond(), dns, false);
    return Answer(builder);
  }
  case Operation::kSetDNS: {
    auto dns = onvif::ReadDnsInformation(request);
    if (!dns)
      return InvalidArg("InvalidIPv4Address", "the camera takes IPv4 DNS servers only");
    if (dns->servers.size() > 2)
      return InvalidArg("InvalidIPv4Address", "the camera takes two DNS servers at most");
    for (const auto &server : dns->servers)
      if (!IsDottedIpv4(server))
        return InvalidArg("InvalidIPv4Address", "a DNS server is not an IPv4 address");
    respond();
    return Committed(update([&](Camera &c) {
                       c.onvif.dnsFromDhcp = dns->fromDhcp;
                       // Switching to DHCP keeps the manual servers stored. A manual list replaces
                       // both: one server fills dns1 and empties dns2, and none empties both.
                       if (!dns->fromDhcp) {
                         c.ipv4.dns1 = dns->servers.size() > 0 ? dns->servers[0] : "";
                         c.ipv4.dns2 = dns->servers.size() > 1 ? dns->servers[1] : "";
                       }
                     }),
                     builder);
  }
  case Operation::kGetUsers:
  case Operation::kCreateUsers:
  case Operation::kSetUser:
  case Operation::kDeleteUsers:
    return Users(operation.operation, request, context);
  case Operation::kGetPasswordComplexityConfiguration:
    onvif::WritePasswordComplexity(builder, respond(), PasswordRules());
    return Answer(builder);
  case Operation::kGetPasswordComplexityOptions:
    onvif::WritePasswordComplexityOptions(builder, respond(), PasswordRules());
    return Answer(builder);
  case Operation::kGetDot11Capabilities: {
    xmlNode *capabilities = builder.AddChild(respond(), onvif::kDevice, "Capabilities");
    // Each value is combined with the presence of visible networks, so a camera without wireless
    // answers false throughout.
    for (const auto &[name, value] : {std::pair{"TKIP", true}, std::pair{"ScanAvailableNetworks", true},
                                      std::pair{"MultipleConfiguration", false},
                                      std::pair{"AdHocStationMode", false}, std::pair{"WEP", true}})
      builder.AddChild(capabilities, onvif::kSchema, name,
                       onvif::BooleanText(value && !camera.networks.empty()));
    return Answer(builder);
  }
  case Operation::kGetDot11Status: {
    // A request without a token is refused as well, because an empty optional never equals
    // kWirelessToken.
    if (onvif::RequestText(request, "InterfaceToken") != kWirelessToken || camera.networks.empty())
      return InvalidArg("NotDot11", "the interface is not a wireless one");
    // Being configured is not enough: the joined network must also be among the visible ones. A
    // camera set to a network it does not see reports that it is not connected.
    const VisibleNetwork *joined = camera.wifi.configured ? Visible(camera, camera.wifi.ssid) : nullptr;
    if (!joined)
      return FaultAnswer(FaultCode::kReceiver, {"Action", "NotConnectedDot11"},
                         "the camera is on no wireless network");
    xmlNode *status = builder.AddChild(respond(), onvif::kDevice, "Status");
    const auto record = NetworkRecord(*joined);
    // The name is sent as hexadecimal digits because an SSID may hold any bytes: "abc" becomes
    // 616263.
    builder.AddChild(status, onvif::kSchema, "SSID", onvif::HexBinary(joined->ssid));
    if (!record.cipher.empty()) {
      builder.AddChild(status, onvif::kSchema, "PairCipher", record.cipher);
      builder.AddChild(status, onvif::kSchema, "GroupCipher", record.cipher);
    }
    builder.AddChild(status, onvif::kSchema, "SignalStrength", record.signalStrength);
    builder.AddChild(status, onvif::kSchema, "ActiveConfigAlias", kWirelessToken);
    return Answer(builder);
  }
  case Operation::kScanAvailableDot11Networks: {
    if (auto token = onvif::RequestText(request, "InterfaceToken");
        token != kWirelessToken || camera.networks.empty())
      return InvalidArg("NotDot11", "the interface is not a wireless one");
    xmlNode *body = respond();
    for (const auto &network : camera.networks)
      onvif::WriteDot11Network(builder, body, NetworkRecord(network));
    return Answer(builder);
  }
  case Operation::kSystemReboot: {
    builder.AddChild(respond(), onvif::kDevice, "Message", "Rebooting");
    OperationAnswer answer = Answer(builder);
    // The restart only runs after the answer has gone out; started here, it could cut off the
    // client that asked for it.
    answer.afterAnswer = restart;
    return answer;
  }
  case Operation::kGetProfiles:
  case Operation::kGetProfile: {
    const bool one = operation.operation == Operation::kGetProfile;
    // Asking for a single profile requires the token "main", and a missing token is refused. The
    // request for all profiles ignores the token.
    if (auto token = onvif::RequestText(request, "ProfileToken"); one && token != "main")
      return InvalidArg("NoProfile", "the camera has one profile, main");
    WriteProfile(builder, respond(), one ? "Profile" : "Profiles");
    return Answer(builder);
  }
  case Operation::kGetVideoSources: {
    xmlNode *source = builder.AddChild(respond(), onvif::kMedia, "VideoSources");
    builder.SetAttribute(source, "token", "video");
    builder.AddChild(source, onvif::kSchema, "Framerate", "25");
    xmlNode *resolution = builder.AddChild(source, onvif::kSchema, "Resolution");
    builder.AddChild(resolution, onvif::kSchema, "Width", "1920");
    builder.AddChild(resolution, onvif::kSchema, "Height", "1080");
    return Answer(builder);
  }
  case Operation::kGetStreamUri: {
    // Less strict than the profile request above: a missing token is accepted, and only a
    // different one is refused.
    if (auto token = onvif::RequestText(request, "ProfileToken"); token && *token != "main")
      return InvalidArg("NoProfile", "the camera has one profile, main");
    xmlNode *uri = builder.AddChild(respond(), onvif::kMedia, "MediaUri");
    // The address is the one stored now, so a client has to ask again after the camera's address
    // has changed.
    builder.AddChild(uri, onvif::kSchema, "Uri", "rtsp://" + camera.ipv4.address + ":554/main");
    builder.AddChild(uri, onvif::kSchema, "InvalidAfterConnect", "false");
    builder.AddChild(uri, onvif::kSchema, "InvalidAfterReboot", "false");
    builder.AddChild(uri, onvif::kSchema, "Timeout", "PT0S");
    return Answer(builder);
  }
  }
  // Reached by each operation that has no case above. The switch has no default, so a compiler can
  // warn about a missing enumerator.
  return FaultAnswer(FaultCode::kReceiver, {"ActionNotSupported"},
                     "the camera does not serve this operation");
}

} // namespace camsim
