// The simulated cameras' state and its persistence. Every camera of one simulator lives in one file
// (mode 0600: it holds verifiers and Wi-Fi keys), rewritten whole through a temporary file and a rename for
// each change, so that a camera killed at any moment comes back with its last complete state.
#pragma once

#include "sdk/protocol/mac_text.h"
#include "sdk/protocol/srp.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace camsim {

constexpr std::size_t kAccountCount = 32;
constexpr std::uint16_t kDefaultLoginPort = 8000;
constexpr std::string_view kAdminAccount = "admin"; // account 0

using sdk::protocol::FormatMac;
using sdk::protocol::MacAddress;
using sdk::protocol::ParseMac;

struct Ipv4Settings {
  std::string address; // dotted IPv4 texts; gateway and DNS servers may be empty
  std::string mask;
  std::string gateway;
  bool dhcp = false;
  std::string dns1;
  std::string dns2;
  bool operator==(const Ipv4Settings &) const = default;
};

// What an ONVIF account may do, as ONVIF's user levels name them.
enum class AccountLevel { kAdministrator, kOperator, kUser };

// An account slot; a slot with an empty name is unused and has no verifier.
struct Account {
  std::string name;
  std::optional<sdk::protocol::SrpVerifier> verifier;
  // ONVIF cameras only: the password itself, which PasswordDigest and HTTP Digest need to check a proof.
  // Secret: kept in the owner-only state file, never printed or logged.
  std::string password;
  AccountLevel level = AccountLevel::kAdministrator;
  bool operator==(const Account &) const = default;
};

// A network that the camera can see.
struct VisibleNetwork {
  std::string ssid; // UTF-8, at most 32 bytes
  std::uint32_t mode = 0;
  std::uint32_t security = 0;
  std::uint32_t channel = 0;
  std::uint32_t signal = 0;
  std::uint32_t speed = 0;
  bool operator==(const VisibleNetwork &) const = default;
};

// The network the camera is told to join; configured is false until the first wireless write.
struct WifiConfig {
  bool configured = false;
  std::string ssid; // the bytes as written, UTF-8
  std::uint32_t mode = 0;
  std::uint32_t security = 0;
  std::string key; // secret: never printed or logged
  bool operator==(const WifiConfig &) const = default;
};

// Which face a camera shows: our own discovery and login, or ONVIF's WS-Discovery and device service.
enum class Protocol { kNative, kOnvif };

constexpr std::uint16_t kDefaultHttpPort = 80;
constexpr std::uint16_t kDefaultHttpsPort = 443;

// What only an ONVIF camera has.
struct OnvifSettings {
  std::string endpointReference{}; // "urn:uuid:…", made with the camera and kept for good
  std::uint16_t httpPort = kDefaultHttpPort;
  std::uint16_t httpsPort = kDefaultHttpsPort;
  bool http = true; // at least one of the two is on
  bool https = true;
  std::int64_t clockOffsetSeconds = 0; // the camera's clock minus the host's
  bool ntp = false;                    // the date and time setting: NTP or manual (the offset above)
  std::string timeZone = "UTC0";       // POSIX TZ text, as the camera was told
  bool daylightSavings = false;
  bool dnsFromDhcp = false; // DNS servers from DHCP (the pool gives none) rather than ipv4's dns1, dns2
  // The HTTPS face's self-signed certificate and its key (PEM), made with the camera; the key is secret.
  std::string certificatePem{};
  std::string privateKeyPem{};
  bool operator==(const OnvifSettings &) const = default;
};

struct Camera {
  Protocol protocol = Protocol::kNative;
  std::string serial;
  MacAddress mac{};
  std::string label;
  Ipv4Settings ipv4;
  std::uint16_t loginPort = kDefaultLoginPort;
  std::array<Account, kAccountCount> accounts;
  std::vector<VisibleNetwork> networks;
  WifiConfig wifi;
  OnvifSettings onvif; // for Protocol::kOnvif only
  bool operator==(const Camera &) const = default;
};

// "Administrator", "Operator" or "User", as ONVIF and the state file name them.
std::string_view AccountLevelName(AccountLevel level);
std::optional<AccountLevel> ParseAccountLevel(std::string_view name);

// "native" or "onvif", as the command line, the state file and status name them.
std::string_view ProtocolName(Protocol protocol);
std::optional<Protocol> ParseProtocol(std::string_view name);
// A new random endpoint reference, "urn:uuid:" and a version 4 UUID; empty when the random generator fails.
std::string NewEndpointReference();
// "urn:uuid:" and a UUID in its 8-4-4-4-12 lower-case hexadecimal form.
bool IsEndpointReference(std::string_view text);
// The smallest and largest --clock-offset: ten years either way.
constexpr std::int64_t kMaxClockOffsetSeconds = 10LL * 366 * 24 * 3600;

// Dotted-decimal IPv4 text, four parts, no leading zeros.
bool IsDottedIpv4(std::string_view text);
// A dotted IPv4 mask whose one bits are contiguous from the top.
bool IsSubnetMask(std::string_view text);

// Writes every camera to path atomically (temporary file in the same folder, fsync, rename, fsync of the
// folder), mode 0600. False with a reason in error; the old file is then untouched.
bool SaveCameras(const std::filesystem::path &path, const std::vector<Camera> &cameras, std::string &error);
// Reads what SaveCameras wrote; nullopt with a reason in error for a missing, unreadable or malformed file.
std::optional<std::vector<Camera>> LoadCameras(const std::filesystem::path &path, std::string &error);

// Holds the state file for one running simulator, so that two never write the same file (one would lose the
// other's changes). It also removes temporary files that a killed simulator left behind.
class StateLock {
public:
  // False with a reason when the file is in use or the lock can't be made.
  bool Acquire(const std::filesystem::path &statePath, std::string &error);
  ~StateLock();

private:
  int fd_ = -1;
};

// The cameras of a running simulator, shared by its login servers and its discovery responders. Every
// change goes through Update, which saves before it commits: a change that could not be saved is not made.
class CameraStore {
public:
  CameraStore(std::filesystem::path path, std::vector<Camera> cameras);

  std::size_t Count() const;
  // A copy of camera index, taken under the store's lock.
  Camera Get(std::size_t index) const;
  std::vector<Camera> GetAll() const;

  // Runs change on a copy of camera index; if it returns kNoError, saves every camera and commits the
  // copy, runs committed, then tells the observers. Returns change's code, or kStorageFailed when the save
  // failed. Whoever asked for the change answers in committed: the observers may move the camera's address
  // away from the one that the request came in on.
  std::uint32_t Update(std::size_t index, const std::function<std::uint32_t(Camera &)> &change,
                       const std::function<void()> &committed = {});

  // Called after every committed change, outside the store's lock, with the camera before and after, in
  // the order they were added.
  // Discovery announces updates from here; the login server follows address changes from here.
  using Observer = std::function<void(std::size_t index, const Camera &before, const Camera &after)>;
  void AddObserver(Observer observer);

  const std::filesystem::path &Path() const { return path_; }

private:
  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::mutex updateMutex_; // one update at a time, so observers see changes in commit order
  std::vector<Camera> cameras_;
  std::vector<Observer> observers_;
};

// A new camera number index (0-based) of a simulator: serial, MAC and label derived from index, the given
// address on a /8 loopback-style mask, account 0 "admin" with a verifier of adminPassword, the other 31
// slots unused, the visible networks given, no wireless configuration.
Camera MakeCamera(std::size_t index, const std::string &address, std::uint16_t loginPort,
                  const std::string &adminPassword, std::vector<VisibleNetwork> networks);

} // namespace camsim
