/*
 * Turns simulated cameras into JSON and back, and guards the live copies that a running simulator
 * shares between threads. Saving goes through ToJson and a whole-file replace; loading goes
 * through FromJson, which checks values as it reads them and throws at the first bad one, so
 * LoadCameras yields either a complete list or an error text. StateLock keeps a second process off
 * the same file. CameraStore::Update ties these together: it changes a copy, saves it, then
 * commits it in memory and tells the observers. A field added to Camera has to be added to both
 * ToJson and FromJson, or it is lost at the next restart.
 */
#include "camsim/camera_state.h"

#include "sdk/onvif/ws_discovery.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/replace_file.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace camsim {

namespace {

using nlohmann::json;
using sdk::protocol::Bytes;

// LoadCameras accepts exactly this number, so raising it makes every existing file unreadable
// unless the loader learns to take the old one too. An added field can instead keep the number if
// FromJson gives it a default.
constexpr int kFileVersion = 1;

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: with a signed char, a byte such as 0xe9 would be negative and index
  // before the start of digits. Byte 0x4c gives "4c".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string ToHex(const Bytes &bytes) {
  return ToHex(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

// Inverse of ToHex. It accepts only the lower-case digits that ToHex writes, so "4C" throws; empty
// text gives an empty string.
std::string FromHex(const std::string &hex) {
  if (hex.size() % 2)
    throw std::invalid_argument("odd hexadecimal text");
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9')
        return c - '0';
      if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
      throw std::invalid_argument("bad hexadecimal digit");
    };
    // The shift binds tighter than the or: "4c" becomes 4 << 4 | 12 = 76.
    out += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
  }
  return out;
}

Bytes BytesFromHex(const std::string &hex) {
  const std::string raw = FromHex(hex);
  return Bytes(raw.begin(), raw.end());
}

// The checks of FromJson and its helpers end here or in an exception of the JSON library;
// LoadCameras catches both as std::exception and puts the text in its error.
void Require(bool ok, const std::string &what) {
  if (!ok)
    throw std::invalid_argument(what);
}

json ToJson(const Camera &camera) {
  json accounts = json::array();
  // Unused slots are left out, so each entry carries its slot number; without it, accounts behind
  // a gap would move to another slot on loading.
  for (std::size_t k = 0; k < kAccountCount; ++k) {
    const auto &account = camera.accounts[k];
    if (account.name.empty())
      continue;
    json entry = {{"slot", k}, {"name", account.name}};
    if (account.verifier) {
      entry["salt"] = ToHex(account.verifier->salt);
      entry["verifier"] = ToHex(account.verifier->verifier);
    }
    // The plain password is written for ONVIF cameras only; a native account is stored with its
    // salt and verifier alone.
    if (camera.protocol == Protocol::kOnvif) {
      entry["passwordHex"] = ToHex(account.password);
      entry["level"] = AccountLevelName(account.level);
    }
    accounts.push_back(entry);
  }
  json networks = json::array();
  for (const auto &n : camera.networks)
    networks.push_back({{"ssidHex", ToHex(n.ssid)},
                        {"mode", n.mode},
                        {"security", n.security},
                        {"channel", n.channel},
                        {"signal", n.signal},
                        {"speed", n.speed}});
  json out = {
      {"protocol", ProtocolName(camera.protocol)},
      {"serial", camera.serial},
      {"mac", FormatMac(camera.mac)},
      {"label", camera.label},
      {"ipv4",
       {{"address", camera.ipv4.address},
        {"mask", camera.ipv4.mask},
        {"gateway", camera.ipv4.gateway},
        {"dhcp", camera.ipv4.dhcp},
        {"dns1", camera.ipv4.dns1},
        {"dns2", camera.ipv4.dns2}}},
      {"loginPort", camera.loginPort},
      {"accounts", accounts},
      {"networks", networks},
      // Texts that the camera did not choose itself are kept as hexadecimal bytes: they need not be UTF-8.
      {"wifi",
       {{"configured", camera.wifi.configured},
        {"ssidHex", ToHex(camera.wifi.ssid)},
        {"mode", camera.wifi.mode},
        {"security", camera.wifi.security},
        {"keyHex", ToHex(camera.wifi.key)}}},
  };
  // Written under the same condition under which FromJson demands it: an ONVIF camera without this
  // object fails to load.
  if (camera.protocol == Protocol::kOnvif)
    out["onvif"] = {{"endpointReference", camera.onvif.endpointReference},
                    {"httpPort", camera.onvif.httpPort},
                    {"httpsPort", camera.onvif.httpsPort},
                    {"http", camera.onvif.http},
                    {"https", camera.onvif.https},
                    {"clockOffsetSeconds", camera.onvif.clockOffsetSeconds},
                    {"ntp", camera.onvif.ntp},
                    {"timeZone", camera.onvif.timeZone},
                    {"daylightSavings", camera.onvif.daylightSavings},
                    {"dnsFromDhcp", camera.onvif.dnsFromDhcp},
                    {"certificatePem", camera.onvif.certificatePem},
                    {"privateKeyPem", camera.onvif.privateKeyPem}};
  return out;
}

