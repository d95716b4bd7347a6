// The WS-Security UsernameToken with PasswordDigest: Base64(SHA-1(nonce + created + password)). Making,
// writing, reading and checking a token only; how fresh a token must be and which nonces are taken twice
// are the receiver's rules.
#pragma once

#include "sdk/onvif/soap_envelope.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::onvif {

enum class PasswordType { kDigest, kText, kOther };

struct UsernameToken {
  std::string username;
  PasswordType passwordType = PasswordType::kDigest;
  std::string password;               // the Base64 digest as sent (for kText, the password itself)
  std::optional<std::string> nonce;   // the nonce's raw bytes, decoded
  std::optional<std::string> created; // the wsu:Created text as sent
  bool operator==(const UsernameToken &) const = default;
};

// The nonce a new token carries: 16 random bytes from OpenSSL's generator.
constexpr std::size_t kNonceSize = 16;

// Base64(SHA-1(nonce + created + password)), nonce as raw bytes.
std::string PasswordDigest(std::string_view nonce, std::string_view created, std::string_view password);
// A token for username with a fresh nonce and created as its creation time; nullopt when the random
// generator fails.
std::optional<UsernameToken> MakeUsernameToken(std::string_view username, std::string_view password,
                                               std::chrono::system_clock::time_point created);
// Adds the wsse:Security header with token to builder.
void AddSecurityHeader(EnvelopeBuilder &builder, const UsernameToken &token);
// The UsernameToken of envelope's wsse:Security header; nullopt when there is none, or it has no
// Username or Password, or its Nonce is not Base64. A missing Nonce or Created is left for the receiver
// to refuse.
std::optional<UsernameToken> ParseUsernameToken(const Envelope &envelope);
// Whether token is a PasswordDigest with nonce and created that matches password; compared in constant
// time.
bool CheckPasswordDigest(const UsernameToken &token, std::string_view password);

// xsd:dateTime in UTC with milliseconds, "2027-01-02T03:04:05.678Z".
std::string FormatDateTime(std::chrono::system_clock::time_point when);
// An xsd:dateTime of the years 1900 to 2199 with a Z or ±hh:mm zone (fraction optional); nullopt without
// a zone, out of those years, or when malformed.
std::optional<std::chrono::system_clock::time_point> ParseDateTime(std::string_view text);

std::string Base64Encode(std::string_view bytes);
// Standard Base64 with padding; XML white space inside is skipped. Nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace sdk::onvif
