/*
 * Builds and checks WS-Security username tokens, along with the Base64 and date texts they carry.
 * MakeUsernameToken draws a nonce, and AddSecurityHeader writes the token into an EnvelopeBuilder.
 * On the receiving side ParseUsernameToken rebuilds the token from an Envelope, and
 * CheckPasswordDigest recomputes the hash through the same PasswordDigest. The nonce is held as
 * raw bytes and is Base64 only in the message, while created stays the exact text, because both go
 * into the hash. No state is kept between calls.
 */
#include "sdk/onvif/username_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cctype>
#include <cstdio>
#include <ctime>

namespace sdk::onvif {

namespace {

// '=' is left out on purpose: Base64Decode counts the padding separately. The cast matters because
// isalnum is undefined for a negative char.
bool IsBase64Char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

// n decimal digits at text[at...]; nullopt unless all are digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t n) {
  // Text that is too short gives nullopt, so a successful read also proves that these positions
  // exist. ParseDateTime relies on that.
  if (at + n > text.size())
    return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The years a system_clock time point holds on every platform (its nanoseconds reach 1677 to 2262).
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2199;

// The Security header must be in its own namespace, but the UsernameToken inside it is found by
// local name alone.
const xmlNode *SecurityToken(const Envelope &envelope) {
  return FindChild(envelope.FindHeader(kSecurity.uri, "Security"), "UsernameToken");
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
  // Every started group of 3 bytes becomes 4 characters: a 16-byte nonce takes 24, a 20-byte SHA-1
  // digest 28. EVP_EncodeBlock also writes a NUL after them, which lands on the string's own
  // terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                      reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
      clean += c;
  if (clean.size() % 4 != 0)
    return std::nullopt;
  std::size_t padding = 0;
  // At most two '=' count as padding; a third, or one further forward, fails the character check
  // below.
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
    ++padding;
  for (std::size_t i = 0; i + padding < clean.size(); ++i)
    if (!IsBase64Char(clean[i]))
      return std::nullopt;
  // Each 4 characters decode to 3 bytes, padding included: "AQ==" fills 3 bytes here and is cut to
  // 1 at the end.
  std::string out(clean.size() / 4 * 3, '\0');
  if (EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                      reinterpret_cast<const unsigned char *>(clean.data()),
                      static_cast<int>(clean.size())) < 0)
    return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(out.size() - padding);
  return out;
}

std::string PasswordDigest(std::string_view nonce, std::string_view created, std::string_view password) {
  std::string input;
  // Reserving the full size keeps the appends from reallocating, which would leave a copy of the
  // password in freed memory that the cleanse below cannot reach.
  input.reserve(nonce.size() + created.size() + password.size());
  input.append(nonce).append(created).append(password);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char *>(input.data()), input.size(), digest);
  OPENSSL_cleanse(input.data(), input.size());
  return Base64Encode(std::string_view(reinterpret_cast<const char *>(digest), sizeof digest));
}

std::optional<UsernameToken> MakeUsernameToken(std::string_view username, std::string_view password,
                                               std::chrono::system_clock::time_point created) {
  std::string nonce(kNonceSize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), static_cast<int>(nonce.size())) != 1)
    return std::nullopt;
  UsernameToken token;
  token.username = username;
  token.created = FormatDateTime(created);
  // The digest covers the very text that is sent as Created, and it must be computed before the
  // nonce is moved into the token.
  token.password = PasswordDigest(nonce, *token.created, password);
  token.nonce = std::move(nonce);
  return token;
}

void AddSecurityHeader(EnvelopeBuilder &builder, const UsernameToken &token) {
  xmlNode *security = builder.AddHeader(kSecurity, "Security");
  xmlNode *node = builder.AddChild(security, kSecurity, "UsernameToken");
  builder.AddChild(node, kSecurity, "Username", token.username);
  xmlNode *password = builder.AddChild(node, kSecurity, "Password", token.password);
  builder.SetAttribute(password, "Type",
                       token.passwordType == PasswordType::kText ? kPasswordTextType : kPasswordDigestType);
  if (token.nonce) {
    xmlNode *nonce = builder.AddChild(node, kSecurity, "Nonce", Base64Encode(*token.nonce));
    builder.SetAttribute(nonce, "EncodingType", kBase64EncodingType);
  }
  if (token.created)
    builder.AddChild(node, kSecurityUtility, "Created", *token.created);
}

