#include "sdk/onvif/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace sdk::onvif {
namespace {

CURL *Handle(void *curl) {
  return static_cast<CURL *>(curl);
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// http or https to a numeric address, without user information: true and https set.
bool IsCameraUrl(const std::string &url, bool &https) {
  CURLU *parsed = curl_url();
  if (!parsed)
    return false;
  bool good = false;
  char *scheme = nullptr, *host = nullptr, *user = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_NO_USER) {
    std::string address = host;
    in6_addr binary{};
    const bool v6 = address.size() > 2 && address.front() == '[' && address.back() == ']';
    if (v6)
      address = address.substr(1, address.size() - 2);
    const bool numeric = inet_pton(v6 ? AF_INET6 : AF_INET, address.c_str(), &binary) == 1;
    https = std::string_view(scheme) == "https";
    good = numeric && (https || std::string_view(scheme) == "http");
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(user);
  curl_url_cleanup(parsed);
  return good;
}

} // namespace

// What one Post shares with libcurl's callbacks.
struct HttpClient::Transfer {
  HttpAnswer *answer = nullptr;
  std::size_t maxAnswerSize = 0;
  bool tooLarge = false;
  // The pin check of the handshake.
  std::optional<Fingerprint> pinned;
  std::optional<Fingerprint> seen;
  bool mismatch = false;

  static std::size_t Body(char *data, std::size_t size, std::size_t count, void *self) {
    auto &transfer = *static_cast<Transfer *>(self);
    const auto bytes = size * count;
    if (transfer.answer->body.size() + bytes > transfer.maxAnswerSize) {
      transfer.tooLarge = true;
      return 0; // ends the transfer
    }
    transfer.answer->body.append(data, bytes);
    return bytes;
  }

  // Every answer's status line starts afresh: the body of a 401 before the digest round is not the answer.
  static std::size_t Header(char *data, std::size_t size, std::size_t count, void *self) {
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/"))
      static_cast<Transfer *>(self)->answer->body.clear();
    return size * count;
  }

  // Replaces the chain check: a camera's certificate is its own, signed by no one; only the pin counts.
  static int CheckCertificate(X509_STORE_CTX *store, void *self) {
    auto &transfer = *static_cast<Transfer *>(self);
    X509 *certificate = X509_STORE_CTX_get0_cert(store);
    Fingerprint fingerprint{};
    unsigned size = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), fingerprint.data(), &size) != 1 ||
        size != fingerprint.size())
      return 0;
    if (transfer.pinned && *transfer.pinned != fingerprint) {
      transfer.mismatch = true;
      return 0;
    }
    transfer.seen = fingerprint;
    return 1;
  }

  static CURLcode SetUpTls(CURL *, void *context, void *self) {
    auto *ctx = static_cast<SSL_CTX *>(context);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, &Transfer::CheckCertificate, self);
    return CURLE_OK;
  }
};

HttpClient::HttpClient(std::string identity, CertificatePins &pins, HttpOptions options)
    : identity_(std::move(identity)), pins_(pins), options_(options) {
  GlobalInit();
  curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (curl_)
    curl_easy_cleanup(Handle(curl_));
}

HttpStatus HttpClient::Post(const std::string &url, std::string_view body, HttpAnswer &answer,
                            const DigestLogin *login) {
  const HttpStatus status = PostOnce(url, body, answer, login);
  const bool refused = status == HttpStatus::kAnswered && login && answer.code == 401;
  if (status == HttpStatus::kAnswered && login && !refused)
    digestAccepted_ = true;
  if (!refused || digestAccepted_ || digestRetried_ || !curl_)
    return status;
  // A camera whose nonces repeat within a second (libmicrohttpd's do) takes a new client's first Digest
  // answer for a replay of the one an earlier client gave with the same nonce. Once, in the next second and
  // on a fresh handle, the challenge is asked for anew; a wrong password is refused again.
  digestRetried_ = true;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  curl_easy_cleanup(Handle(curl_));
  curl_ = curl_easy_init();
  return PostOnce(url, body, answer, login);
}

HttpStatus HttpClient::PostOnce(const std::string &url, std::string_view body, HttpAnswer &answer,
                                const DigestLogin *login) {
  answer = {};
  bool https = false;
  if (!curl_ || !IsCameraUrl(url, https))
    return HttpStatus::kFailed;
  Transfer transfer;
  transfer.answer = &answer;
  transfer.maxAnswerSize = options_.maxAnswerSize;
  if (https) {
    Fingerprint pin{};
    switch (pins_.Find(identity_, pin)) {
    case CertificatePins::Lookup::kPinned:
      transfer.pinned = pin;
      break;
    case CertificatePins::Lookup::kNotPinned:
      if (!IsPinnableIdentity(identity_))
        return HttpStatus::kPinUnavailable;
      break;
    case CertificatePins::Lookup::kUnreadable:
      return HttpStatus::kPinUnavailable;
    }
  }

  CURL *curl = Handle(curl_);
  curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/soap+xml; charset=utf-8");
  // The body goes with the request: no wait for a 100 Continue that a camera may never send.
  if (headers)
    headers = curl_slist_append(headers, "Expect:");
  if (!headers)
    return HttpStatus::kFailed;
  const long timeout = static_cast<long>(options_.timeout.count());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxAnswerSize));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::Body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::Header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // Only Digest: the password never goes in the clear as Basic would send it.
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, login ? CURLAUTH_DIGEST : CURLAUTH_NONE);
  curl_easy_setopt(curl, CURLOPT_USERNAME, login ? login->user.c_str() : nullptr);
  curl_easy_setopt(curl, CURLOPT_PASSWORD, login ? login->password.c_str() : nullptr);
  // The pin replaces the certificate authorities; a resumed session would skip the check.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  const bool tlsReady = curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &Transfer::SetUpTls) == CURLE_OK &&
                        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &transfer) == CURLE_OK;
  // Without the pin check no HTTPS exchange starts.
  const CURLcode result = tlsReady || !https ? curl_easy_perform(curl) : CURLE_SSL_ENGINE_INITFAILED;
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  // Nothing of this transfer may reach the next one through the handle.
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);

  if (transfer.mismatch) {
    answer = {};
    return HttpStatus::kCertificateChanged;
  }
  switch (result) {
  case CURLE_OK:
    break;
  case CURLE_OPERATION_TIMEDOUT:
    return HttpStatus::kTimedOut;
  case CURLE_COULDNT_CONNECT:
    return HttpStatus::kConnectFailed;
  case CURLE_FILESIZE_EXCEEDED:
    return HttpStatus::kAnswerTooLarge;
  case CURLE_WRITE_ERROR:
    return transfer.tooLarge ? HttpStatus::kAnswerTooLarge : HttpStatus::kFailed;
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_ENGINE_INITFAILED:
    return HttpStatus::kTlsFailed;
  default:
    return HttpStatus::kFailed;
  }

  // First use: the certificate this exchange saw becomes the camera's pin.
  if (https && !transfer.pinned && transfer.seen) {
    switch (pins_.Pin(identity_, *transfer.seen)) {
    case CertificatePins::Outcome::kPinned:
      break;
    case CertificatePins::Outcome::kConflict: // another process pinned another certificate meanwhile
      answer = {};
      return HttpStatus::kCertificateChanged;
    case CertificatePins::Outcome::kFailed:
      answer = {};
      return HttpStatus::kPinUnavailable;
    }
  }
  long code = 0;
  char *type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  answer.code = code;
  answer.contentType = type ? type : "";
  return HttpStatus::kAnswered;
}

} // namespace sdk::onvif
