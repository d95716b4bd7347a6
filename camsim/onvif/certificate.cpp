/*
 * Builds a fresh P-256 key and an X.509 certificate signed with that same key, and returns both as
 * PEM text. Key and certificate sit in owning pointers, so each early return frees them. The
 * fields are filled first and the signature comes last because it covers them; Pem then writes
 * each object through a memory buffer. A failed step gives nullopt, never a half-filled result.
 */
#include "camsim/onvif/certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace camsim {
namespace {

template <auto Free> struct Deleter {
  template <typename T> void operator()(T *p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;

// write must return 1 on success, as the PEM writers do. The text is copied out because data
// points into the BIO's own buffer, which is freed on return.
std::optional<std::string> Pem(const std::function<int(BIO *)> &write) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || write(bio.get()) != 1)
    return std::nullopt;
  char *data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

std::optional<SelfSignedCertificate> MakeSelfSignedCertificate(const std::string &commonName) {
  Key key(EVP_EC_gen("P-256"));
  Certificate cert(X509_new());
  if (!key || !cert)
    return std::nullopt;
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1)
    return std::nullopt;
  serial[0] &= 0x7f; // a positive serial number
  BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
  const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Counting 366 days a year gives 3660 days, so the span is never shorter than ten calendar
  // years.
  constexpr long kTenYears = 10L * 366 * 24 * 3600;
  X509_NAME *name = X509_get_subject_name(cert.get());
  if (!serialSet || X509_set_version(cert.get(), X509_VERSION_3) != 1 ||
      !X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) ||
      !X509_gmtime_adj(X509_getm_notAfter(cert.get()), kTenYears) ||
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1,
                                 0) != 1 ||
      X509_set_issuer_name(cert.get(), name) != 1 || X509_set_pubkey(cert.get(), key.get()) != 1 ||
      X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
    return std::nullopt;
  auto certificatePem = Pem([&](BIO *bio) { return PEM_write_bio_X509(bio, cert.get()); });
  auto keyPem = Pem([&](BIO *bio) {
    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  if (!certificatePem || !keyPem)
    return std::nullopt;
  return SelfSignedCertificate{std::move(*certificatePem), std::move(*keyPem)};
}

} // namespace camsim
