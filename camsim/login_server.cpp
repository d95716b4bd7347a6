#include "camsim/login_server.h"

#include "camsim/camera_records.h"

#include "sdk/layout/config_records.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/session_crypto.h"
#include "sdk/protocol/srp.h"

#include <openssl/rand.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace camsim {

namespace {

namespace proto = sdk::protocol;
namespace records = sdk::layout::records;
using proto::Bytes;
using proto::Clock;
using proto::FrameType;
using proto::IoStatus;

// Stands in for the verifier of a user the camera doesn't have, so that the exchange looks the same as
// for a real account up to the refusal: the salt is stable per name, the verifier random.
proto::SrpVerifier UnknownUserVerifier(const std::string &user) {
  static const Bytes secret = [] {
    Bytes bytes(32);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
      throw std::bad_alloc();
    return bytes;
  }();
  Bytes salt = proto::Sha256({secret, proto::AsBytes(user)});
  salt.resize(proto::kSrpSaltSize);
  Bytes verifier(256);
  if (RAND_bytes(verifier.data(), static_cast<int>(verifier.size())) != 1)
    throw std::bad_alloc();
  return {salt, verifier};
}

void Wake(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
}

} // namespace

struct LoginServer::Session {
  int fd = -1;
  bool refuseOnly = false; // over the cap: answers the hello with "busy" and closes
  std::atomic<bool> done{false};
  std::thread thread;
};

LoginServer::LoginServer(CameraStore &store, std::size_t index, LoginThrottle &throttle,
                         LoginServerOptions options)
    : store_(store), index_(index), throttle_(throttle), options_(options) {}

LoginServer::~LoginServer() {
  Stop();
}

bool LoginServer::Bind(const Camera &camera, std::string &error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // A system-chosen port stays the same across address changes where it can.
  const std::uint16_t port = camera.loginPort != 0 ? camera.loginPort : reusePort_;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, camera.ipv4.address.c_str(), &address.sin_addr) != 1) {
    error = "not an IPv4 address: " + camera.ipv4.address;
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    error =
        "cannot listen on " + camera.ipv4.address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
  listenFd_ = fd;
  boundAddress_ = camera.ipv4.address;
  port_ = ntohs(address.sin_port);
  reusePort_ = port_;
  return true;
}

bool LoginServer::Start(std::string &error) {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    error = std::string("eventfd: ") + std::strerror(errno);
    return false;
  }
  if (!Bind(store_.Get(index_), error))
    return false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void LoginServer::Follow() {
  follow_ = true;
  if (wakeFd_ >= 0)
    Wake(wakeFd_);
}

void LoginServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !acceptThread_.joinable() && sessions_.empty())
      return;
    stopping_ = true;
  }
  stopped_.notify_all();
  if (wakeFd_ >= 0)
    Wake(wakeFd_);
  if (acceptThread_.joinable())
    acceptThread_.join();
  {
    std::lock_guard lock(mutex_);
    for (auto &session : sessions_)
      if (session->fd >= 0)
        ::shutdown(session->fd, SHUT_RDWR);
  }
  for (auto &session : sessions_)
    if (session->thread.joinable())
      session->thread.join();
  sessions_.clear();
  if (listenFd_ >= 0)
    ::close(listenFd_);
  listenFd_ = -1;
  port_ = 0;
  if (wakeFd_ >= 0)
    ::close(wakeFd_);
  wakeFd_ = -1;
}

void LoginServer::ReapFinished() {
  std::list<std::unique_ptr<Session>> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      auto next = std::next(it);
      if ((*it)->done)
        finished.splice(finished.end(), sessions_, it);
      it = next;
    }
  }
  for (auto &session : finished)
    session->thread.join();
}

void LoginServer::AcceptLoop() {
  bool reported = false; // a failure to listen is reported once, then retried quietly
  for (;;) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    // While the camera listens nowhere (its new address is not on an interface yet), retry often.
    const int ready = ::poll(fds, listenFd_ >= 0 ? 2 : 1, listenFd_ >= 0 ? 1000 : 250);
    {
      std::lock_guard lock(mutex_);
      if (stopping_)
        return;
    }
    ReapFinished();
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      std::uint64_t count = 0;
      [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
    }
    const bool follow = follow_.exchange(false);
    if (follow || listenFd_ < 0) {
      const Camera camera = store_.Get(index_);
      const bool moved = camera.ipv4.address != boundAddress_ ||
                         (camera.loginPort != 0 && camera.loginPort != port_.load()) || listenFd_ < 0;
      if (moved) {
        if (listenFd_ >= 0)
          ::close(listenFd_);
        listenFd_ = -1;
        port_ = 0;
        std::string error;
        if (Bind(camera, error)) {
          reported = false;
        } else if (!reported) {
          reported = true;
          std::fprintf(stderr, "launara-camsim: camera %zu listens nowhere for now: %s\n", index_ + 1,
                       error.c_str());
        }
      }
      continue;
    }
    if (ready <= 0 || !(fds[1].revents & POLLIN))
      continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    std::lock_guard lock(mutex_);
    std::size_t active = 0;
    for (const auto &session : sessions_)
      active += session->done ? 0 : 1;
    if (active >= 2 * options_.maxSessions) {
      ::close(fd);
      continue;
    }
    auto session = std::make_unique<Session>();
    session->fd = fd;
    session->refuseOnly = active >= options_.maxSessions;
    Session &ref = *session;
    sessions_.push_back(std::move(session));
    ref.thread = std::thread([this, &ref] { Serve(ref); });
  }
}

bool LoginServer::Pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

