#include "camsim/onvif/device_service.h"

#include "camsim/onvif/certificate.h"
#include "camsim/onvif/device_operations.h"
#include "sdk/onvif/username_token.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/sadp/discovery_net.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace camsim {

namespace onvif = sdk::onvif;

struct DeviceService::Request {
  std::string body;
  bool tooLarge = false;
  std::string source;
  std::function<void()> afterAnswer;
};

namespace {

using Clock = LoginThrottle::Clock;

constexpr const char *kRealm = "LQ-5810A";
constexpr unsigned kDigestNonceSeconds = 300;
constexpr std::string_view kSoapContentType = "application/soap+xml; charset=utf-8";

MHD_Result Queue(MHD_Connection *connection, unsigned status, const std::string &body) {
  MHD_Response *response =
      MHD_create_response_from_buffer(body.size(), const_cast<char *>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response)
    return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, std::string(kSoapContentType).c_str());
  const MHD_Result result = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return result;
}

unsigned StatusOf(const OperationAnswer &answer) {
  if (!answer.fault)
    return MHD_HTTP_OK;
  return answer.code == onvif::FaultCode::kSender ? MHD_HTTP_BAD_REQUEST : MHD_HTTP_INTERNAL_SERVER_ERROR;
}

// An empty answer to a change, as if made; SetNetworkInterfaces' says whether it needs a reboot.
std::string Acknowledgement(onvif::Operation operation, bool rebootNeeded) {
  onvif::EnvelopeBuilder builder;
  xmlNode *response = onvif::AddOperationBody(builder, operation, true);
  if (operation == onvif::Operation::kSetNetworkInterfaces)
    builder.AddChild(response, onvif::kDevice, "RebootNeeded", onvif::BooleanText(rebootNeeded));
  return builder.Serialize();
}

// The algorithm that a Digest answer names; MD5 when it names none, as HTTP Digest has it.
MHD_DigestAuthAlgorithm AnswerAlgorithm(MHD_Connection *connection) {
  const char *header =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
  std::string text = header ? header : "";
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto at = text.find("algorithm=");
  if (at == std::string::npos)
    return MHD_DIGEST_ALG_MD5;
  auto value = text.substr(at + 10);
  if (value.starts_with('"'))
    value.erase(0, 1);
  return value.starts_with("sha-256") ? MHD_DIGEST_ALG_SHA256 : MHD_DIGEST_ALG_MD5;
}

OperationAnswer NotAuthorized(std::string reason) {
  return FaultAnswer(onvif::FaultCode::kSender, {"NotAuthorized"}, std::move(reason));
}

std::string SourceOf(MHD_Connection *connection) {
  const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr || info->client_addr->sa_family != AF_INET)
    return {};
  char text[INET_ADDRSTRLEN] = {};
  const auto *address = reinterpret_cast<const sockaddr_in *>(info->client_addr);
  inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
  return text;
}

// The account slot with name and a password, if the camera has one.
std::optional<std::size_t> PasswordSlot(const Camera &camera, std::string_view name) {
  for (std::size_t k = 0; k < kAccountCount; ++k)
    if (!camera.accounts[k].name.empty() && camera.accounts[k].name == name &&
        !camera.accounts[k].password.empty())
      return k;
  return std::nullopt;
}

MHD_Result OnRequest(void *cls, MHD_Connection *connection, const char *url, const char *method, const char *,
                     const char *uploadData, size_t *uploadSize, void **state);

struct DaemonContext {
  DeviceService *service;
  bool https;
};

void OnCompleted(void *cls, MHD_Connection *, void **state, MHD_RequestTerminationCode code) {
  auto *request = static_cast<DeviceService::Request *>(*state);
  if (!request)
    return;
  if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK)
    static_cast<DeviceService *>(cls)->Completed(*request);
  delete request;
  *state = nullptr;
}

} // namespace

DeviceService::DeviceService(CameraStore &store, std::size_t index, LoginThrottle &throttle)
    : store_(store), index_(index), throttle_(throttle),
      pool_(*AddressPool::Parse(AddressPool::Configured())) {
  unsigned char opaque[16];
  if (RAND_bytes(digestRandom_.data(), static_cast<int>(digestRandom_.size())) != 1 ||
      RAND_bytes(opaque, sizeof opaque) != 1)
    throw std::runtime_error("the random generator failed");
  static const char digits[] = "0123456789abcdef";
  for (unsigned char c : opaque) {
    opaque_ += digits[c >> 4];
    opaque_ += digits[c & 15];
  }
}

DeviceService::~DeviceService() {
  Stop();
}