std::optional<UsernameToken> ParseUsernameToken(const Envelope &envelope) {
  const xmlNode *node = SecurityToken(envelope);
  const xmlNode *password = FindChild(node, "Password");
  auto username = ChildText(node, "Username");
  if (!username || !password)
    return std::nullopt;
  UsernameToken token;
  token.username = std::move(*username);
  token.password = Text(password);
  // Without a Type the profile means PasswordText.
  const auto type = Attribute(password, "Type").value_or(std::string(kPasswordTextType));
  token.passwordType = type == kPasswordDigestType ? PasswordType::kDigest
                       : type == kPasswordTextType ? PasswordType::kText
                                                   : PasswordType::kOther;
  if (auto nonce = ChildText(node, "Nonce")) {
    token.nonce = Base64Decode(*nonce);
    if (!token.nonce)
      return std::nullopt;
  }
  token.created = ChildText(node, "Created");
  return token;
}

bool CheckPasswordDigest(const UsernameToken &token, std::string_view password) {
  // A plain-text token is refused here even if its password is right, and so is a digest that
  // lacks either hashed part.
  if (token.passwordType != PasswordType::kDigest || !token.nonce || !token.created)
    return false;
  const std::string expected = PasswordDigest(*token.nonce, *token.created, password);
  // CRYPTO_memcmp needs equal lengths, so the size is tested first; that reveals nothing, as the
  // expected digest is always 28 characters.
  return expected.size() == token.password.size() &&
         CRYPTO_memcmp(expected.data(), token.password.data(), expected.size()) == 0;
}

std::string FormatDateTime(std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // Division truncates toward zero, so times before 1970 are shifted to round down: -1 ms gives
  // second -1 and 999 ms, not second 0 and -1 ms.
  const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms - seconds * 1000LL));
  return text;
}

std::optional<std::chrono::system_clock::time_point> ParseDateTime(std::string_view text) {
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
             hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  // The Digits results come first: once second is read, the text has at least 19 characters and
  // the separator positions can be indexed.
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':' || *month < 1 ||
      *month > 12 || *year < kFirstYear || *year > kLastYear || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60)
    return std::nullopt;
  std::size_t at = 19;
  long millis = 0;
  if (at < text.size() && text[at] == '.') {
    std::size_t digits = 0;
    // Further digits are read but dropped, and short fractions are filled up below: ".6789" gives
    // 678 ms, ".5" gives 500.
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
      if (digits < 3)
        millis = millis * 10 + (text[at] - '0');
    if (digits == 0)
      return std::nullopt;
    for (; digits < 3; ++digits)
      millis *= 10;
  }
  long zone = 0;
  if (at + 1 == text.size() && (text[at] == 'Z' || text[at] == 'z')) {
  } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':') {
    const auto zoneHour = Digits(text, at + 1, 2), zoneMinute = Digits(text, at + 4, 2);
    if (!zoneHour || !zoneMinute || *zoneHour > 14 || *zoneMinute > 59)
      return std::nullopt;
    // The offset is how far local time is ahead of UTC, so it is subtracted at the end:
    // 12:00+02:00 gives 7200 and becomes 10:00 UTC.
    zone = (text[at] == '+' ? 1 : -1) * (*zoneHour * 3600L + *zoneMinute * 60L);
  } else {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = *year - 1900;
  utc.tm_mon = *month - 1;
  utc.tm_mday = *day;
  utc.tm_hour = *hour;
  utc.tm_min = *minute;
  utc.tm_sec = *second;
  const std::time_t seconds = timegm(&utc);
  // timegm normalises 31 February into March: a date that changed was no date.
  if (utc.tm_mday != *day || utc.tm_mon != *month - 1)
    return std::nullopt;
  return std::chrono::system_clock::time_point(std::chrono::seconds(seconds - zone) +
                                               std::chrono::milliseconds(millis));
}

} // namespace sdk::onvif
