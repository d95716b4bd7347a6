/*
 * Derives session keys with HKDF and seals and opens messages with AES-256-GCM, all through
 * OpenSSL. The constructor makes a key and a nonce prefix for each direction, and the role picks
 * which pair sends and which receives, so two ends with the same inputs and opposite roles fit
 * together. Each direction numbers its messages; the number enters the nonce and travels in front
 * of the ciphertext. Messages must be opened in the order they were sealed, and one rejected
 * message stops both sealing and opening.
 */
#include "sdk/protocol/session_crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <memory>
#include <new>

namespace sdk::protocol {

namespace {

// OpenSSL failures surface as the same exception as a failed allocation. A tag that doesn't match
// is not one of them: Open returns nullopt for it.
void Check(bool ok) {
  if (!ok)
    throw std::bad_alloc();
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The sequence number fills bytes 4 to 11, highest byte first, so number 258 ends the nonce in 01
// 02. With the prefix fixed for a direction, different numbers give different nonces.
std::array<std::uint8_t, 12> Nonce(const std::array<std::uint8_t, kSealNoncePrefixSize> &prefix,
                                   std::uint64_t sequence) {
  std::array<std::uint8_t, 12> nonce{};
  std::copy(prefix.begin(), prefix.end(), nonce.begin());
  for (int i = 0; i < 8; ++i)
    nonce[4 + i] = static_cast<std::uint8_t>(sequence >> (56 - 8 * i));
  return nonce;
}

} // namespace

Bytes HkdfSha256(ByteView secret, ByteView salt, ByteView info, std::size_t length) {
  std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr),
                                                        EVP_KDF_free);
  Check(kdf != nullptr);
  std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()), EVP_KDF_CTX_free);
  Check(ctx != nullptr);
  char digest[] = "SHA256";
  // OpenSSL takes the buffers as non-const but only reads them.
  auto *secretPtr = const_cast<std::uint8_t *>(secret.data());
  auto *saltPtr = const_cast<std::uint8_t *>(salt.data());
  auto *infoPtr = const_cast<std::uint8_t *>(info.data());
  // A size of 0 for the digest makes OpenSSL measure the string itself. The array only points to
  // the buffers, so they must outlive the derive call.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, secretPtr, secret.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltPtr, salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoPtr, info.size()),
      OSSL_PARAM_construct_end(),
  };
  Bytes out(length);
  Check(EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) == 1);
  return out;
}

// Hashes the parts as one stream, without marking their borders: "ab", "c" and "a", "bc" give the
// same digest.
Bytes Sha256(std::initializer_list<ByteView> parts) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Check(ctx != nullptr && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1);
  for (auto part : parts)
    Check(EVP_DigestUpdate(ctx.get(), part.data(), part.size()) == 1);
  Bytes out(32);
  Check(EVP_DigestFinal_ex(ctx.get(), out.data(), nullptr) == 1);
  return out;
}

SessionCipher::SessionCipher(ByteView sessionKey, ByteView transcript, std::string_view label,
                             SessionRole role) {
  constexpr std::size_t kPerDirection = kSealKeySize + kSealNoncePrefixSize;
  // The transcript is the HKDF salt and the label its info; if the two ends differ in either,
  // their keys differ and no message opens. The output is laid out as key and prefix for client to
  // server, then the same for server to client, an order both ends must share.
  Bytes material = HkdfSha256(sessionKey, transcript, AsBytes(label), 2 * kPerDirection);
  Direction clientToServer;
  Direction serverToClient;
  std::copy_n(material.begin(), kSealKeySize, clientToServer.key.begin());
  std::copy_n(material.begin() + kSealKeySize, kSealNoncePrefixSize, clientToServer.noncePrefix.begin());
  std::copy_n(material.begin() + kPerDirection, kSealKeySize, serverToClient.key.begin());
  std::copy_n(material.begin() + kPerDirection + kSealKeySize, kSealNoncePrefixSize,
              serverToClient.noncePrefix.begin());
  // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about to
  // be released.
  OPENSSL_cleanse(material.data(), material.size());
  send_ = role == SessionRole::kClient ? clientToServer : serverToClient;
  receive_ = role == SessionRole::kClient ? serverToClient : clientToServer;
  // Wiped only after the assignments above have copied the keys into the members.
  OPENSSL_cleanse(clientToServer.key.data(), clientToServer.key.size());
  OPENSSL_cleanse(serverToClient.key.data(), serverToClient.key.size());
}

