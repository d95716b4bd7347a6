// One login to a camera over our own protocol: the connection, the password-authenticated exchange and the
// sealed requests. Every wait is bounded; after any failure of the connection or of a message the session
// is broken and every later request fails at once.
#pragma once

#include "sdk/netsdk/device_backend.h"
#include "sdk/protocol/bytes.h"
#include "sdk/protocol/session_crypto.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace sdk::netsdk {

class ClientSession final : public DeviceSession {
public:
  // Connects and logs in; returns kNoError and sets session, or the error code.
  static std::uint32_t Open(const std::string &address, std::uint16_t port, const std::string &user,
                            const std::string &password, const ClientOptions &options,
                            std::unique_ptr<ClientSession> &session);
  // Ends every Open in progress on any thread, as a camera that closes the connection would.
  static void EndOpening();
  ~ClientSession() override;
  ClientSession(const ClientSession &) = delete;
  ClientSession &operator=(const ClientSession &) = delete;

  // Reads record command into buffer, whose size the caller checked.
  std::uint32_t Get(std::uint32_t command, std::span<std::uint8_t> buffer) override;
  std::uint32_t Set(std::uint32_t command, std::span<const std::uint8_t> record) override;
  // Tells the camera the session ends, within the bound, and closes the connection.
  void Logout() override;

private:
  ClientSession(int fd, std::unique_ptr<protocol::SessionCipher> cipher, ClientOptions options);
  // One request and its response; breaks the session on any failure but a refusal by the camera.
  std::uint32_t Exchange(const protocol::Bytes &request, protocol::Bytes &record);
  void Close();

  int fd_;
  std::unique_ptr<protocol::SessionCipher> cipher_;
  ClientOptions options_;
  std::uint32_t broken_ = 0; // the error that ended the session, 0 while it works
};

// Our own protocol: the native backend, which takes every login that no other protocol claims.
class NativeBackend final : public DeviceBackend {
public:
  bool Claims(const LoginTarget &, const ClientOptions &) override { return true; }
  void EndLogins() override { ClientSession::EndOpening(); }
  std::uint32_t Login(const LoginTarget &target, const std::string &user, const std::string &password,
                      const ClientOptions &options, std::unique_ptr<DeviceSession> &session) override;
};

} // namespace sdk::netsdk
