/*
 * Keeps a live list of cameras from discovery events, and reads or changes camera settings through
 * fixed-layout byte records. Events arrive at OnEvent, which decodes the record, updates the list
 * and the revision under the mutex and then wakes the waiters in the header's WaitFor. A login
 * holds one library handle that its reads and writes pass along, and the code of a failed call is
 * fetched before another library call is made. The writing methods return 0 for success, so a
 * failure without a code is turned into a nonzero value.
 */
#include "cli/cameras.h"

#include "sdk/layout/address_change_record.h"
#include "sdk/layout/config_records.h"
#include "sdk/layout/device_record.h"
#include "sdk/layout/record_bytes.h"

#include <algorithm>
#include <array>

namespace cli {
namespace {

namespace device = sdk::layout::device_record;
namespace change = sdk::layout::address_change;
namespace records = sdk::layout::records;
using record_bytes::ReadText;
using record_bytes::ReadU16;
using record_bytes::ReadU32;
using record_bytes::WriteText;
using record_bytes::WriteU16;
using record_bytes::WriteU32;
using record_bytes::WriteU8;

constexpr char kDhcpMask[] = "255.255.255.0"; // what the wizard sends as the mask of a DHCP camera
constexpr std::uint16_t kDevicePort = 8000;
constexpr std::uint16_t kHttpPort = 80;

enum EventKind : std::int32_t { kAppeared = 1, kChanged = 2, kGone = 3, kAppearedAgain = 4 };

// Gives the six bytes of a MAC text, or nullopt when MacKey finds no key in it. It relies on that
// key holding twelve hex digits: "0a1b2c3d4e5f" gives 0x0a, 0x1b, 0x2c and so on, and stoi throws
// on a pair that does not start with a hex digit.
std::optional<std::array<std::uint8_t, 6>> MacBytes(const std::string &text) {
  const auto key = MacKey(text);
  if (!key)
    return std::nullopt;
  std::array<std::uint8_t, 6> mac{};
  for (std::size_t i = 0; i < mac.size(); ++i)
    mac[i] = static_cast<std::uint8_t>(std::stoi(key->substr(2 * i, 2), nullptr, 16));
  return mac;
}

} // namespace

// The library was given this object's address for its events, so it is told to stop before the
// members go, but only if Start succeeded.
Discovery::~Discovery() {
  if (started_)
    l_.SADP_Stop();
}

bool Discovery::Start() {
  started_ = l_.SADP_Start_V30(&Discovery::OnEvent, 1, this) != 0;
  return started_;
}

void Discovery::Inquire() {
  l_.SADP_SendInquiry();
}

std::vector<Camera> Discovery::Cameras() const {
  std::lock_guard lock(mutex_);
  return live_;
}

std::uint64_t Discovery::Revision() const {
  std::lock_guard lock(mutex_);
  return revision_;
}

void Discovery::OnEvent(const void *record, void *user) {
  auto *self = static_cast<Discovery *>(user);
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), device::kSize);
  Camera camera;
  camera.mac = ReadText(bytes, device::kMac, device::kMacWidth);
  camera.identity = ReadText(bytes, device::kIdentity, device::kIdentityWidth);
  camera.ip = ReadText(bytes, device::kAddress, device::kAddressWidth);
  camera.mask = ReadText(bytes, device::kMask, device::kMaskWidth);
  camera.gateway = ReadText(bytes, device::kGateway, device::kGatewayWidth);
  camera.label = ReadText(bytes, device::kLabel, device::kLabelWidth);
  camera.deviceType = ReadText(bytes, device::kDeviceType, device::kDeviceTypeWidth);
  camera.loginPort = ReadU16(bytes, device::kLoginPort);
  camera.httpPort = ReadU16(bytes, device::kHttpPort);
  camera.dhcp = bytes[device::kDhcp] == 1;
  const auto kind = record_bytes::ReadI32(bytes, device::kResultKind);
  // Without a MAC there is nothing to match the camera by; the event leaves list and revision
  // alone and wakes nobody.
  if (camera.mac.empty())
    return;
  // Both MAC and identity must match, so two devices that report one MAC with different identities
  // keep separate entries.
  const auto same = [&](const Camera &other) {
    return other.mac == camera.mac && other.identity == camera.identity;
  };
  {
    std::lock_guard lock(self->mutex_);
    // Counted under the same lock as the list change, and also for a kind that none of the
    // branches below handles.
    camera.revision = ++self->revision_;
    // The wizard's list rules: a sighting appends, a change updates, a goodbye takes every copy.
    if (kind == kAppeared || kind == kAppearedAgain) {
      // Dropping the earlier entry first keeps a repeated sighting from listing the camera twice;
      // it moves to the end instead.
      std::erase_if(self->live_, same);
      self->live_.push_back(camera);
    } else if (kind == kChanged) {
      for (auto &known : self->live_)
        if (same(known))
          known = camera;
    } else if (kind == kGone) {
      std::erase_if(self->live_, same);
    }
  }
  // Sent after the lock is released, so a woken waiter does not block on it at once. WaitFor
  // checks its condition again, so an event of another camera only costs it a look at the list.
  self->changed_.notify_all();
}

