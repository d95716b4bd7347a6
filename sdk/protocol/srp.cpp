/*
 * Computes both sides of an SRP exchange on OpenSSL big numbers. SrpClient and SrpServer each hold
 * an SrpState, whose constructor loads the group; their own constructors then add the secret
 * exponent and the public value. When the peer's public value arrives, each side reaches the same
 * S by its own formula and calls Finish, which turns S into the key and both proofs. Until then
 * key and proofs are empty. Unusable peer values give nullopt, while Check turns a failed OpenSSL
 * call into std::bad_alloc.
 */
#include "sdk/protocol/srp.h"

// The group constants of the published SRP groups come from OpenSSL's own table; its SRP helper functions
// are deprecated, but the table is the one trusted copy of the primes on this system.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/srp.h>

#include <algorithm>
#include <stdexcept>

namespace sdk::protocol {

namespace {

// BN_clear_free wipes the number before freeing it, so that exponents, x and S do not linger in
// freed memory.
struct BnDeleter {
  void operator()(BIGNUM *bn) const { BN_clear_free(bn); }
};
struct CtxDeleter {
  void operator()(BN_CTX *ctx) const { BN_CTX_free(ctx); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;
using BnCtx = std::unique_ptr<BN_CTX, CtxDeleter>;

// OpenSSL only fails here when memory runs out; that is exceptional for the caller too.
void Check(bool ok) {
  if (!ok)
    throw std::bad_alloc();
}

Bn NewBn() {
  Bn bn(BN_new());
  Check(bn != nullptr);
  return bn;
}

Bn FromBytes(ByteView bytes) {
  Bn bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
  Check(bn != nullptr);
  return bn;
}

// Gives the shortest big-endian form: leading zeros are dropped and zero becomes an empty buffer.
// Where a hash needs a fixed width, use ToPadded.
Bytes ToBytes(const BIGNUM *bn) {
  Bytes out(static_cast<std::size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, out.data());
  return out;
}

// Fills with zeros on the left up to size; in the 2048-bit group g = 2 becomes 255 zero bytes and
// then 02. A number that needs more than size bytes makes Check throw.
Bytes ToPadded(const BIGNUM *bn, std::size_t size) {
  Bytes out(size);
  Check(BN_bn2binpad(bn, out.data(), static_cast<int>(size)) >= 0);
  return out;
}

const EVP_MD *Digest(SrpHash hash) {
  return hash == SrpHash::kSha1 ? EVP_sha1() : EVP_sha256();
}

Bytes Hash(SrpHash hash, std::initializer_list<ByteView> parts) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Check(ctx != nullptr && EVP_DigestInit_ex(ctx.get(), Digest(hash), nullptr) == 1);
  for (auto part : parts)
    Check(EVP_DigestUpdate(ctx.get(), part.data(), part.size()) == 1);
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(Digest(hash))));
  unsigned size = 0;
  Check(EVP_DigestFinal_ex(ctx.get(), out.data(), &size) == 1);
  out.resize(size);
  return out;
}

std::string GroupHex(const char *id) {
  const SRP_gN *group = SRP_get_default_gN(id);
  Check(group != nullptr);
  char *hex = BN_bn2hex(group->N);
  Check(hex != nullptr);
  std::string text(hex);
  OPENSSL_free(hex);
  return text;
}

Bytes RandomBytes(std::size_t size) {
  Bytes out(size);
  Check(RAND_bytes(out.data(), static_cast<int>(out.size())) == 1);
  return out;
}

constexpr std::size_t kPrivateKeySize = 32; // 256-bit exponents, as the exchange's strength needs

} // namespace

const SrpParameters &DefaultSrpParameters() {
  // SrpParameters holds only a view of the prime, so the text must be static too and be
  // initialised before params.
  static const std::string hex = GroupHex("2048");
  static const SrpParameters params{hex, 2, SrpHash::kSha256};
  return params;
}

const SrpParameters &Srp1024Sha1Parameters() {
  static const std::string hex = GroupHex("1024");
  static const SrpParameters params{hex, 2, SrpHash::kSha1};
  return params;
}

