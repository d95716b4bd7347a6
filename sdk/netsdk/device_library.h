// The library behind the seven C functions: its protocols, and the open logins by handle. A login picks its
// protocol, and every later call on its handle goes to that protocol's session. Handles count up from 0 and
// are never issued twice in the library's lifetime.
#pragma once

#include "sdk/layout/config_records.h"
#include "sdk/netsdk/device_backend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk::netsdk {

class DeviceLibrary {
public:
  // backends: the native protocol first, then the others in the order they are asked for a claim.
  explicit DeviceLibrary(std::vector<std::unique_ptr<DeviceBackend>> backends);

  // Logs in through the first protocol after the native one that claims target, else the native one.
  // Returns the new handle, or -1 and sets code.
  std::int32_t Login(const LoginTarget &target, const std::string &user, const std::string &password,
                     const ClientOptions &options, std::uint32_t &code);
  std::uint32_t Logout(std::int32_t handle);
  // The record calls check the command, its direction and size before anything is sent.
  std::uint32_t Get(std::int32_t handle, std::uint32_t command, void *buffer, std::uint32_t size);
  std::uint32_t Set(std::int32_t handle, std::uint32_t command, const void *buffer, std::uint32_t size);
  // The consent of handle's login to send secrets unencrypted, for that login only.
  std::uint32_t AllowPlainSecrets(std::int32_t handle, bool allow);
  // The password rules of handle's camera.
  std::uint32_t GetPasswordRules(std::int32_t handle, PasswordRules &rules);
  // Ends the logins in progress, and closes every open login at once: the connection's end tells the
  // camera, no goodbye is waited for.
  void CloseAll();

private:
  // A login with its own lock, so that a call on one handle never waits for a call on another.
  struct OpenLogin {
    std::mutex mutex;
    std::unique_ptr<DeviceSession> session;
  };
  std::shared_ptr<OpenLogin> Find(std::int32_t handle);
  // Runs call on the handle's open session, under its lock.
  template <typename Call> std::uint32_t OnSession(std::int32_t handle, Call call);
  // Runs call on the handle's session, under its lock, once the record call passed the command table.
  template <typename Call>
  std::uint32_t OnRecord(std::int32_t handle, std::uint32_t command, layout::records::Direction direction,
                         const void *buffer, std::uint32_t size, Call call);
  DeviceBackend &Pick(const LoginTarget &target, const ClientOptions &options);

  std::vector<std::unique_ptr<DeviceBackend>> backends_;
  std::mutex mutex_;
  std::map<std::int32_t, std::shared_ptr<OpenLogin>> logins_;
  std::int32_t nextHandle_ = 0;
};

} // namespace sdk::netsdk
