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
#include <map>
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

// The camera's own secret for what it makes up about names it doesn't have.
const Bytes &CameraSecret() {
  static const Bytes secret = [] {
    Bytes bytes(32);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
      throw std::bad_alloc();
    return bytes;
  }();
  return secret;
}

// Stands in for the verifier of a user the camera doesn't have, so that the exchange looks the same as
// for a real account up to the refusal: the salt is stable per name, the verifier random.
proto::SrpVerifier UnknownUserVerifier(const std::string &user) {
  Bytes salt = proto::Sha256({CameraSecret(), proto::AsBytes(user)});
  salt.resize(proto::kSrpSaltSize);
  Bytes verifier(256);
  if (RAND_bytes(verifier.data(), static_cast<int>(verifier.size())) != 1)
    throw std::bad_alloc();
  return {salt, verifier};
}

// The slot of the account with that name and a password, if the camera has one.
std::optional<std::size_t> AccountSlot(const Camera &camera, const std::string &user) {
  for (std::size_t k = 0; k < kAccountCount; ++k)
    if (!camera.accounts[k].name.empty() && camera.accounts[k].name == user && camera.accounts[k].verifier)
      return k;
  return std::nullopt;
}

// A refusal for load, sent without waiting on a connection that the camera closes next: the library then
// reports the camera busy (code 15), not a lost connection.
void RefuseBusyAtOnce(int fd) {
  const Bytes frame =
      proto::EncodeFrame(FrameType::kRefused, proto::Encode(proto::RefusedMessage{proto::kCameraBusy}));
  [[maybe_unused]] auto sent = ::send(fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void Wake(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
}

} // namespace

struct LoginServer::Session {
  int fd = -1;
  std::uint32_t peer = 0; // the peer's IPv4 address
  bool known = false;     // the peer has proved a password here before
  Clock::time_point accepted = Clock::now();
  // Under the server's mutex: whether the peer proved a password, and whether it was closed to make room.
  bool proven = false;
  bool evicted = false;
  std::atomic<bool> done{false};
  std::thread thread;
};

LoginServer::LoginServer(CameraStore &store, std::size_t index, LoginThrottle &throttle,
                         LoginServerOptions options)
    : store_(store), index_(index), throttle_(throttle), options_(options) {}

LoginServer::~LoginServer() {
  Stop();
}

int LoginServer::Bind(const Camera &camera, std::string &error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // A system-chosen port stays the same across address changes where it can.
  const std::uint16_t port = camera.loginPort != 0 ? camera.loginPort : reusePort_;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, camera.ipv4.address.c_str(), &address.sin_addr) != 1) {
    error = "not an IPv4 address: " + camera.ipv4.address;
    return -1;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    error =
        "cannot listen on " + camera.ipv4.address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
  boundAddress_ = camera.ipv4.address;
  port_ = ntohs(address.sin_port);
  reusePort_ = port_;
  return fd;
}

