// The self-signed certificate that an ONVIF camera's HTTPS face shows, made once with the camera.
#pragma once

#include <optional>
#include <string>

namespace camsim {

struct SelfSignedCertificate {
  std::string certificatePem;
  std::string privateKeyPem; // secret
};

// A new P-256 key and a certificate for it naming commonName, valid for ten years from now; nullopt when
// OpenSSL fails.
std::optional<SelfSignedCertificate> MakeSelfSignedCertificate(const std::string &commonName);

} // namespace camsim