std::uint16_t Port(const json &value, const char *what) {
  // Read as a signed 64-bit number first, so that -1 or 70000 is refused here instead of wrapping
  // into a valid-looking port. 0 passes.
  const auto port = value.get<std::int64_t>();
  Require(port >= 0 && port <= 65535, std::string(what) + " out of range");
  return static_cast<std::uint16_t>(port);
}

std::uint32_t U32(const json &value) {
  // The parser marks a number as unsigned only if it is a whole number without a minus sign, so -1
  // and 1.5 are refused as well as anything above 4294967295.
  Require(value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX, "number out of range");
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

void RequireAddressOrEmpty(const std::string &text, const char *what) {
  Require(text.empty() || IsDottedIpv4(text), std::string(what) + " is not a dotted IPv4 address");
}

// Builds one camera or throws. The protocol is read first because it decides whether the ONVIF
// object is required and whether accounts carry a password and a level. Keys read with at() must
// be present; those read with value() may be missing, but a value of the wrong type still throws.
Camera FromJson(const json &j) {
  Camera camera;
  // Files from before the ONVIF face hold native cameras only.
  if (j.contains("protocol")) {
    auto protocol = ParseProtocol(j.at("protocol").get<std::string>());
    Require(protocol.has_value(), "unknown protocol");
    camera.protocol = *protocol;
  }
  if (camera.protocol == Protocol::kOnvif) {
    const auto &o = j.at("onvif");
    camera.onvif.endpointReference = o.at("endpointReference").get<std::string>();
    Require(IsEndpointReference(camera.onvif.endpointReference), "bad endpoint reference");
    camera.onvif.httpPort = Port(o.at("httpPort"), "HTTP port");
    camera.onvif.httpsPort = Port(o.at("httpsPort"), "HTTPS port");
    camera.onvif.http = o.at("http").get<bool>();
    camera.onvif.https = o.at("https").get<bool>();
    Require(camera.onvif.http || camera.onvif.https, "an ONVIF camera without HTTP and HTTPS");
    camera.onvif.clockOffsetSeconds = o.at("clockOffsetSeconds").get<std::int64_t>();
    Require(camera.onvif.clockOffsetSeconds >= -kMaxClockOffsetSeconds &&
                camera.onvif.clockOffsetSeconds <= kMaxClockOffsetSeconds,
            "clock offset out of range");
    // Files from before the device service lack what it added: a camera then comes as out of the box,
    // and its face makes its certificate when it starts.
    camera.onvif.ntp = o.value("ntp", false);
    // The fallback is the value the new OnvifSettings already holds, "UTC0", so the default lives
    // in the struct alone.
    camera.onvif.timeZone = o.value("timeZone", camera.onvif.timeZone);
    Require(!camera.onvif.timeZone.empty() && camera.onvif.timeZone.size() <= 64, "bad time zone");
    camera.onvif.daylightSavings = o.value("daylightSavings", false);
    camera.onvif.dnsFromDhcp = o.value("dnsFromDhcp", false);
    camera.onvif.certificatePem = o.value("certificatePem", "");
    camera.onvif.privateKeyPem = o.value("privateKeyPem", "");
    // Both texts empty is allowed, as is both filled; one without the other is refused.
    Require(camera.onvif.certificatePem.empty() == camera.onvif.privateKeyPem.empty(),
            "a certificate without its key");
  }
  camera.serial = j.at("serial").get<std::string>();
  camera.label = j.at("label").get<std::string>();
  auto mac = ParseMac(j.at("mac").get<std::string>());
  Require(mac.has_value(), "bad MAC address");
  camera.mac = *mac;
  const auto &ip = j.at("ipv4");
  // Positional: the order must follow the fields of Ipv4Settings. Four of them are strings, so a
  // swap would still compile. The network and Wi-Fi initialisers below depend on field order in
  // the same way.
  camera.ipv4 = {ip.at("address").get<std::string>(), ip.at("mask").get<std::string>(),
                 ip.at("gateway").get<std::string>(), ip.at("dhcp").get<bool>(),
                 ip.at("dns1").get<std::string>(),    ip.at("dns2").get<std::string>()};
  Require(IsDottedIpv4(camera.ipv4.address), "address is not a dotted IPv4 address");
  Require(IsSubnetMask(camera.ipv4.mask), "bad subnet mask");
  RequireAddressOrEmpty(camera.ipv4.gateway, "gateway");
  RequireAddressOrEmpty(camera.ipv4.dns1, "DNS server");
  RequireAddressOrEmpty(camera.ipv4.dns2, "DNS server");
  camera.loginPort = Port(j.at("loginPort"), "login port");
  for (const auto &entry : j.at("accounts")) {
    const auto slot = entry.at("slot").get<std::size_t>();
    Require(slot < kAccountCount, "account slot out of range");
    auto &account = camera.accounts[slot];
    // An empty name marks a free slot. This finds duplicates only because the next check refuses
    // empty names, so a slot already filled can't look free.
    Require(account.name.empty(), "account slot used twice");
    account.name = entry.at("name").get<std::string>();
    // Counted in bytes: 1 to 31.
    Require(!account.name.empty() && account.name.size() < 32, "bad account name");
    if (entry.contains("verifier"))
      account.verifier =
          sdk::protocol::SrpVerifier{BytesFromHex(entry.at("salt")), BytesFromHex(entry.at("verifier"))};
    if (camera.protocol == Protocol::kOnvif) {
      // An account from before the device service has no password it could check: it logs in nowhere.
      account.password = FromHex(entry.value("passwordHex", ""));
      // An entry without a level is read as an administrator; a level that is present but unknown
      // is an error.
      auto level = ParseAccountLevel(entry.value("level", "Administrator"));
      Require(level.has_value(), "unknown account level");
      account.level = *level;
    }
  }
  for (const auto &n : j.at("networks")) {
    camera.networks.push_back({FromHex(n.at("ssidHex")), U32(n.at("mode")), U32(n.at("security")),
                               U32(n.at("channel")), U32(n.at("signal")), U32(n.at("speed"))});
    // Checked after decoding, so the limit is 32 bytes of name, not 32 hexadecimal digits.
    Require(!camera.networks.back().ssid.empty() && camera.networks.back().ssid.size() <= 32,
            "bad network name");
  }
  const auto &w = j.at("wifi");
  camera.wifi = {w.at("configured").get<bool>(), FromHex(w.at("ssidHex")), U32(w.at("mode")),
                 U32(w.at("security")), FromHex(w.at("keyHex"))};
  return camera;
}

// Reads errno, so it must be called straight after the failing call, before another one can
// overwrite it.
std::string Reason(const std::string &what) {
  return what + ": " + std::strerror(errno);
}

} // namespace