// The group and the values one side of an exchange computes.
struct SrpState {
  explicit SrpState(const SrpParameters &p) : params(p), ctx(BN_CTX_new()) {
    Check(ctx != nullptr);
    BIGNUM *raw = nullptr;
    Check(BN_hex2bn(&raw, std::string(p.primeHex).c_str()) != 0);
    n.reset(raw);
    g = NewBn();
    Check(BN_set_word(g.get(), p.generator) == 1);
    size = static_cast<std::size_t>(BN_num_bytes(n.get()));
    k = FromBytes(SrpMultiplier(p));
  }

  // Reads a peer's public value; nullopt when it is longer than the group or zero modulo N.
  std::optional<Bn> PeerPublic(ByteView bytes) {
    // The length limit also keeps ToPadded in SrpScrambler and Finish from throwing on a value
    // wider than N.
    if (bytes.empty() || bytes.size() > size)
      return std::nullopt;
    Bn value = FromBytes(bytes);
    Bn rem = NewBn();
    // A multiple of N would make the server's S zero whatever the verifier is, so the password
    // would no longer matter.
    Check(BN_mod(rem.get(), value.get(), n.get(), ctx.get()) == 1);
    if (BN_is_zero(rem.get()))
      return std::nullopt;
    return value;
  }

  Bn ModExp(const BIGNUM *base, const BIGNUM *exponent) {
    Bn out = NewBn();
    Check(BN_mod_exp_mont_consttime(out.get(), base, exponent, n.get(), ctx.get(), nullptr) == 1);
    return out;
  }

  // K and the two proofs, once S is known.
  void Finish(std::string_view user, ByteView salt, ByteView clientPublic, ByteView serverPublic) {
    // Needs premaster to be set. The order below matters: key goes into clientProof, and both go
    // into serverProof. S is hashed at full width, while premasterBytes keeps the short form.
    const Bytes paddedS = ToPadded(premaster.get(), size);
    premasterBytes = ToBytes(premaster.get());
    key = Hash(params.hash, {paddedS});
    Bytes hn = Hash(params.hash, {ToBytes(n.get())});
    // For g = 2 this hashes the single byte 02, not the padded form that SrpMultiplier uses; a
    // peer that pads it here gets other proofs.
    const Bytes hg = Hash(params.hash, {ToBytes(g.get())});
    for (std::size_t i = 0; i < hn.size(); ++i)
      hn[i] ^= hg[i];
    const Bytes hu = Hash(params.hash, {AsBytes(user)});
    // A public value with a leading zero byte arrives one byte shorter; padding gives both sides
    // the same hash input.
    const Bytes paddedA = ToPadded(FromBytes(clientPublic).get(), size);
    const Bytes paddedB = ToPadded(FromBytes(serverPublic).get(), size);
    clientProof = Hash(params.hash, {hn, hu, salt, paddedA, paddedB, key});
    serverProof = Hash(params.hash, {paddedA, clientProof, key});
  }

  SrpParameters params;
  BnCtx ctx;
  Bn n;
  Bn g;
  Bn k;
  std::size_t size = 0;
  Bn secret;       // a or b
  Bytes ownPublic; // A or B
  Bn premaster;
  Bytes premasterBytes;
  Bytes key;
  Bytes clientProof;
  // Stays empty until Finish runs, which VerifyServerProof relies on.
  Bytes serverProof;
  // Set by the server only; the client gets the salt with the challenge.
  Bytes salt;
};

// Builds N and g itself because the SrpState constructor calls it; going through an SrpState here
// would recurse without end.
Bytes SrpMultiplier(const SrpParameters &params) {
  BIGNUM *raw = nullptr;
  Check(BN_hex2bn(&raw, std::string(params.primeHex).c_str()) != 0);
  Bn n(raw);
  Bn g = NewBn();
  Check(BN_set_word(g.get(), params.generator) == 1);
  const auto size = static_cast<std::size_t>(BN_num_bytes(n.get()));
  return Hash(params.hash, {ToBytes(n.get()), ToPadded(g.get(), size)});
}

