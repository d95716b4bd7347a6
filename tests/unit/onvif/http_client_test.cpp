/*
 * Runs the HTTP client against a small libmicrohttpd server on loopback and checks the status it
 * reports for each way a post can end. The server runs on its own thread, records the last body
 * and counts the requests that got past its login, so a test can tell a refusal before sending
 * from one after it. Each post uses a new client, while the fixture's pin store lasts for the
 * whole test, so a certificate seen by one post binds the next.
 */
#include "sdk/onvif/http_client.h"

#include "tests/support/temp_dir.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

namespace sdk::onvif {
// Failures name the status.
void PrintTo(HttpStatus status, std::ostream *out) {
  // Indexed by the status value, so the names must follow the enumerators' order, and a new status
  // needs its name here. gtest finds this function by argument-dependent lookup, which is why it
  // lives in the status's namespace.
  static constexpr const char *kNames[] = {
      "kAnswered",           "kConnectFailed",  "kTimedOut",  "kAnswerTooLarge",
      "kCertificateChanged", "kPinUnavailable", "kTlsFailed", "kFailed"};
  *out << kNames[static_cast<int>(status)];
}
} // namespace sdk::onvif

namespace {

using namespace sdk::onvif;
using namespace std::chrono_literals;

constexpr char kIdentity[] = "urn:uuid:6b1f3a2e-0c4d-4e5f-8a9b-0123456789ab";

// A self-signed certificate and its key, in PEM, as a camera makes one for itself.
struct Certificate {
  std::string key;
  std::string certificate;
};

Certificate MakeCertificate() {
  // A new key on each call, so two certificates never share a fingerprint even though their names
  // and serial numbers are equal.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from an hour ago to an hour ahead, so the moment of the test lies well inside the
  // period.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME *name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("camera"), -1,
                             -1, 0);
  // Issuer and subject are the same name, as in any self-signed certificate.
  X509_set_issuer_name(cert.get(), name);
  // Signing comes last because the signature covers the fields set above; a later change would
  // invalidate it.
  X509_sign(cert.get(), key.get(), EVP_sha256());
  auto pem = [](auto write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char *data = nullptr;
    // The data stays in the BIO's own buffer and has no terminating zero, so it is copied by size
    // before the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
  };
  return {
      pem([&](BIO *bio) { PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); }),
      pem([&](BIO *bio) { PEM_write_bio_X509(bio, cert.get()); })};
}

// A camera's web server on loopback: answers every POST that reaches it, after a Digest login when asked.
class TestServer {
public:
  struct Setup {
    // Borrowed, so the certificate must outlive the server.
    const Certificate *tls = nullptr; // plain HTTP without
    int digest = 0;                   // MHD_DIGEST_ALG_MD5 or _SHA256: the camera asks for a login
    std::size_t answerSize = 16;
  };

  explicit TestServer(Setup setup) : setup_(setup) {
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD;
    if (setup_.tls)
      flags |= MHD_USE_TLS;
    // Static because libmicrohttpd keeps the pointer and reads the buffer for as long as the
    // daemon runs.
    static char random[] = "digest nonces of the test server";
    // The nonce seed goes to the plain HTTP branch alone, so digest is meant to be used without
    // tls.
    daemon_ = setup_.tls
                  ? MHD_start_daemon(flags, 0, nullptr, nullptr, &Handle, this, MHD_OPTION_HTTPS_MEM_KEY,
                                     setup_.tls->key.c_str(), MHD_OPTION_HTTPS_MEM_CERT,
                                     setup_.tls->certificate.c_str(), MHD_OPTION_SOCK_ADDR, Loopback(),
                                     MHD_OPTION_END)
                  : MHD_start_daemon(flags, 0, nullptr, nullptr, &Handle, this, MHD_OPTION_DIGEST_AUTH_RANDOM,
                                     sizeof random, random, MHD_OPTION_SOCK_ADDR, Loopback(), MHD_OPTION_END);
    // The system chose the port, so it is asked for here. After a failed start the port stays 0
    // and Running() returns false.
    if (daemon_)
      port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
  }
  ~TestServer() {
    // Stopping waits for the polling thread to end, so the handler can't touch members that are
    // being destroyed.
    if (daemon_)
      MHD_stop_daemon(daemon_);
  }