bool DeviceService::Start(std::string &error) {
  // A camera made without a certificate (an older state file, a test's camera) gets its own now, kept.
  if (const Camera camera = store_.Get(index_); camera.onvif.https && camera.onvif.certificatePem.empty()) {
    auto certificate = MakeSelfSignedCertificate(camera.serial);
    if (!certificate || store_.Update(index_, [&](Camera &c) {
          c.onvif.certificatePem = certificate->certificatePem;
          c.onvif.privateKeyPem = certificate->privateKeyPem;
          return sdk::protocol::kNoError;
        }) != sdk::protocol::kNoError) {
      error = "the camera's certificate cannot be made";
      return false;
    }
  }
  {
    std::lock_guard lock(lifecycleMutex_);
    if (started_)
      return true;
    if (!Listen(error)) {
      CloseDaemons();
      return false;
    }
    started_ = true;
  }
  stopping_ = false;
  worker_ = std::thread([this] { RunWorker(); });
  return true;
}

void DeviceService::Stop() {
  {
    std::lock_guard lock(workMutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  if (worker_.joinable())
    worker_.join();
  std::lock_guard lock(lifecycleMutex_);
  CloseDaemons();
  started_ = false;
}

void DeviceService::Rebind() {
  auto rebind = [this] {
    std::lock_guard lock(lifecycleMutex_);
    if (!started_)
      return;
    CloseDaemons();
    std::string error;
    if (!Listen(error))
      std::fprintf(stderr, "launara-camsim: camera %zu: the device service cannot listen again: %s\n",
                   index_ + 1, error.c_str());
  };
  // On the worker (an address change made there): before the camera's Hello tells where it is now.
  if (std::this_thread::get_id() == workerId_.load())
    rebind();
  else
    Post(std::move(rebind));
}

std::uint16_t DeviceService::HttpPort() const {
  std::lock_guard lock(lifecycleMutex_);
  return http_ ? httpPort_.load() : 0;
}

std::uint16_t DeviceService::HttpsPort() const {
  std::lock_guard lock(lifecycleMutex_);
  return https_ ? httpsPort_.load() : 0;
}

bool DeviceService::Listen(std::string &error) {
  const Camera camera = store_.Get(index_);
  const auto address = sdk::sadp::ParseAddress(camera.ipv4.address);
  if (!address) {
    error = "the camera's address is not IPv4";
    return false;
  }
  const auto open = [&](bool https, std::atomic<std::uint16_t> &chosen) -> MHD_Daemon * {
    std::uint16_t port = chosen;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(*address);
    where.sin_port = htons(port);
    auto *context = new DaemonContext{this, https};
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION;
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_SOCK_ADDR, 0, &where},
        {MHD_OPTION_LISTENING_ADDRESS_REUSE, 1, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompleted), this},
        {MHD_OPTION_CONNECTION_LIMIT, 32, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, 8, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, 30, nullptr},
        {MHD_OPTION_DIGEST_AUTH_RANDOM, static_cast<intptr_t>(digestRandom_.size()), digestRandom_.data()},
        {MHD_OPTION_NONCE_NC_SIZE, 1024, nullptr},
    };
    if (https) {
      flags |= MHD_USE_TLS;
      options.push_back(
          {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(camera.onvif.privateKeyPem.c_str())});
      options.push_back(
          {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(camera.onvif.certificatePem.c_str())});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    MHD_Daemon *daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &OnRequest, context, MHD_OPTION_ARRAY,
                                          options.data(), MHD_OPTION_END);
    if (!daemon) {
      delete context;
      error = std::string(https ? "HTTPS" : "HTTP") + " on " + camera.ipv4.address + ":" +
              std::to_string(port) + " cannot listen";
      return nullptr;
    }
    if (const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT))
      chosen = info->port;
    contexts_.push_back(context);
    return daemon;
  };
  if (httpPort_ == 0)
    httpPort_ = camera.onvif.httpPort;
  if (httpsPort_ == 0)
    httpsPort_ = camera.onvif.httpsPort;
  if (camera.onvif.http && !(http_ = open(false, httpPort_)))
    return false;
  if (camera.onvif.https) {
    if (camera.onvif.certificatePem.empty()) {
      error = "the camera has no certificate for HTTPS";
      return false;
    }
    if (!(https_ = open(true, httpsPort_)))
      return false;
  }
  return true;
}

void DeviceService::CloseDaemons() {
  for (MHD_Daemon **daemon : {&http_, &https_})
    if (*daemon) {
      MHD_stop_daemon(*daemon);
      *daemon = nullptr;
    }
  for (auto *context : contexts_)
    delete static_cast<DaemonContext *>(context);
  contexts_.clear();
}

void DeviceService::Post(std::function<void()> task) {
  {
    std::lock_guard lock(workMutex_);
    work_.push_back(std::move(task));
  }
  workReady_.notify_one();
}