bool LoginServer::Start(std::string &error) {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    error = std::string("eventfd: ") + std::strerror(errno);
    return false;
  }
  {
    std::lock_guard lock(bindMutex_);
    listenFd_ = Bind(store_.Get(index_), error);
  }
  if (listenFd_ < 0)
    return false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void LoginServer::Follow() {
  std::lock_guard lock(bindMutex_);
  if (closed_)
    return;
  // Read under the lock: a retry of the accept loop's must not bind an address that a change has just left.
  const Camera camera = store_.Get(index_);
  const bool listening = !boundAddress_.empty();
  if (listening && camera.ipv4.address == boundAddress_ &&
      (camera.loginPort == 0 || camera.loginPort == port_.load()))
    return;
  std::string error;
  boundAddress_.clear();
  const int fd = Bind(camera, error);
  if (fd >= 0) {
    reported_ = false;
  } else {
    port_ = 0;
    if (!reported_)
      std::fprintf(stderr, "launara-camsim: camera %zu listens nowhere for now: %s\n", index_ + 1,
                   error.c_str());
    reported_ = true;
    if (!listening)
      return; // nothing to close either; the accept loop retries
  }
  if (handover_ && *handover_ >= 0)
    ::close(*handover_); // an earlier move's socket that the accept loop has not taken yet
  handover_ = fd;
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
  std::lock_guard lock(bindMutex_);
  closed_ = true; // an address change from now on opens nothing
  for (const int fd : {listenFd_, handover_.value_or(-1), wakeFd_})
    if (fd >= 0)
      ::close(fd);
  listenFd_ = wakeFd_ = -1;
  handover_.reset();
  boundAddress_.clear();
  port_ = 0;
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
  for (;;) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    // While the camera listens nowhere (its address is not on an interface), retry now and then.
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
    {
      // Follow opened the camera's new socket already; the old one is this loop's to close.
      std::lock_guard lock(bindMutex_);
      if (handover_) {
        if (listenFd_ >= 0)
          ::close(listenFd_);
        listenFd_ = *handover_;
        handover_.reset();
        continue;
      }
    }
    if (listenFd_ < 0) {
      Follow();
      continue;
    }
    if (ready <= 0 || !(fds[1].revents & POLLIN))
      continue;
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr *>(&peer), &size, SOCK_CLOEXEC);
    if (fd >= 0)
      Admit(fd, ntohl(peer.sin_addr.s_addr));
  }
}

void LoginServer::Admit(int fd, std::uint32_t peer) {
  std::lock_guard lock(mutex_);
  // What peers hold before they prove a password is bounded: a few connections per address and a few in
  // all. When all are taken, a newcomer gets in at the cost of the address that holds the most, and there
  // of its oldest connection; so a peer that floods from a few addresses displaces itself rather than a
  // login on its way, which takes a few milliseconds. Addresses that have proved a password before have a
  // pool of their own, which no flood from others can take, and proven sessions have slots of their own.
  const bool known = knownPeers_.count(peer) != 0;
  std::map<std::uint32_t, std::size_t> held;
  for (const auto &session : sessions_)
    if (Unproven(*session) && session->known == known)
      ++held[session->peer];
  if (held[peer] >= options_.maxUnprovenPerPeer) {
    RefuseBusyAtOnce(fd);
    ::close(fd);
    return;
  }
  ++held[peer]; // the newcomer counts for its address
  std::size_t unproven = 0;
  for (const auto &[address, count] : held)
    unproven += count;
  if (unproven > (known ? options_.maxSessions : 2 * options_.maxSessions)) {
    // The address that holds the most, and there the oldest connection.
    const auto rank = [&](const Session &s) {
      return std::make_pair(held[s.peer], -s.accepted.time_since_epoch());
    };
    Session *victim = nullptr;
    for (const auto &session : sessions_)
      if (Unproven(*session) && session->known == known && (!victim || rank(*session) > rank(*victim)))
        victim = session.get();
    if (!victim) {
      RefuseBusyAtOnce(fd);
      ::close(fd);
      return;
    }
    // Its own thread tells it that the camera is busy: its receive ends here.
    victim->evicted = true;
    ::shutdown(victim->fd, SHUT_RD);
  }
  auto session = std::make_unique<Session>();
  session->fd = fd;
  session->peer = peer;
  session->known = known;
  Session &ref = *session;
  sessions_.push_back(std::move(session));
  ref.thread = std::thread([this, &ref] { Serve(ref); });
}

void LoginServer::RememberProven(std::uint32_t peer, std::size_t slot) {
  // With the mutex held. The addresses that proved a password most recently, a bounded number of them.
  auto &slots = knownPeers_[peer];
  slots.set(slot);
  knownOrder_.remove(peer);
  knownOrder_.push_back(peer);
  if (knownOrder_.size() > kMaxKnownPeers) {
    knownPeers_.erase(knownOrder_.front());
    knownOrder_.pop_front();
  }
}

bool LoginServer::ProvedBefore(std::uint32_t peer, std::size_t slot) {
  std::lock_guard lock(mutex_);
  const auto known = knownPeers_.find(peer);
  return known != knownPeers_.end() && known->second.test(slot);
}