int ChangeAddress(const Libraries &l, const std::string &mac, const std::string &password,
                  const Target &target) {
  // Zeroed first, so a field not written below goes out as zeros. The ports are fixed because
  // Target has none: each change sends 8000 and 80.
  std::array<std::uint8_t, change::kSize> record{};
  WriteText(record, change::kAddress, change::kTextWidth, target.settings.ip);
  WriteText(record, change::kMask, change::kTextWidth, target.dhcp ? kDhcpMask : target.settings.mask);
  WriteText(record, change::kGateway, change::kTextWidth, target.settings.gateway);
  WriteU16(record, change::kLoginPort, kDevicePort);
  WriteU8(record, change::kDhcp, target.dhcp ? 1 : 0);
  WriteU16(record, change::kHttpPort, kHttpPort);
  if (l.SADP_ModifyDeviceNetParam(mac.c_str(), password.c_str(), record.data()))
    return 0;
  // 0 means success to the caller, so a failure for which the library has no code becomes -1.
  const int code = l.SADP_GetLastError();
  return code == 0 ? -1 : code;
}

std::string SecurityName(std::uint32_t security) {
  switch (security) {
  case 0:
    return "open";
  case 1:
    return "WEP";
  case 2:
    return "WPA-PSK";
  case 3:
    return "WPA-Enterprise";
  case 4:
    return "WPA2-PSK";
  default:
    return "unknown (" + std::to_string(security) + ")";
  }
}

Login::Login(const Libraries &l, const std::string &ip, std::uint16_t port, const std::string &user,
             const std::string &password)
    : l_(l) {
  std::array<std::uint8_t, 80> info{};
  handle_ = l_.NET_DVR_Login_V30(ip.c_str(), port, user.c_str(), password.c_str(), info.data());
  if (handle_ < 0)
    error_ = l_.NET_DVR_GetLastError();
}

Login::~Login() {
  Logout();
}

bool Login::AllowUnencryptedSecrets() const {
  // Ok comes first so that a failed login does not pass its handle of -1, and the pointer is
  // tested because the library may lack the function.
  return Ok() && l_.NET_DVR_AllowUnencryptedSecrets && l_.NET_DVR_AllowUnencryptedSecrets(handle_, 1) != 0;
}

std::optional<NET_DVR_PASSWORD_RULES> Login::PasswordRules() const {
  NET_DVR_PASSWORD_RULES rules{};
  if (!Ok() || !l_.NET_DVR_GetPasswordRules || !l_.NET_DVR_GetPasswordRules(handle_, &rules))
    return std::nullopt;
  return rules;
}

std::uint32_t Login::LastError() const {
  const auto code = l_.NET_DVR_GetLastError();
  // kNoCode keeps a failure without a code from reading as 0, which the write methods return for
  // success.
  return code == 0 ? kNoCode : code;
}

void Login::Logout() {
  if (handle_ >= 0)
    l_.NET_DVR_Logout_V30(handle_);
  // Clearing the handle makes a second call do nothing, such as the destructor's after an explicit
  // Logout.
  handle_ = -1;
}

std::optional<std::vector<std::uint8_t>> Login::Read(std::uint32_t command, std::size_t size) const {
  std::vector<std::uint8_t> record(size, 0);
  std::uint32_t returned = 0;
  if (!l_.NET_DVR_GetDVRConfig(handle_, command, -1, record.data(), static_cast<std::uint32_t>(size),
                               &returned))
    return std::nullopt;
  return record;
}

std::optional<NetworkSettings> Login::ReadNetwork() const {
  namespace n = records::network;
  const auto read = Read(records::kGetNetworkConfig, records::kNetworkConfigSize);
  if (!read)
    return std::nullopt;
  const auto &record = *read;
  const auto w = records::kAddressTextSize;
  return NetworkSettings{ReadText(record, n::kAddress, w), ReadText(record, n::kMask, w),
                         ReadText(record, n::kGateway, w), ReadText(record, n::kDns1, w),
                         ReadText(record, n::kDns2, w),    record[n::kDhcp] == 1};
}

std::uint32_t Login::WriteDns(const std::string &dns1, const std::string &dns2) const {
  namespace n = records::network;
  auto read = Read(records::kGetNetworkConfig, records::kNetworkConfigSize);
  if (!read)
    return LastError();
  // The record goes back as it was read except for the two DNS fields, so address, mask and
  // gateway keep the camera's values.
  auto &record = *read;
  WriteText(record, n::kDns1, records::kAddressTextSize, dns1);
  WriteText(record, n::kDns2, records::kAddressTextSize, dns2);
  if (l_.NET_DVR_SetDVRConfig(handle_, records::kSetNetworkConfig, -1, record.data(),
                              records::kNetworkConfigSize))
    return 0;
  return LastError();
}