void DeviceService::RunWorker() {
  workerId_ = std::this_thread::get_id();
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(workMutex_);
      workReady_.wait(lock, [&] { return stopping_ || !work_.empty(); });
      if (stopping_)
        return;
      task = std::move(work_.front());
      work_.pop_front();
    }
    task();
  }
}

bool DeviceService::ProvedBefore(std::uint32_t peer, std::size_t slot) {
  std::lock_guard lock(provenMutex_);
  const auto known = provenPeers_.find(peer);
  return known != provenPeers_.end() && known->second.test(slot);
}

void DeviceService::RememberProven(std::uint32_t peer, std::size_t slot) {
  constexpr std::size_t kMaxKnownPeers = 64;
  std::lock_guard lock(provenMutex_);
  provenPeers_[peer].set(slot);
  std::erase(provenOrder_, peer);
  provenOrder_.push_back(peer);
  if (provenOrder_.size() > kMaxKnownPeers) {
    provenPeers_.erase(provenOrder_.front());
    provenOrder_.pop_front();
  }
}

void DeviceService::Rebooted() {
  std::function<void()> held;
  {
    std::lock_guard lock(rebootMutex_);
    held.swap(heldForReboot_);
  }
  if (vanishOnReboot_) {
    std::lock_guard lock(lifecycleMutex_);
    CloseDaemons();
    return;
  }
  // A change of address moves the service with it; otherwise it comes back where it was.
  if (held)
    held();
  else
    Rebind();
}

void DeviceService::Completed(Request &request) {
  if (request.afterAnswer)
    Post(std::move(request.afterAnswer));
}

