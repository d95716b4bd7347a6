// SRP-6a password-authenticated key exchange: the camera keeps only a salt and a verifier, the password
// never crosses the wire, and both sides end with the same session key. Group and hash are parameters so
// that the published test vectors can be checked; the product uses the 2048-bit group with SHA-256.
#pragma once

#include "sdk/protocol/bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::protocol {

enum class SrpHash { kSha1, kSha256 };

struct SrpParameters {
  std::string_view primeHex; // the group's safe prime N
  unsigned generator;        // g
  SrpHash hash;
};

// The 2048-bit group with SHA-256: what cameras and the library speak.
const SrpParameters &DefaultSrpParameters();
// The 1024-bit group with SHA-1, for the published test vectors only.
const SrpParameters &Srp1024Sha1Parameters();

// What a camera stores for an account instead of its password.
struct SrpVerifier {
  Bytes salt;
  Bytes verifier;
  bool operator==(const SrpVerifier &) const = default;
};

constexpr std::size_t kSrpSaltSize = 16;
constexpr std::size_t kSrpMaxNumberSize = 512; // bytes of a group element, with room for larger groups

// A fresh random salt and the verifier of user and password under it.
SrpVerifier MakeSrpVerifier(const SrpParameters &params, std::string_view user, std::string_view password);
// The verifier for a given salt.
Bytes ComputeSrpVerifier(const SrpParameters &params, std::string_view user, std::string_view password,
                         ByteView salt);

// The building blocks, exposed for the test vectors: k = H(N | PAD(g)), x = H(s | H(I ":" P)),
// u = H(PAD(A) | PAD(B)).
Bytes SrpMultiplier(const SrpParameters &params);
Bytes SrpPrivateValue(const SrpParameters &params, ByteView salt, std::string_view user,
                      std::string_view password);
Bytes SrpScrambler(const SrpParameters &params, ByteView clientPublic, ByteView serverPublic);

struct SrpState;

// The library's side. Usage: PublicKey() goes to the camera with the user name; the camera's salt and
// public key come back into ProcessChallenge, whose proof goes to the camera; the camera's proof is checked
// with VerifyServerProof before SessionKey() is used.
class SrpClient {
public:
  SrpClient(const SrpParameters &params, std::string user, std::string password);
  // With a chosen private exponent, for test vectors only.
  SrpClient(const SrpParameters &params, std::string user, std::string password, ByteView privateKey);
  ~SrpClient();
  SrpClient(const SrpClient &) = delete;
  SrpClient &operator=(const SrpClient &) = delete;

  const Bytes &PublicKey() const; // A
  // The client proof M1, or nullopt when the camera's values are unsafe (B mod N = 0, u = 0).
  std::optional<Bytes> ProcessChallenge(ByteView salt, ByteView serverPublic);
  // True when M2 proves that the camera knew the verifier.
  bool VerifyServerProof(ByteView serverProof) const;
  const Bytes &SessionKey() const;      // K = H(S)
  const Bytes &PremasterSecret() const; // S, for test vectors only

private:
  std::unique_ptr<SrpState> state_;
  std::string user_;
  std::string password_;
};

// The camera's side, for one login attempt. PublicKey() goes back with the salt; VerifyClient checks the
// client's public key and proof and gives the camera's proof to send.
class SrpServer {
public:
  SrpServer(const SrpParameters &params, std::string user, SrpVerifier verifier);
  // With a chosen private exponent, for test vectors only.
  SrpServer(const SrpParameters &params, std::string user, SrpVerifier verifier, ByteView privateKey);
  ~SrpServer();
  SrpServer(const SrpServer &) = delete;
  SrpServer &operator=(const SrpServer &) = delete;

  const Bytes &Salt() const;
  const Bytes &PublicKey() const; // B
  // The server proof M2 when the client knew the password; nullopt otherwise (also for an unsafe A).
  std::optional<Bytes> VerifyClient(ByteView clientPublic, ByteView clientProof);
  const Bytes &SessionKey() const;      // valid after a successful VerifyClient
  const Bytes &PremasterSecret() const; // S, for test vectors only

private:
  std::unique_ptr<SrpState> state_;
  std::string user_;
  SrpVerifier verifier_;
};

} // namespace sdk::protocol
