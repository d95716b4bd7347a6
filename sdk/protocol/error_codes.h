// The codes of NET_DVR_GetLastError. A camera answers a refused request with the same code, so the library
// passes it on unchanged. Code 1 means a wrong user name or password and nothing else. docs/protocol.md
// lists what each one means.
#pragma once

#include <cstdint>

namespace sdk::protocol {

enum ErrorCode : std::uint32_t {
  kNoError = 0,
  kWrongUserOrPassword = 1,
  // The call itself: nothing was sent.
  kInvalidArgument = 2, // null pointer, empty or non-numeric address, port 0
  kInvalidHandle = 3,   // never issued, logged out or closed by NET_DVR_Cleanup
  kUnknownCommand = 4,
  kWrongSize = 5,        // the buffer size is not the command's record size
  kHandlesExhausted = 6, // every handle value was used once already
  kOutOfResources = 7,   // memory or a socket could not be had
  // The connection.
  kConnectFailed = 10,      // refused or unreachable
  kTimedOut = 11,           // no answer within the bound, at connect or during an exchange
  kConnectionLost = 12,     // the camera closed the connection (it ends idle sessions)
  kProtocolError = 13,      // a malformed, unexpected, replayed or altered message; the session is over
  kCameraNotAuthentic = 14, // the camera could not prove that it holds the account's verifier
  kCameraBusy = 15,         // the camera's cap on open sessions is reached
  kVersionMismatch = 16,
  // The camera refused a record; it changed nothing.
  kMalformedField = 20, // an address that is not dotted IPv4, a key that breaks its mode's rule, ...
  kMacMismatch = 21,    // the wireless record names another camera's MAC address
  kEmptyPassword = 22,
  kReadOnlyField = 23, // an account name, the login port or the MAC address was changed
  kNoSuchAccount = 24, // a password for an account slot that has no name
  kStorageFailed = 25, // the camera could not save its state
  kNotPermitted = 26,  // the command is not allowed for this account
  // ONVIF cameras, whose channel and confirmations are weaker than our own protocol's.
  kCertificateChanged = 30, // the camera's HTTPS certificate is not the one pinned for it: nothing was sent
  kPinsUnavailable = 31,    // the certificate pin file cannot be read or written: nothing was sent
  kNotApplied = 32,         // the camera acknowledged a change, but reading it back shows it was not made
  kPasswordTooWeak = 33,    // the camera's password rules refused the new password; nothing changed
  kSecretNeedsConsent = 34, // a secret would go unencrypted and the login has no consent: nothing was sent
};

} // namespace sdk::protocol