namespace {

MHD_Result OnRequest(void *cls, MHD_Connection *connection, const char *url, const char *method, const char *,
                     const char *uploadData, size_t *uploadSize, void **state) {
  auto *context = static_cast<DaemonContext *>(cls);
  auto *request = static_cast<DeviceService::Request *>(*state);
  if (!request) {
    request = new DeviceService::Request;
    request->source = SourceOf(connection);
    *state = request;
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    if (request->body.size() + *uploadSize > onvif::kMaxEnvelopeSize)
      request->tooLarge = true;
    else
      request->body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  const std::string_view path = url;
  if (path != "/onvif/device_service" && path != "/onvif/media_service")
    return Queue(connection, MHD_HTTP_NOT_FOUND, "");
  if (std::string_view(method) != "POST")
    return Queue(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "");
  if (request->tooLarge)
    return Queue(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                 FaultAnswer(onvif::FaultCode::kSender, {"WellFormed"}, "the message is too large").envelope);
  return static_cast<MHD_Result>(context->service->Handle(connection, *request, context->https));
}

} // namespace

void DeviceService::CollectRequests(std::function<void(const std::string &)> sink) {
  std::lock_guard lock(sinkMutex_);
  requestSink_ = std::move(sink);
}

int DeviceService::Handle(MHD_Connection *connection, Request &request, bool https) {
  const auto hostNow = std::chrono::system_clock::now();
  const Camera camera = store_.Get(index_);
  const auto cameraNow = CameraClock(camera, hostNow);
  const std::uint32_t requester = sdk::sadp::ParseAddress(request.source).value_or(0);
  const auto send = [&](const OperationAnswer &answer) {
    return Queue(connection, StatusOf(answer), answer.envelope);
  };

  // HTTP Digest: SHA-256 offered first, MD5 for the clients that know no other.
  const auto challenge = [&](bool stale) {
    const std::string fault = NotAuthorized("this operation needs a user").envelope;
    MHD_Response *response = MHD_create_response_from_buffer(fault.size(), const_cast<char *>(fault.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response)
      return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, std::string(kSoapContentType).c_str());
    const MHD_Result result = MHD_queue_auth_fail_response2(connection, kRealm, opaque_.c_str(), response,
                                                            stale ? MHD_YES : MHD_NO, MHD_DIGEST_ALG_SHA256);
    // The second call only adds its challenge to the response queued above: libmicrohttpd offers one
    // algorithm per call, and queues a connection's response once.
    MHD_queue_auth_fail_response2(connection, kRealm, opaque_.c_str(), response, stale ? MHD_YES : MHD_NO,
                                  MHD_DIGEST_ALG_MD5);
    MHD_destroy_response(response);
    return result;
  };
  // HTTP clients that log in with Digest first ask without the body, to get the challenge.
  if (request.body.empty())
    return challenge(false);

  std::string parseError;
  auto envelope = onvif::Envelope::Parse(request.body, parseError);
  if (!envelope)
    return send(
        FaultAnswer(onvif::FaultCode::kSender, {"WellFormed"}, "the message is not a SOAP 1.2 envelope"));
  {
    std::lock_guard lock(sinkMutex_);
    if (requestSink_)
      requestSink_(request.body);
  }
  const xmlNode *body = envelope->BodyElement();
  const onvif::OperationInfo *operation =
      body && body->ns ? onvif::FindOperation(reinterpret_cast<const char *>(body->ns->href),
                                              reinterpret_cast<const char *>(body->name))
                       : nullptr;
  if (!operation)
    return send(FaultAnswer(onvif::FaultCode::kReceiver, {"ActionNotSupported"},
                            "the camera does not serve this operation"));

  if (operation->access != onvif::AccessClass::kPreAuth) {
    std::optional<std::size_t> slot;
    const xmlNode *security = envelope->FindHeader(onvif::kSecurity.uri, "Security");
    if (security && !digestOnly_) {
      auto token = onvif::ParseUsernameToken(*envelope);
      if (!token)
        return send(NotAuthorized("the security header holds no usable UsernameToken"));
      std::optional<std::chrono::system_clock::time_point> created;
      if (token->created)
        created = onvif::ParseDateTime(*token->created);
      switch (tokens_.Admit(token->nonce.has_value(), created, cameraNow)) {
      case TokenVerdict::kNoNonceOrCreated:
        return send(NotAuthorized("the token lacks its nonce or its creation time"));
      case TokenVerdict::kStale:
        return send(NotAuthorized("the token's creation time lies outside the camera's clock window"));
      default:
        break;
      }
      if (token->passwordType != onvif::PasswordType::kDigest)
        return send(NotAuthorized("the camera takes password digests only"));
      slot = PasswordSlot(camera, token->username);
      const std::size_t schedule = ScheduleOf(token->username, slot, slot && ProvedBefore(requester, *slot));
      const auto turn = throttle_.Claim(schedule, Clock::now());
      if (!turn)
        return send(NotAuthorized("too many wrong passwords: try again later"));
      if (!slot || !onvif::CheckPasswordDigest(*token, camera.accounts[*slot].password)) {
        std::this_thread::sleep_until(*turn);
        return send(NotAuthorized("wrong user name or password"));
      }
      throttle_.RecordSuccess(schedule, *turn);
      if (tokens_.Remember(*token->nonce, token->username, request.source, *created, cameraNow) ==
          TokenVerdict::kReplayed)
        return send(NotAuthorized("the token's nonce was used before"));
    } else {
      char *user = MHD_digest_auth_get_username(connection);
      if (!user)
        return challenge(false);
      const std::string name = user;
      MHD_free(user);
      slot = PasswordSlot(camera, name);
      const std::size_t schedule = ScheduleOf(name, slot, slot && ProvedBefore(requester, *slot));
      const auto turn = throttle_.Claim(schedule, Clock::now());
      if (!turn)
        return send(NotAuthorized("too many wrong passwords: try again later"));
      // An unknown name is checked against a random password, so that it costs what a known one costs.
      std::string password = slot ? camera.accounts[*slot].password : opaque_ + "-unknown";
      // Only the check of the answer's own algorithm tells a stale nonce (which the client answers again with
      // the fresh one) from a wrong password; the other algorithm's check fails either way.
      const int verdict = MHD_digest_auth_check2(connection, kRealm, name.c_str(), password.c_str(),
                                                 kDigestNonceSeconds, AnswerAlgorithm(connection));
      const bool stale = verdict == MHD_INVALID_NONCE;
      if (verdict != MHD_YES || !slot) {
        if (!stale)
          std::this_thread::sleep_until(*turn);
        return challenge(stale);
      }
      throttle_.RecordSuccess(schedule, *turn);
    }
    RememberProven(requester, *slot);
    if (!onvif::Grants(OnvifUserLevel(camera.accounts[*slot].level), operation->access))
      return send(NotAuthorized("the user may not call this operation"));
  }

  if (acknowledgeOnly_ && operation->access == onvif::AccessClass::kWriteSystem)
    return send({Acknowledgement(operation->operation, false), false, onvif::FaultCode::kSender, {}});

  const Camera now = store_.Get(index_);
  const std::uint16_t port = https ? httpsPort_ : httpPort_;
  const bool defaultPort = port == (https ? kDefaultHttpsPort : kDefaultHttpPort);
  OperationContext context{store_,
                           index_,
                           pool_,
                           poolMutex_,
                           now.ipv4.address + (defaultPort ? "" : ":" + std::to_string(port)),
                           https,
                           requester,
                           hostNow};
  OperationAnswer answer = PerformOperation(*operation, body, context, [this] { Rebooted(); });
  if (applyOnReboot_ && operation->operation == onvif::Operation::kSetNetworkInterfaces && !answer.fault &&
      answer.afterAnswer) {
    std::lock_guard lock(rebootMutex_);
    heldForReboot_ = std::exchange(answer.afterAnswer, nullptr);
    answer.envelope = Acknowledgement(operation->operation, true);
  }
  request.afterAnswer = std::move(answer.afterAnswer);
  return send(answer);
}

} // namespace camsim
