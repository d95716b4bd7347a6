// The view's record of its one open device login. m_lUserID keeps a handle's value after its logout, so it
// cannot tell whether a login is open; this can. A camera has few session slots, and a leaked login locks
// the user out, so no login is left open and none is closed twice.
#pragma once

#include "discovery/device_record.h"
#include "platform/os/win_types.h"

#include <cstdint>
#include <optional>
#include <string>

class LoginRecord {
public:
  // One login as the operation that made it holds it; the serial tells two logins with the same handle
  // value apart.
  struct Ticket {
    LONG handle = -1;
    std::uint64_t serial = 0; // 0: no login
  };

  // A login at the head of a configuration operation. refusal is null when the login is open, else the
  // result the page is told: "0" when the camera refused the user name or password, "-5" when it was busy
  // (the page says to try again), "-1" otherwise.
  struct Attempt {
    Ticket ticket;
    const char *refusal = nullptr;
  };

  // Logs in to camera, first logging out the open login; the ticket's handle is negative when refused.
  Ticket Login(const DeviceRecord &camera, const std::string &user, const std::string &password);
  // Login, and when refused, why.
  Attempt LoginForOperation(const DeviceRecord &camera, const std::string &user, const std::string &password);
  // True when the camera refused the last login for its user name or password, not for anything else.
  static bool RefusedForPassword();
  // Logs ticket's login out, only while it is still the open one. By value: it may be Open() itself,
  // which the logout clears.
  void Logout(Ticket ticket);
  // The open login, or an empty ticket.
  Ticket Open() const { return open_; }
  bool IsOpen(const Ticket &ticket) const { return ticket.serial != 0 && ticket.serial == open_.serial; }

  // The person's consent that a new password or Wi-Fi key may go unencrypted to camera (one camera at a
  // time, by its device key, which an address change keeps): every later login to it passes the consent
  // on to the library. Kept in memory only, until withdrawn or given for another camera. False when the
  // library cannot take a consent.
  bool AllowUnencryptedSecrets(const DeviceRecord &camera);
  void WithdrawConsent();

private:
  Ticket open_;
  std::optional<DeviceRecord> consented_;
  std::uint64_t lastSerial_ = 0;
};

// Logs a login out when the operation that holds it ends, on every path; Logout does it earlier.
class ScopedLogout {
public:
  ScopedLogout(LoginRecord &logins, LoginRecord::Ticket ticket) : logins_(logins), ticket_(ticket) {}
  ~ScopedLogout() { Logout(); }
  ScopedLogout(const ScopedLogout &) = delete;
  ScopedLogout &operator=(const ScopedLogout &) = delete;
  void Logout() { logins_.Logout(ticket_); }

private:
  LoginRecord &logins_;
  LoginRecord::Ticket ticket_;
};