SessionCipher::~SessionCipher() {
  OPENSSL_cleanse(send_.key.data(), send_.key.size());
  OPENSSL_cleanse(receive_.key.data(), receive_.key.size());
}

std::optional<Bytes> SessionCipher::Seal(ByteView plaintext, ByteView associatedData) {
  // A nonce must never repeat under one key: the last sequence number is never used.
  if (failed_ || send_.next == UINT64_MAX)
    return std::nullopt;
  // The number is used up before encryption starts, so a step that throws can't lead to its nonce
  // being used again. The peer would then miss that number and reject the next message.
  const std::uint64_t sequence = send_.next++;
  const auto nonce = Nonce(send_.noncePrefix, sequence);

  // The layout is sequence number, ciphertext, tag. GCM needs no padding, so the ciphertext is as
  // long as the plaintext.
  Bytes out(kSealSequenceSize + plaintext.size() + kSealTagSize);
  for (int i = 0; i < 8; ++i)
    out[i] = nonce[4 + i];
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Check(ctx != nullptr);
  int written = 0;
  Check(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, send_.key.data(), nonce.data()) == 1);
  // The sequence number is authenticated too, so a message can't be moved to another place in the stream.
  Check(EVP_EncryptUpdate(ctx.get(), nullptr, &written, associatedData.data(),
                          static_cast<int>(associatedData.size())) == 1);
  // A null output buffer marks the input as additional data, authenticated but not encrypted. Open
  // must feed the same pieces in the same order, or the tag won't match.
  Check(EVP_EncryptUpdate(ctx.get(), nullptr, &written, out.data(), kSealSequenceSize) == 1);
  Check(EVP_EncryptUpdate(ctx.get(), out.data() + kSealSequenceSize, &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) == 1);
  Check(EVP_EncryptFinal_ex(ctx.get(), out.data() + kSealSequenceSize + written, &written) == 1);
  // The tag can be fetched only after the final step has completed it.
  Check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSealTagSize,
                            out.data() + out.size() - kSealTagSize) == 1);
  return out;
}

std::optional<Bytes> SessionCipher::Open(ByteView sealed, ByteView associatedData) {
  // One bad message ends the session: nothing after it is trusted.
  auto fail = [this]() -> std::optional<Bytes> {
    failed_ = true;
    return std::nullopt;
  };
  // The size check also keeps the body length computed below from wrapping; a message of exactly
  // the overhead has an empty plaintext.
  if (failed_ || sealed.size() < kSealOverhead)
    return fail();
  std::uint64_t sequence = 0;
  for (std::size_t i = 0; i < kSealSequenceSize; ++i)
    sequence = sequence << 8 | sealed[i];
  // With 5 expected, both a repeated 4 and an early 6 end the session before anything is
  // decrypted.
  if (sequence != receive_.next || receive_.next == UINT64_MAX)
    return fail();
  const auto nonce = Nonce(receive_.noncePrefix, sequence);
  const auto body = sealed.subspan(kSealSequenceSize, sealed.size() - kSealOverhead);
  Bytes tag(sealed.end() - kSealTagSize, sealed.end());

  Bytes plaintext(body.size());
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Check(ctx != nullptr);
  int written = 0;
  Check(EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, receive_.key.data(), nonce.data()) == 1);
  Check(EVP_DecryptUpdate(ctx.get(), nullptr, &written, associatedData.data(),
                          static_cast<int>(associatedData.size())) == 1);
  Check(EVP_DecryptUpdate(ctx.get(), nullptr, &written, sealed.data(), kSealSequenceSize) == 1);
  // The output is unverified until the final call below compares the tag, so it must not be used
  // or returned before that.
  Check(EVP_DecryptUpdate(ctx.get(), plaintext.data(), &written, body.data(),
                          static_cast<int>(body.size())) == 1);
  Check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag.data()) == 1);
  if (EVP_DecryptFinal_ex(ctx.get(), plaintext.data() + written, &written) != 1) {
    // Bytes that failed authentication are wiped rather than left in freed memory.
    OPENSSL_cleanse(plaintext.data(), plaintext.size());
    return fail();
  }
  // Advances only once the tag has matched, so it counts accepted messages.
  ++receive_.next;
  return plaintext;
}

} // namespace sdk::protocol