std::optional<std::vector<WifiNetwork>> Login::ReadWifiList() const {
  namespace w = records::wifilist;
  const auto read = Read(records::kGetWirelessList, records::kWirelessListSize);
  if (!read)
    return std::nullopt;
  const auto &record = *read;
  std::vector<WifiNetwork> networks;
  // The count comes from the camera; capping it keeps the loop within kMaxEntries entries,
  // whatever number arrives.
  const std::size_t count = std::min<std::size_t>(ReadU32(record, w::kCount), w::kMaxEntries);
  for (std::size_t k = 0; k < count; ++k) {
    const auto entry = w::EntryOffset(k);
    networks.push_back({ReadText(record, entry + w::kName, w::kNameSize), ReadU32(record, entry + w::kMode),
                        ReadU32(record, entry + w::kSecurity), ReadU32(record, entry + w::kChannel),
                        ReadU32(record, entry + w::kSignal), ReadU32(record, entry + w::kSpeed)});
  }
  return networks;
}

std::uint32_t Login::WriteWireless(const Target &target, const std::string &mac,
                                   const std::optional<WifiChoice> &wifi) const {
  namespace c = records::wificonfig;
  const auto w = records::kAddressTextSize;
  // Built from zeros rather than from a record read first, so what is not written here reaches the
  // camera as zero.
  std::vector<std::uint8_t> record(records::kWirelessConfigSize, 0);
  WriteU32(record, c::kSize, records::kWirelessConfigSize);
  const auto &s = target.settings;
  WriteText(record, c::kAddress, w, s.ip);
  WriteText(record, c::kMask, w, target.dhcp ? kDhcpMask : s.mask);
  WriteText(record, c::kGateway, w, s.gateway);
  WriteText(record, c::kDns1, w, s.dns1);
  WriteText(record, c::kDns2, w, s.dns2);
  if (const auto bytes = MacBytes(mac))
    std::copy(bytes->begin(), bytes->end(), record.begin() + c::kMac);
  WriteU32(record, c::kDhcp, target.dhcp ? 1 : 0);
  WriteU32(record, c::kDhcpAgain, target.dhcp ? 1 : 0);
  // Without a choice the name, mode, security and key fields stay zero.
  if (wifi) {
    const auto &n = wifi->network;
    WriteText(record, c::kName, c::kNameSize, n.name);
    WriteU32(record, c::kMode, n.mode);
    WriteU32(record, c::kSecurity, n.security);
    // The numbers are those of SecurityName. Security 4 with an 11-character key writes length 11,
    // the key and the flag; 0 and 3 take neither branch, so no key is sent.
    if (n.security == 1) {
      WriteU32(record, c::kWepFields + 8, 1);
      WriteText(record, c::kWepKey, c::kWepMaxKey + 1, wifi->key);
    } else if (n.security == 2 || n.security == 4) {
      WriteU32(record, c::kPskLength, static_cast<std::uint32_t>(wifi->key.size()));
      WriteText(record, c::kPskKey, c::kPskKeySize, wifi->key);
      WriteU8(record, c::kPskFlag, 1);
    }
  }
  if (l_.NET_DVR_SetDVRConfig(handle_, records::kSetWirelessConfig, -1, record.data(),
                              records::kWirelessConfigSize))
    return 0;
  return LastError();
}

std::uint32_t Login::ChangePassword(const std::string &user, const std::string &newPassword) const {
  namespace a = records::accounts;
  auto read = Read(records::kGetUserAccounts, records::kUserAccountsSize);
  if (!read)
    return LastError();
  auto &record = *read;
  bool written = false;
  // Starts as the answer for a list without the name; a refused write replaces it with the
  // library's code.
  std::uint32_t refused = kNoSuchAccount;
  for (std::size_t k = 0; k < a::kCount; ++k) {
    const auto entry = a::EntryOffset(k);
    if (ReadText(record, entry + a::kName, a::kNameSize) != user)
      continue;
    // Each match is written at once, as the wizard does; a second one goes out with both changes.
    WriteText(record, entry + a::kPassword, a::kPasswordSize, newPassword);
    if (l_.NET_DVR_SetDVRConfig(handle_, records::kSetUserAccounts, -1, record.data(),
                                records::kUserAccountsSize))
      written = true;
    else
      refused = LastError();
  }
  // One taken write is enough: with two matching accounts, the first refused and the second taken,
  // the result is 0 and the refusal is dropped.
  return written ? 0 : refused;
}

} // namespace cli
