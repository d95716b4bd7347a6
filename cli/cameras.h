// The camera operations of launara-setup over the two libraries' C functions: the live list that the
// discovery library's events keep, the address change by MAC, and the login with its numbered records.
// Every call is the wizard's call with the wizard's record; what differs is only who waits and how long.
#pragma once

#include "cli/failures.h"
#include "cli/libraries.h"
#include "cli/plan.h"
#include "sdk/layout/device_record.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cli {

using Clock = std::chrono::steady_clock;

// One camera as the discovery library last described it.
struct Camera {
  std::string mac, identity, ip, mask, gateway, label, deviceType;
  std::uint16_t loginPort = 0, httpPort = 0;
  bool dhcp = false;
  std::uint64_t revision = 0; // the event count when it was last described

  bool Onvif() const { return sdk::layout::device_record::IsOnvif(deviceType); }
  // "native" or "onvif".
  const char *Protocol() const { return Onvif() ? "onvif" : "native"; }
  bool Encrypted() const { return sdk::layout::device_record::IsEncrypted(deviceType, loginPort, httpPort); }
};

// The live list, kept from the discovery library's events on its own thread.
class Discovery {
public:
  explicit Discovery(const Libraries &libraries) : l_(libraries) {}
  ~Discovery();
  Discovery(const Discovery &) = delete;
  Discovery &operator=(const Discovery &) = delete;

  bool Start();
  void Inquire();
  std::vector<Camera> Cameras() const;
  std::uint64_t Revision() const;
  // Waits until some camera with mac satisfies done, or until deadline; the camera, or nullopt.
  template <typename Done>
  std::optional<Camera> WaitFor(const std::string &mac, Clock::time_point deadline, Done done) const {
    std::unique_lock lock(mutex_);
    std::optional<Camera> found;
    changed_.wait_until(lock, deadline, [&] {
      for (const auto &camera : live_)
        if (camera.mac == mac && done(camera)) {
          found = camera;
          return true;
        }
      return false;
    });
    return found;
  }

private:
  static void OnEvent(const void *record, void *user);

  const Libraries &l_;
  bool started_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Camera> live_;
  std::uint64_t revision_ = 0;
};

// The new settings of one camera.
struct Target {
  bool dhcp = false;
  AddressSettings settings;
};

// The discovery library's code of an address change that the camera refused for its password.
constexpr int kWrongPasswordCode = 6;

// The address change by MAC; 0 when the camera took it, else the discovery library's code.
int ChangeAddress(const Libraries &l, const std::string &mac, const std::string &password,
                  const Target &target);

// One network the camera sees, with the camera's own bytes of its name.
struct WifiNetwork {
  std::string name;
  std::uint32_t mode = 0, security = 0, channel = 0, signal = 0, speed = 0;
};
std::string SecurityName(std::uint32_t security);

// The network to join and its key, for the settings record.
struct WifiChoice {
  WifiNetwork network;
  std::string key;
};

// The camera's network record (command 1000), as far as anyone reads it.
struct NetworkSettings {
  std::string ip, mask, gateway, dns1, dns2;
  bool dhcp = false;
};

// One login, closed when it goes.
class Login {
public:
  Login(const Libraries &l, const std::string &ip, std::uint16_t port, const std::string &user,
        const std::string &password);
  ~Login();
  Login(const Login &) = delete;
  Login &operator=(const Login &) = delete;

  bool Ok() const { return handle_ >= 0; }
  // The device library's code of a failed login; 1 is a wrong user name or password.
  std::uint32_t Error() const { return error_; }
  bool Refused() const { return !Ok() && error_ == 1; }
  // Consent for this login to send a new password or Wi-Fi key unencrypted; false when the library has no
  // such function or refused the call.
  bool AllowUnencryptedSecrets() const;
  // The camera's rules for a new password, where the library and the camera tell them.
  std::optional<NET_DVR_PASSWORD_RULES> PasswordRules() const;

  std::optional<NetworkSettings> ReadNetwork() const;
  // Reads the network record, puts both DNS servers in and writes it back; 0 or the library's code.
  std::uint32_t WriteDns(const std::string &dns1, const std::string &dns2) const;
  std::optional<std::vector<WifiNetwork>> ReadWifiList() const;
  // The address settings with the network to join (or none) in one record; 0 or the library's code.
  std::uint32_t WriteWireless(const Target &target, const std::string &mac,
                              const std::optional<WifiChoice> &wifi) const;
  // The new password in every account named user; 0 when a write was taken, kNoSuchAccount when no account
  // has that name, else the library's code of the last refused write.
  static constexpr std::uint32_t kNoSuchAccount = UINT32_MAX;
  // A failure that the library gave no code for.
  static constexpr std::uint32_t kNoCode = UINT32_MAX - 1;
  std::uint32_t ChangePassword(const std::string &user, const std::string &newPassword) const;
  void Logout();

private:
  // The library's code of the call that just failed; never 0.
  std::uint32_t LastError() const;
  // A whole numbered record, read into a zeroed buffer of its size.
  std::optional<std::vector<std::uint8_t>> Read(std::uint32_t command, std::size_t size) const;

  const Libraries &l_;
  std::int32_t handle_ = -1;
  std::uint32_t error_ = 0;
};

} // namespace cli