std::string_view ProtocolName(Protocol protocol) {
  // Anything but kOnvif comes out as "native", so a further protocol needs its own branch here and
  // in ParseProtocol.
  return protocol == Protocol::kOnvif ? "onvif" : "native";
}

std::string_view AccountLevelName(AccountLevel level) {
  // With no default case, compilers can warn when a new level is not handled. A value outside the
  // enum falls through to "User", not to a stronger level.
  switch (level) {
  case AccountLevel::kAdministrator:
    return "Administrator";
  case AccountLevel::kOperator:
    return "Operator";
  case AccountLevel::kUser:
    return "User";
  }
  return "User";
}

std::optional<AccountLevel> ParseAccountLevel(std::string_view name) {
  // Compares with the names AccountLevelName gives, so the two can't drift apart; a new level must
  // be added to this list as well. The match is case-sensitive.
  for (auto level : {AccountLevel::kAdministrator, AccountLevel::kOperator, AccountLevel::kUser})
    if (name == AccountLevelName(level))
      return level;
  return std::nullopt;
}

std::optional<Protocol> ParseProtocol(std::string_view name) {
  if (name == "native")
    return Protocol::kNative;
  if (name == "onvif")
    return Protocol::kOnvif;
  return std::nullopt;
}

std::string NewEndpointReference() {
  return sdk::onvif::NewUuidUrn();
}