bool LoginServer::Unproven(const Session &session) {
  return !session.done && !session.proven && !session.evicted;
}

std::size_t LoginServer::ProvenSessions() const {
  std::size_t proven = 0;
  for (const auto &session : sessions_)
    proven += session->proven && !session->done ? 1 : 0;
  return proven;
}

bool LoginServer::SessionSlotFree() {
  std::lock_guard lock(mutex_);
  return ProvenSessions() < options_.maxSessions;
}

bool LoginServer::TakeSessionSlot(Session &session, std::size_t slot) {
  std::lock_guard lock(mutex_);
  session.proven = ProvenSessions() < options_.maxSessions;
  RememberProven(session.peer, slot);
  return session.proven;
}

bool LoginServer::PauseUntil(Clock::time_point when) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_until(lock, when, [this] { return stopping_; });
}

bool LoginServer::Send(int fd, FrameType type, const Bytes &body) {
  return proto::SendAll(fd, proto::EncodeFrame(type, body), Clock::now() + options_.exchangeTimeout) ==
         IoStatus::kOk;
}

void LoginServer::Refuse(int fd, std::uint32_t code) {
  Send(fd, FrameType::kRefused, proto::Encode(proto::RefusedMessage{code}));
  ::shutdown(fd, SHUT_WR);
}

std::optional<LoginServer::ProvenLogin> LoginServer::Handshake(Session &session) {
  const int fd = session.fd;
  const auto exchange = [this] { return Clock::now() + options_.exchangeTimeout; };
  proto::Frame frame;
  if (proto::ReceiveFrame(fd, frame, Clock::now() + options_.firstMessageTimeout) != IoStatus::kOk ||
      frame.type != FrameType::kHello)
    return std::nullopt;
  auto hello = proto::DecodeHello(frame.body);
  if (!hello)
    return std::nullopt;
  const bool full = !SessionSlotFree();
  if (full || hello->version != proto::kProtocolVersion) {
    Refuse(fd, full ? proto::kCameraBusy : proto::kVersionMismatch);
    return std::nullopt;
  }
  const Camera camera = store_.Get(index_);
  const std::optional<std::size_t> slot = AccountSlot(camera, hello->user);
  proto::SrpServer srp(proto::DefaultSrpParameters(), hello->user,
                       slot ? *camera.accounts[*slot].verifier : UnknownUserVerifier(hello->user));
  if (!Send(fd, FrameType::kChallenge, proto::Encode(proto::ChallengeMessage{srp.Salt(), srp.PublicKey()})))
    return std::nullopt;
  if (proto::ReceiveFrame(fd, frame, exchange()) != IoStatus::kOk || frame.type != FrameType::kProof)
    return std::nullopt;
  auto proof = proto::DecodeProof(frame.body);
  if (!proof)
    return std::nullopt;
  // The account's turn is claimed before the proof is checked: a guess that finds no turn soon enough
  // learns nothing, and one that does waits in line behind every other connection's.
  const std::size_t schedule = ScheduleOf(hello->user, slot, slot && ProvedBefore(session.peer, *slot));
  const auto turn = throttle_.Claim(schedule, Clock::now());
  if (!turn) {
    Refuse(fd, proto::kCameraBusy);
    return std::nullopt;
  }
  auto serverProof = srp.VerifyClient(hello->clientPublic, proof->clientProof);
  if (!serverProof || !slot) {
    if (PauseUntil(*turn))
      Refuse(fd, proto::kWrongUserOrPassword);
    return std::nullopt;
  }
  throttle_.RecordSuccess(schedule);
  if (!TakeSessionSlot(session, *slot)) {
    Refuse(fd, proto::kCameraBusy);
    return std::nullopt;
  }
  if (!Send(fd, FrameType::kAccepted, proto::Encode(proto::AcceptedMessage{*serverProof})))
    return std::nullopt;
  return ProvenLogin{
      *slot, srp.SessionKey(),
      proto::Sha256({proto::AsBytes(hello->user), srp.Salt(), hello->clientPublic, srp.PublicKey()})};
}

