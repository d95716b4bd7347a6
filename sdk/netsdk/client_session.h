// One login to a camera: the connection, the password-authenticated exchange and the sealed requests.
// Every wait is bounded; after any failure of the connection or of a message the session is broken and
// every later request fails at once.
#pragma once

#include "sdk/protocol/bytes.h"
#include "sdk/protocol/session_crypto.h"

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

class ClientSession {
public:
  // Connects and logs in; returns kNoError and sets session, or the error code.
  static std::uint32_t Open(const std::string &address, std::uint16_t port, const std::string &user,
                            const std::string &password, const ClientOptions &options,
                            std::unique_ptr<ClientSession> &session);
  // Ends every Open in progress on any thread, as a camera that closes the connection would.
  static void EndOpening();
  ~ClientSession();
  ClientSession(const ClientSession &) = delete;
  ClientSession &operator=(const ClientSession &) = delete;

  // Reads record command into buffer, whose size the caller checked.
  std::uint32_t Get(std::uint32_t command, std::span<std::uint8_t> buffer);
  std::uint32_t Set(std::uint32_t command, std::span<const std::uint8_t> record);
  // Tells the camera the session ends, within the bound, and closes the connection.
  void Logout();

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

} // namespace sdk::netsdk
