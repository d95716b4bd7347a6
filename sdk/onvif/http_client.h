// SOAP over HTTP(S) to one camera, through libcurl: a POST with a bound on time and on the answer's size,
// HTTP Digest (SHA-256 or MD5, as the camera asks) once the camera answers 401 with a Digest challenge, and
// over HTTPS the camera's certificate checked against its pin, during the handshake, before any byte of the
// request leaves. Names are never looked up and no proxy is ever used: a camera is reached by its address.
#pragma once

#include "sdk/onvif/certificate_pins.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::onvif {

struct HttpOptions {
  std::chrono::milliseconds timeout{5000}; // the whole exchange, connection and digest round included
  std::size_t maxAnswerSize = 1024 * 1024; // bytes of the answer's body
};

enum class HttpStatus {
  kAnswered,           // an HTTP answer came, whatever its status code
  kConnectFailed,      // refused or unreachable
  kTimedOut,           // no whole answer within the bound
  kAnswerTooLarge,     // the answer's body passed maxAnswerSize
  kCertificateChanged, // the camera's certificate is not the one pinned for its identity: nothing was sent
  kPinUnavailable,     // the pin file cannot be read or written, or the identity cannot be pinned
  kTlsFailed,          // the TLS handshake failed for another reason
  kFailed,             // a malformed answer, a URL that is not http(s) to a numeric address, no memory
};

struct HttpAnswer {
  long code = 0; // the HTTP status code: 200, 401, 500 for a SOAP fault, ...
  std::string contentType;
  std::string body;
};

struct DigestLogin {
  std::string user;
  std::string password;
};

class HttpClient {
public:
  // identity: the camera's endpoint reference, under which its certificate is pinned in pins.
  HttpClient(std::string identity, CertificatePins &pins, HttpOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient &) = delete;
  HttpClient &operator=(const HttpClient &) = delete;

  // Posts a SOAP 1.2 body to url. With login, a Digest challenge is answered once; without, a 401 is the
  // answer. The connection stays open for the next call to the same camera.
  HttpStatus Post(const std::string &url, std::string_view body, HttpAnswer &answer,
                  const DigestLogin *login = nullptr);

private:
  struct Transfer;
  HttpStatus PostOnce(const std::string &url, std::string_view body, HttpAnswer &answer,
                      const DigestLogin *login);
  bool digestAccepted_ = false; // a Digest answer of this client's was taken
  bool digestRetried_ = false;
  std::string identity_;
  CertificatePins &pins_;
  HttpOptions options_;
  void *curl_ = nullptr;
};

} // namespace sdk::onvif