Bytes SrpPrivateValue(const SrpParameters &params, ByteView salt, std::string_view user,
                      std::string_view password) {
  const char colon = ':';
  const Bytes inner = Hash(params.hash, {AsBytes(user), AsBytes({&colon, 1}), AsBytes(password)});
  return Hash(params.hash, {salt, inner});
}

// Both sides must pass A first and B second, or their u would differ. The SrpState is built only
// for the width of N.
Bytes SrpScrambler(const SrpParameters &params, ByteView clientPublic, ByteView serverPublic) {
  SrpState state(params);
  return Hash(params.hash, {ToPadded(FromBytes(clientPublic).get(), state.size),
                            ToPadded(FromBytes(serverPublic).get(), state.size)});
}

Bytes ComputeSrpVerifier(const SrpParameters &params, std::string_view user, std::string_view password,
                         ByteView salt) {
  SrpState state(params);
  Bn x = FromBytes(SrpPrivateValue(params, salt, user, password));
  BN_set_flags(x.get(), BN_FLG_CONSTTIME);
  return ToBytes(state.ModExp(state.g.get(), x.get()).get());
}

SrpVerifier MakeSrpVerifier(const SrpParameters &params, std::string_view user, std::string_view password) {
  SrpVerifier out;
  out.salt = RandomBytes(kSrpSaltSize);
  out.verifier = ComputeSrpVerifier(params, user, password, out.salt);
  return out;
}

SrpClient::SrpClient(const SrpParameters &params, std::string user, std::string password)
    : SrpClient(params, std::move(user), std::move(password), RandomBytes(kPrivateKeySize)) {}

SrpClient::SrpClient(const SrpParameters &params, std::string user, std::string password, ByteView privateKey)
    : state_(std::make_unique<SrpState>(params)), user_(std::move(user)), password_(std::move(password)) {
  state_->secret = FromBytes(privateKey);
  BN_set_flags(state_->secret.get(), BN_FLG_CONSTTIME);
  state_->ownPublic = ToBytes(state_->ModExp(state_->g.get(), state_->secret.get()).get());
}

// OPENSSL_cleanse is not optimised away, as a plain memset just before destruction could be. The
// numbers in state_ are wiped by BnDeleter.
SrpClient::~SrpClient() {
  OPENSSL_cleanse(password_.data(), password_.size());
}

const Bytes &SrpClient::PublicKey() const {
  return state_->ownPublic;
}

std::optional<Bytes> SrpClient::ProcessChallenge(ByteView salt, ByteView serverPublic) {
  auto &s = *state_;
  auto b = s.PeerPublic(serverPublic);
  if (!b)
    return std::nullopt;
  Bn u = FromBytes(SrpScrambler(s.params, s.ownPublic, serverPublic));
  if (BN_is_zero(u.get()))
    return std::nullopt;
  Bn x = FromBytes(SrpPrivateValue(s.params, salt, user_, password_));
  BN_set_flags(x.get(), BN_FLG_CONSTTIME);
  // S = (B - k * g^x) ^ (a + u * x) mod N
  Bn gx = s.ModExp(s.g.get(), x.get());
  Bn kgx = NewBn();
  Check(BN_mod_mul(kgx.get(), s.k.get(), gx.get(), s.n.get(), s.ctx.get()) == 1);
  Bn base = NewBn();
  // Taking k * g^x off B leaves g^b. With toy numbers N = 23, g = 5, k = 3, x = 4, a = 6, b = 3
  // and u = 2, B is 22 and k * g^x is 12, so base is 10, which is 5^3 mod 23. BN_mod_sub never
  // gives a negative result.
  Check(BN_mod_sub(base.get(), b->get(), kgx.get(), s.n.get(), s.ctx.get()) == 1);
  Bn ux = NewBn();
  // Not reduced modulo N, since exponents do not wrap at N. In the toy group the exponent is 6 + 2
  // * 4 = 14 and S = 10^14 mod 23 = 12.
  Check(BN_mul(ux.get(), u.get(), x.get(), s.ctx.get()) == 1);
  Bn exponent = NewBn();
  Check(BN_add(exponent.get(), s.secret.get(), ux.get()) == 1);
  BN_set_flags(exponent.get(), BN_FLG_CONSTTIME);
  s.premaster = s.ModExp(base.get(), exponent.get());
  s.Finish(user_, salt, s.ownPublic, serverPublic);
  return s.clientProof;
}