  std::string Url() const {
    return std::string(setup_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           "/onvif/device_service";
  }
  bool Running() const { return daemon_ != nullptr; }
  int Requests() const { return requests_; } // that reached the handler with their whole body
  std::string LastBody() const {
    std::lock_guard lock(mutex_);
    return lastBody_;
  }

private:
  static sockaddr *Loopback() {
    // Port 0 lets the system pick a free port, and static storage keeps the returned pointer valid
    // after the function ends.
    static sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    return reinterpret_cast<sockaddr *>(&address);
  }

  static MHD_Result Respond(MHD_Connection *connection, unsigned code, std::string body) {
    // The body is a local string that ends with this function, so the response needs its own copy.
    auto *response = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
    const auto result = MHD_queue_response(connection, code, response);
    // Queueing took a reference of its own; this gives up only the one held here.
    MHD_destroy_response(response);
    return result;
  }

  // The library calls this several times for one request: first with the headers and an empty
  // state, then with each piece of the body, and last with a size of 0. For the body <soap/> the
  // first call allocates the string, the next appends 7 bytes, and the last one answers.
  static MHD_Result Handle(void *self, MHD_Connection *connection, const char *, const char *, const char *,
                           const char *data, size_t *size, void **state) {
    auto &server = *static_cast<TestServer *>(self);
    if (!*state) {
      *state = new std::string;
      // Returning MHD_YES with no response queued asks the library to go on and read the body.
      return MHD_YES;
    }
    // Owns the string for this call, so each way out of the last call frees it.
    std::unique_ptr<std::string> body(static_cast<std::string *>(*state));
    if (*size != 0) {
      body->append(data, *size);
      *size = 0;
      // More calls will follow, so ownership goes back to the state pointer.
      body.release();
      return MHD_YES;
    }
    *state = nullptr;
    if (server.setup_.digest) {
      const auto algorithm = static_cast<MHD_DigestAuthAlgorithm>(server.setup_.digest);
      char *user = MHD_digest_auth_get_username(connection);
      // The name is null when the request carries no digest login, as on the client's first try.
      const bool known = user && std::string_view(user) == "admin";
      // An absent or unknown user counts as a failed check and gets a challenge. The 300 is the
      // nonce's lifetime in seconds.
      const int checked =
          known ? MHD_digest_auth_check2(connection, "camera", user, "Camera-1234", 300, algorithm) : MHD_NO;
      MHD_free(user);
      if (checked != MHD_YES) {
        auto *response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        // An expired nonce is marked as stale, which tells the client to retry with the new nonce
        // and not to take its login for wrong.
        const auto result = MHD_queue_auth_fail_response2(connection, "camera", "opaque", response,
                                                          checked == MHD_INVALID_NONCE, algorithm);
        MHD_destroy_response(response);
        return result;
      }
    }
    {
      // Stored before the answer is queued, so a test that has its answer reads the body of that
      // same request.
      std::lock_guard lock(server.mutex_);
      server.lastBody_ = *body;
    }
    ++server.requests_;
    return Respond(connection, 200, std::string(server.setup_.answerSize, 'a'));
  }

  Setup setup_;
  MHD_Daemon *daemon_ = nullptr;
  std::uint16_t port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_; // the server's thread writes what the test reads
  std::string lastBody_;
};

class HttpClientTest : public testing::Test {
protected:
  HttpStatus Post(const std::string &url, HttpAnswer &answer, const DigestLogin *login = nullptr,
                  HttpOptions options = {}) {
    HttpClient client(kIdentity, pins_, options);
    return client.Post(url, "<soap/>", answer, login);
  }
  // Must stay above pins_, whose initializer uses its path.
  testsupport::TempDir home_;
  CertificatePins pins_{home_.Path() + "/state/launara/certificate-pins"};
};

TEST_F(HttpClientTest, TheFirstCertificateIsPinnedAndOnlyItPassesAfterwards) {
  const auto first = MakeCertificate();
  HttpAnswer answer;
  {
    TestServer camera({&first});
    ASSERT_TRUE(camera.Running());
    ASSERT_EQ(Post(camera.Url(), answer), HttpStatus::kAnswered);
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(camera.LastBody(), "<soap/>");
    Fingerprint pin{};
    EXPECT_EQ(pins_.Find(kIdentity, pin), CertificatePins::Lookup::kPinned);

    struct stat file {
    }, folder{};
    ASSERT_EQ(::stat(pins_.File().c_str(), &file), 0);
    ASSERT_EQ(::stat(pins_.File().parent_path().c_str(), &folder), 0);
    // The mask drops the file type bits and leaves the permissions: the owner alone may read or
    // write the pins and enter their folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // The same certificate again, from a new client: it passes.
    ASSERT_EQ(Post(camera.Url(), answer), HttpStatus::kAnswered);
    EXPECT_EQ(camera.Requests(), 2);
  }
  // Another certificate under the same identity: refused in the handshake, before the request went out.
  const auto second = MakeCertificate();
  TestServer impostor({&second});
  ASSERT_TRUE(impostor.Running());
  EXPECT_EQ(Post(impostor.Url(), answer), HttpStatus::kCertificateChanged);
  EXPECT_EQ(impostor.Requests(), 0);
  // The same answer object served the earlier posts, so this also shows that no old body survives
  // a refused one.
  EXPECT_TRUE(answer.body.empty());
  // The pin stays the first one's.
  Fingerprint pin{};
  EXPECT_EQ(pins_.Find(kIdentity, pin), CertificatePins::Lookup::kPinned);
}

TEST_F(HttpClientTest, AnUnreadablePinFileTrustsNoCertificate) {
  const auto certificate = MakeCertificate();
  home_.Write("state/launara/certificate-pins", "not a pin file\n");
  TestServer camera({&certificate});
  HttpAnswer answer;
  EXPECT_EQ(Post(camera.Url(), answer), HttpStatus::kPinUnavailable);
  EXPECT_EQ(camera.Requests(), 0);
}

TEST_F(HttpClientTest, ADigestChallengeIsAnsweredWithTheAlgorithmTheCameraAsks) {
  for (int algorithm : {MHD_DIGEST_ALG_SHA256, MHD_DIGEST_ALG_MD5}) {
    SCOPED_TRACE(algorithm);
    TestServer camera({nullptr, algorithm});
    ASSERT_TRUE(camera.Running());
    const DigestLogin right{"admin", "Camera-1234"}, wrong{"admin", "guess"};
    HttpAnswer answer;
    ASSERT_EQ(Post(camera.Url(), answer, &right), HttpStatus::kAnswered);
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(camera.LastBody(), "<soap/>"); // the body went again with the digest round
    ASSERT_EQ(Post(camera.Url(), answer, &wrong), HttpStatus::kAnswered);
    // kAnswered says that an HTTP answer came; whether the login passed is told by its code.
    EXPECT_EQ(answer.code, 401);
    ASSERT_EQ(Post(camera.Url(), answer), HttpStatus::kAnswered); // without a login, the 401 is the answer
    EXPECT_EQ(answer.code, 401);
    // Three posts, one request counted: the right login's first round, the wrong login and the
    // post without one all end at the 401, before the counter.
    EXPECT_EQ(camera.Requests(), 1);
  }
}

TEST_F(HttpClientTest, AnAnswerPastTheLimitIsRefused) {
  TestServer camera({nullptr, 0, 4096});
  HttpAnswer answer;
  HttpOptions options;
  // The limit is inclusive: an answer of 4096 bytes passes at 4096 and fails at 4095.
  options.maxAnswerSize = 4096;
  EXPECT_EQ(Post(camera.Url(), answer, nullptr, options), HttpStatus::kAnswered);
  options.maxAnswerSize = 4095;
  EXPECT_EQ(Post(camera.Url(), answer, nullptr, options), HttpStatus::kAnswerTooLarge);
  // The part received before the limit was reached is not handed over.
  EXPECT_TRUE(answer.body.empty());
}

TEST_F(HttpClientTest, ACameraThatNeverAnswersEndsAtTheTimeOut) {
  // A listening socket that is never served: the connection is made, and the answer never comes.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  // The kernel completes connections to a listening socket up to its backlog, even though accept
  // is never called.
  ASSERT_EQ(::listen(listener, 4), 0);
  // Bound to port 0, so the port actually given has to be read back for the URL.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
  const auto url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/onvif/device_service";
  HttpOptions options;
  options.timeout = 200ms;
  HttpAnswer answer;
  EXPECT_EQ(Post(url, answer, nullptr, options), HttpStatus::kTimedOut);
  ::close(listener);
  // Nothing listens there any more.
  EXPECT_EQ(Post(url, answer, nullptr, options), HttpStatus::kConnectFailed);
}

TEST_F(HttpClientTest, OnlyHttpToANumericAddressIsPosted) {
  HttpAnswer answer;
  // In turn: another scheme, a host name, credentials in the URL, a local file, and no URL at all.
  // Each gives kFailed and not kConnectFailed, the status of an address where nothing listens.
  for (const char *url : {"ftp://127.0.0.1/x", "http://camera.local/onvif/device_service",
                          "http://user:pw@127.0.0.1/x", "file:///etc/passwd", "not a url"})
    EXPECT_EQ(Post(url, answer), HttpStatus::kFailed) << url;
}

} // namespace