void LoginServer::RunSession(int fd, std::uint32_t peer, const ProvenLogin &login) {
  proto::SessionCipher cipher(login.sessionKey, login.transcript, proto::kLoginSessionLabel,
                              proto::SessionRole::kServer);
  const PasswordMarker marker = MakePasswordMarker();
  for (;;) {
    // An idle session ends; so does any message that fails to open.
    proto::Frame frame;
    if (proto::ReceiveFrame(fd, frame, Clock::now() + options_.idleTimeout) != IoStatus::kOk ||
        frame.type != FrameType::kSealed)
      return;
    auto plaintext = cipher.Open(frame.body, proto::FrameHeader(FrameType::kSealed, frame.body.size()));
    if (!plaintext)
      return;
    auto request = proto::DecodeRequest(*plaintext);
    bool sent = false;
    const Answer answer = [&](const proto::Response &response) {
      const Bytes body = proto::Encode(response);
      auto sealed =
          cipher.Seal(body, proto::FrameHeader(FrameType::kSealed, body.size() + proto::kSealOverhead));
      sent = sealed && Send(fd, FrameType::kSealed, *sealed);
    };
    if (request)
      Handle(*request, login.slot, marker, peer, answer);
    else
      answer({proto::kProtocolError, {}});
    if (!sent || !request || request->kind == proto::RequestKind::kLogout)
      return;
  }
}

void LoginServer::Serve(Session &session) {
  try {
    if (auto login = Handshake(session))
      RunSession(session.fd, session.peer, *login);
  } catch (const std::exception &) {
    // Only memory or randomness running out throws: this connection ends; the camera and its other
    // sessions go on, and nothing crosses the thread's edge.
  }
  bool evicted = false;
  {
    std::lock_guard lock(mutex_);
    evicted = session.evicted && !session.proven;
  }
  if (evicted)
    RefuseBusyAtOnce(session.fd);
  std::lock_guard lock(mutex_);
  ::close(session.fd);
  session.fd = -1;
  session.done = true;
}

void LoginServer::Handle(const proto::Request &request, std::size_t slot, const PasswordMarker &marker,
                         std::uint32_t peer, const Answer &answer) {
  const auto info = records::FindCommand(request.command);
  const bool read = request.kind == proto::RequestKind::kGetConfig;
  if (request.kind == proto::RequestKind::kLogout)
    return answer({proto::kNoError, {}});
  if (!info || (info->direction == records::Direction::kRead) != read)
    return answer({proto::kUnknownCommand, {}});
  if (read) {
    const Camera camera = store_.Get(index_);
    switch (request.command) {
    case records::kGetNetworkConfig:
      return answer({proto::kNoError, BuildNetworkConfig(camera)});
    case records::kGetUserAccounts:
      return answer({proto::kNoError, BuildUserAccounts(camera, marker)});
    default:
      return answer({proto::kNoError, BuildWirelessList(camera)});
    }
  }
  if (request.record.size() != info->size)
    return answer({proto::kWrongSize, {}});
  // Only account 0 changes the camera's settings.
  if (request.command != records::kSetUserAccounts && slot != 0)
    return answer({proto::kNotPermitted, {}});
  const auto &record = request.record;
  const auto change = [&](Camera &c) {
    switch (request.command) {
    case records::kSetUserAccounts:
      return ApplyUserAccounts(c, record, marker, slot);
    case records::kSetNetworkConfig:
      return ApplyNetworkConfig(c, record, peer);
    default:
      return ApplyWirelessConfig(c, record, peer);
    }
  };
  // The success goes out once the change is committed but before the camera follows it: a change that
  // moves the camera takes away the address that this session's connection is on.
  const auto code = store_.Update(index_, change, [&] { answer({proto::kNoError, {}}); });
  if (code != proto::kNoError)
    answer({code, {}});
}

} // namespace camsim