// Before a successful ProcessChallenge the expected proof is empty, and without the first test an
// empty proof would match it. The sizes must agree because CRYPTO_memcmp reads expected.size()
// bytes from both.
bool SrpClient::VerifyServerProof(ByteView serverProof) const {
  const auto &expected = state_->serverProof;
  return !expected.empty() && serverProof.size() == expected.size() &&
         CRYPTO_memcmp(serverProof.data(), expected.data(), expected.size()) == 0;
}

const Bytes &SrpClient::SessionKey() const {
  return state_->key;
}
const Bytes &SrpClient::PremasterSecret() const {
  return state_->premasterBytes;
}

SrpServer::SrpServer(const SrpParameters &params, std::string user, SrpVerifier verifier)
    : SrpServer(params, std::move(user), std::move(verifier), RandomBytes(kPrivateKeySize)) {}

SrpServer::SrpServer(const SrpParameters &params, std::string user, SrpVerifier verifier, ByteView privateKey)
    : state_(std::make_unique<SrpState>(params)), user_(std::move(user)), verifier_(std::move(verifier)) {
  auto &s = *state_;
  s.salt = verifier_.salt;
  s.secret = FromBytes(privateKey);
  BN_set_flags(s.secret.get(), BN_FLG_CONSTTIME);
  // B = (k * v + g^b) mod N
  Bn v = FromBytes(verifier_.verifier);
  Bn kv = NewBn();
  Check(BN_mod_mul(kv.get(), s.k.get(), v.get(), s.n.get(), s.ctx.get()) == 1);
  Bn gb = s.ModExp(s.g.get(), s.secret.get());
  Bn b = NewBn();
  // With the client's toy numbers v = 5^4 mod 23 = 4, so B = 12 + 10 = 22.
  Check(BN_mod_add(b.get(), kv.get(), gb.get(), s.n.get(), s.ctx.get()) == 1);
  s.ownPublic = ToBytes(b.get());
}

SrpServer::~SrpServer() = default;

const Bytes &SrpServer::Salt() const {
  return state_->salt;
}
const Bytes &SrpServer::PublicKey() const {
  return state_->ownPublic;
}

std::optional<Bytes> SrpServer::VerifyClient(ByteView clientPublic, ByteView clientProof) {
  auto &s = *state_;
  auto a = s.PeerPublic(clientPublic);
  if (!a)
    return std::nullopt;
  Bn u = FromBytes(SrpScrambler(s.params, clientPublic, s.ownPublic));
  // With u = 0, v^u is 1 and the verifier would drop out of S.
  if (BN_is_zero(u.get()))
    return std::nullopt;
  // S = (A * v^u) ^ b mod N
  Bn v = FromBytes(verifier_.verifier);
  Bn vu = s.ModExp(v.get(), u.get());
  Bn base = NewBn();
  // In the toy group A = 8 and v^u = 16 give base 13, and 13^3 mod 23 = 12, the same S as the
  // client's.
  Check(BN_mod_mul(base.get(), a->get(), vu.get(), s.n.get(), s.ctx.get()) == 1);
  s.premaster = s.ModExp(base.get(), s.secret.get());
  s.Finish(user_, s.salt, clientPublic, s.ownPublic);
  if (clientProof.size() != s.clientProof.size() ||
      CRYPTO_memcmp(clientProof.data(), s.clientProof.data(), s.clientProof.size()) != 0) {
    // Finish has already filled the key, so it is cleared to leave SessionKey empty after a wrong
    // proof.
    s.key.clear();
    return std::nullopt;
  }
  return s.serverProof;
}

const Bytes &SrpServer::SessionKey() const {
  return state_->key;
}
const Bytes &SrpServer::PremasterSecret() const {
  return state_->premasterBytes;
}

} // namespace sdk::protocol