void LoginServer::Serve(Session &session) {
  const int fd = session.fd;
  const auto exchange = [this] { return Clock::now() + options_.exchangeTimeout; };
  auto send = [&](FrameType type, const Bytes &body) {
    return proto::SendAll(fd, proto::EncodeFrame(type, body), exchange()) == IoStatus::kOk;
  };
  auto refuse = [&](std::uint32_t code) {
    send(FrameType::kRefused, proto::Encode(proto::RefusedMessage{code}));
    ::shutdown(fd, SHUT_WR);
  };

  try {
    proto::Frame frame;
    if (proto::ReceiveFrame(fd, frame, exchange()) != IoStatus::kOk || frame.type != FrameType::kHello)
      throw std::runtime_error("no hello");
    auto hello = proto::DecodeHello(frame.body);
    if (!hello)
      throw std::runtime_error("bad hello");
    if (session.refuseOnly) {
      refuse(proto::kCameraBusy);
    } else if (hello->version != proto::kProtocolVersion) {
      refuse(proto::kVersionMismatch);
    } else {
      const Camera camera = store_.Get(index_);
      std::optional<std::size_t> slot;
      for (std::size_t k = 0; k < kAccountCount && !slot; ++k)
        if (!camera.accounts[k].name.empty() && camera.accounts[k].name == hello->user &&
            camera.accounts[k].verifier)
          slot = k;
      const auto &params = proto::DefaultSrpParameters();
      proto::SrpServer srp(params, hello->user,
                           slot ? *camera.accounts[*slot].verifier : UnknownUserVerifier(hello->user));
      if (!send(FrameType::kChallenge, proto::Encode(proto::ChallengeMessage{srp.Salt(), srp.PublicKey()})))
        throw std::runtime_error("send");
      if (proto::ReceiveFrame(fd, frame, exchange()) != IoStatus::kOk || frame.type != FrameType::kProof)
        throw std::runtime_error("no proof");
      auto proof = proto::DecodeProof(frame.body);
      if (!proof)
        throw std::runtime_error("bad proof");
      auto serverProof = srp.VerifyClient(hello->clientPublic, proof->clientProof);
      if (!serverProof || !slot) {
        if (Pause(throttle_.RecordFailure()))
          refuse(proto::kWrongUserOrPassword);
      } else {
        throttle_.RecordSuccess();
        if (!send(FrameType::kAccepted, proto::Encode(proto::AcceptedMessage{*serverProof})))
          throw std::runtime_error("send");
        proto::SessionCipher cipher(
            srp.SessionKey(),
            proto::Sha256({proto::AsBytes(hello->user), srp.Salt(), hello->clientPublic, srp.PublicKey()}),
            proto::kLoginSessionLabel, proto::SessionRole::kServer);
        const PasswordMarker marker = MakePasswordMarker();
        for (;;) {
          // An idle session ends; so does any message that fails to open.
          if (proto::ReceiveFrame(fd, frame, Clock::now() + options_.idleTimeout) != IoStatus::kOk ||
              frame.type != FrameType::kSealed)
            break;
          auto plaintext = cipher.Open(frame.body, proto::FrameHeader(FrameType::kSealed, frame.body.size()));
          if (!plaintext)
            break;
          auto request = proto::DecodeRequest(*plaintext);
          proto::Response response;
          if (!request)
            response.code = proto::kProtocolError;
          else
            response = Handle(*request, *slot, marker);
          const Bytes body = proto::Encode(response);
          auto sealed =
              cipher.Seal(body, proto::FrameHeader(FrameType::kSealed, body.size() + proto::kSealOverhead));
          if (!sealed || !send(FrameType::kSealed, *sealed) || !request ||
              request->kind == proto::RequestKind::kLogout)
            break;
        }
      }
    }
  } catch (const std::exception &) {
    // The connection ends; the camera and its other sessions go on.
  }
  std::lock_guard lock(mutex_);
  ::close(session.fd);
  session.fd = -1;
  session.done = true;
}

proto::Response LoginServer::Handle(const proto::Request &request, std::size_t slot,
                                    const PasswordMarker &marker) {
  const auto info = records::FindCommand(request.command);
  const bool read = request.kind == proto::RequestKind::kGetConfig;
  if (request.kind == proto::RequestKind::kLogout)
    return {proto::kNoError, {}};
  if (!info || (info->direction == records::Direction::kRead) != read)
    return {proto::kUnknownCommand, {}};
  if (read) {
    const Camera camera = store_.Get(index_);
    switch (request.command) {
    case records::kGetNetworkConfig:
      return {proto::kNoError, BuildNetworkConfig(camera)};
    case records::kGetUserAccounts:
      return {proto::kNoError, BuildUserAccounts(camera, marker)};
    default:
      return {proto::kNoError, BuildWirelessList(camera)};
    }
  }
  if (request.record.size() != info->size)
    return {proto::kWrongSize, {}};
  const auto &record = request.record;
  std::uint32_t code = proto::kNoError;
  switch (request.command) {
  case records::kSetUserAccounts:
    code = store_.Update(index_, [&](Camera &c) { return ApplyUserAccounts(c, record, marker, slot); });
    break;
  case records::kSetNetworkConfig:
    code = slot != 0 ? proto::kNotPermitted
                     : store_.Update(index_, [&](Camera &c) { return ApplyNetworkConfig(c, record); });
    break;
  default:
    code = slot != 0 ? proto::kNotPermitted
                     : store_.Update(index_, [&](Camera &c) { return ApplyWirelessConfig(c, record); });
    break;
  }
  return {code, {}};
}

} // namespace camsim
