// One protocol inside libHCNetSDK.so: how a login to a camera is made, and what a login then does with the
// numbered records. The C functions know only these two interfaces; each protocol is a room of its own
// behind them.
#pragma once

#include "sdk/protocol/error_codes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace sdk::netsdk {

struct ClientOptions {
  std::chrono::milliseconds connectTimeout{3000};
  // Bound for one exchange: a request sent and its whole answer received. The camera's delay after a
  // wrong password stays well below it.
  std::chrono::milliseconds exchangeTimeout{5000};
};

// The camera a login is for: the address and port that discovery reported, as the caller passes them on.
struct LoginTarget {
  std::string address;
  std::uint16_t port = 0;
};

// The rules a new password must keep, as the camera states them.
struct PasswordRules {
  std::int32_t minLength = 0;
  std::int32_t upperCase = 0;
  std::int32_t digits = 0;
  std::int32_t specialCharacters = 0;
  bool noUserName = false; // the password may not contain the account's name
};

// One open login. Every call returns an ErrorCode; the caller holds the login's own lock around each.
class DeviceSession {
public:
  virtual ~DeviceSession() = default;
  // Reads record command into buffer, whose size the caller checked against the command table.
  virtual std::uint32_t Get(std::uint32_t command, std::span<std::uint8_t> buffer) = 0;
  // Writes record command, whose size the caller checked.
  virtual std::uint32_t Set(std::uint32_t command, std::span<const std::uint8_t> record) = 0;
  // Tells the camera the login ends, within the bound; the session takes no call after it.
  virtual void Logout() = 0;
  // Whether a new password or a Wi-Fi key may go to the camera unencrypted in this login. A protocol
  // that never sends a secret in the clear has nothing to allow.
  virtual std::uint32_t AllowPlainSecrets(bool) { return protocol::kNoError; }
  // The camera's password rules. A protocol whose cameras state none has no such call.
  virtual std::uint32_t GetPasswordRules(PasswordRules &) { return protocol::kUnknownCommand; }
};

class DeviceBackend {
public:
  virtual ~DeviceBackend() = default;
  // Whether this protocol takes the login to target. Asked before the login, in the library's order, of
  // every protocol but the native one, which takes every login that no other protocol claims. A claim
  // is bounded by options and may ask the camera.
  virtual bool Claims(const LoginTarget &target, const ClientOptions &options) = 0;
  // Logs in; returns kNoError and sets session, or the error code.
  virtual std::uint32_t Login(const LoginTarget &target, const std::string &user, const std::string &password,
                              const ClientOptions &options, std::unique_ptr<DeviceSession> &session) = 0;
  // Ends every Login in progress on any thread at once, as a camera that closes the connection would.
  virtual void EndLogins() = 0;
};

} // namespace sdk::netsdk