bool IsEndpointReference(std::string_view text) {
  constexpr std::string_view kPrefix = "urn:uuid:";
  // The whole text must be 9 + 36 = 45 characters. The version and variant digits of the UUID are
  // not checked.
  if (text.size() != kPrefix.size() + 36 || text.substr(0, kPrefix.size()) != kPrefix)
    return false;
  text.remove_prefix(kPrefix.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at offsets 8, 13, 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

bool IsDottedIpv4(std::string_view text) {
  // inet_pton takes exactly four decimal parts of at most 255 each, without leading zeros.
  if (text.empty() || text.size() > 15)
    return false;
  in_addr address{};
  // The copy supplies the terminating zero that inet_pton needs and a string_view does not
  // promise.
  return ::inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool IsSubnetMask(std::string_view text) {
  in_addr address{};
  if (!IsDottedIpv4(text) || ::inet_pton(AF_INET, std::string(text).c_str(), &address) != 1)
    return false;
  const std::uint32_t mask = ntohl(address.s_addr);
  return mask != 0 && (~mask & (~mask + 1)) == 0; // the zero bits form one run at the bottom
}

bool SaveCameras(const std::filesystem::path &path, const std::vector<Camera> &cameras, std::string &error) {
  json document = {{"version", kFileVersion}, {"cameras", json::array()}};
  for (const auto &camera : cameras)
    document["cameras"].push_back(ToJson(camera));
  std::string text;
  try {
    // dump throws on a string that is not UTF-8. Names and labels go in as plain text, so such a
    // byte in one of them makes the save fail here, before the file is touched.
    text = document.dump(2) + "\n";
  } catch (const json::exception &e) {
    error = std::string("cannot write the state: ") + e.what();
    return false;
  }

  return sdk::protocol::ReplaceFile(path, text, error);
}

std::optional<std::vector<Camera>> LoadCameras(const std::filesystem::path &path, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Reason("cannot read " + path.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const json document = json::parse(text.str());
    // Checked before any camera is read, so a file of another version is reported as that and not
    // as a missing field.
    Require(document.at("version").get<int>() == kFileVersion, "unknown state file version");
    std::vector<Camera> cameras;
    for (const auto &entry : document.at("cameras"))
      cameras.push_back(FromJson(entry));
    // An empty list is an error, so a successful load yields at least one camera.
    Require(!cameras.empty(), "no cameras");
    return cameras;
  } catch (const std::exception &e) {
    error = path.string() + " is not a camera state file: " + e.what();
    return std::nullopt;
  }
}

bool StateLock::Acquire(const std::filesystem::path &statePath, std::string &error) {
  // The lock sits on a file of its own because each save replaces the state file by a rename: a
  // lock on the state file would stay with the replaced one, and a second process could lock the
  // new one.
  const std::string lockPath = statePath.string() + ".lock";
  // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to a program started from
  // this process.
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error = Reason("cannot create " + lockPath);
    return false;
  }
  // LOCK_NB makes a second simulator fail at once instead of waiting. The kernel drops the lock
  // when the descriptor closes, also when the process is killed, so a leftover lock file blocks
  // nobody.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    error = statePath.string() + " is in use by another launara-camsim";
    return false;
  }
  // Temporary files of SaveCameras ("." name "." six characters) that no save is writing any more.
  const auto folder = statePath.has_parent_path() ? statePath.parent_path() : std::filesystem::path(".");
  // Done only once the lock is held; earlier, this could delete the temporary file of another
  // simulator in the middle of a save.
  const std::string prefix = "." + statePath.filename().string() + ".";
  std::error_code ignored;
  // Cleanup is best effort: a folder that can't be listed gives an empty loop, and Acquire still
  // succeeds.
  for (const auto &entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    // For "cams.json" this matches ".cams.json.a1B2c3" but not "cams.json.lock", which lacks the
    // leading dot.
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && entry.is_regular_file(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
  return true;
}

// Closing releases the lock. The lock file itself stays, since removing it could let two processes
// lock different files under one name.
StateLock::~StateLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

CameraStore::CameraStore(std::filesystem::path path, std::vector<Camera> cameras)
    : path_(std::move(path)), cameras_(std::move(cameras)) {}

std::size_t CameraStore::Count() const {
  std::lock_guard lock(mutex_);
  return cameras_.size();
}

Camera CameraStore::Get(std::size_t index) const {
  std::lock_guard lock(mutex_);
  // Throws std::out_of_range for an index past the last camera.
  return cameras_.at(index);
}

std::vector<Camera> CameraStore::GetAll() const {
  std::lock_guard lock(mutex_);
  return cameras_;
}

std::uint32_t CameraStore::Update(std::size_t index, const std::function<std::uint32_t(Camera &)> &change,
                                  const std::function<void()> &committed) {
  // Held to the end, through change, committed and the observers, so none of them may call Update
  // on this store: the mutex is not recursive. They may call Get and GetAll, because mutex_ is
  // free while they run.
  std::lock_guard order(updateMutex_);
  // This copy can't go stale, since cameras_ changes only in this method and updateMutex_ is held.
  std::vector<Camera> next = GetAll();
  const Camera before = next.at(index);
  // A refusal throws the copy away, so change may stop after altering some fields.
  if (const auto code = change(next[index]); code != sdk::protocol::kNoError)
    return code;
  std::string error;
  // Runs without mutex_, so readers are not held up by the disk; until the commit below they still
  // get the old camera.
  if (!SaveCameras(path_, next, error)) {
    std::fprintf(stderr, "launara-camsim: %s\n", error.c_str());
    return sdk::protocol::kStorageFailed;
  }
  const Camera after = next[index];
  std::vector<Observer> observers;
  {
    std::lock_guard lock(mutex_);
    cameras_[index] = after;
    // Copied so that the observers run without the lock. One added during the calls below first
    // hears of the next change.
    observers = observers_;
  }
  // The default argument is an empty function, and calling that would throw.
  if (committed)
    committed();
  // Observers are called even if change left the camera equal to what it was; one that cares must
  // compare before and after.
  for (const auto &observer : observers)
    observer(index, before, after);
  return sdk::protocol::kNoError;
}

void CameraStore::AddObserver(Observer observer) {
  // Takes only mutex_, so an observer can be added from inside a callback of Update.
  std::lock_guard lock(mutex_);
  observers_.push_back(std::move(observer));
}

// The result is a native camera, as Camera defaults to, with its ONVIF settings at their defaults.
// The last three bytes of the MAC carry the index, with 1 added to the last byte alone: index 0
// ends in 00:00:01, 255 in 00:00:00 and 256 in 00:01:01, so the addresses stay distinct for the
// first 2^24 cameras.
Camera MakeCamera(std::size_t index, const std::string &address, std::uint16_t loginPort,
                  const std::string &adminPassword, std::vector<VisibleNetwork> networks) {
  Camera camera;
  char serial[32];
  // Counts from 1 and pads to eight digits: index 0 ends in SIM00000001.
  std::snprintf(serial, sizeof serial, "LQ-5810A-SIM%08zu", index + 1);
  camera.serial = serial;
  // Locally administered unicast addresses, one per camera.
  camera.mac = {0x02,
                0x4c,
                0x51,
                static_cast<std::uint8_t>(index >> 16),
                static_cast<std::uint8_t>(index >> 8),
                static_cast<std::uint8_t>(index + 1)};
  camera.label = "LQ-5810A " + std::to_string(index + 1);
  camera.ipv4 = {address, "255.0.0.0", "", false, "", ""};
  camera.loginPort = loginPort;
  camera.accounts[0].name = std::string(kAdminAccount);
  // The verifier is computed from the account name as well as the password, so it must be made
  // with the name stored in the slot. The password itself is not kept in the camera.
  camera.accounts[0].verifier =
      sdk::protocol::MakeSrpVerifier(sdk::protocol::DefaultSrpParameters(), kAdminAccount, adminPassword);
  camera.networks = std::move(networks);
  return camera;
}

} // namespace camsim
