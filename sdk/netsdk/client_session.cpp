/*
 * Logs in to a camera over TCP and then trades sealed requests and answers with it. Open connects,
 * runs the SRP exchange (Hello, Challenge, Proof, Accepted) and, once the camera's proof checks
 * out, hands the descriptor and a cipher to a new ClientSession. Get, Set and Logout all go
 * through Exchange, which sends one sealed frame and waits for one. The first failure of transport
 * or format is kept in broken_, closes the connection and answers later requests. Connections
 * still logging in are listed in a mutex-guarded set, through which EndOpening interrupts them
 * from another thread.
 */
#include "sdk/netsdk/client_session.h"

#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/srp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace sdk::netsdk {

namespace {

namespace proto = sdk::protocol;
using proto::Bytes;
using proto::Clock;
using proto::FrameType;
using proto::IoStatus;

// kFailed leaves the switch and shares the last return, so a socket error and a close by the
// camera both reach the caller as kConnectionLost.
std::uint32_t CodeOf(IoStatus status) {
  switch (status) {
  case IoStatus::kOk:
    return proto::kNoError;
  case IoStatus::kTimedOut:
    return proto::kTimedOut;
  case IoStatus::kClosed:
    return proto::kConnectionLost;
  case IoStatus::kMalformed:
    return proto::kProtocolError;
  case IoStatus::kFailed:
    break;
  }
  return proto::kConnectionLost;
}

// The connections of the logins in progress, so that the library's stop can end their waits. A connection
// leaves the set before it is closed, so that no other file takes its number while it is listed.
std::mutex openingMutex;
std::set<int> opening;

void Opening(int fd) {
  std::lock_guard lock(openingMutex);
  opening.insert(fd);
}

void CloseOpening(int fd) {
  {
    std::lock_guard lock(openingMutex);
    opening.erase(fd);
  }
  ::close(fd);
}

// Unlists without closing: from here on the session owns the descriptor, and EndOpening no longer
// reaches it.
void Opened(int fd) {
  std::lock_guard lock(openingMutex);
  opening.erase(fd);
}

// Connects without blocking past the deadline; -1 with code set on failure. The connection is listed as
// opening until Opened or CloseOpening.
int Connect(const sockaddr_in &address, Clock::time_point deadline, std::uint32_t &code) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    code = proto::kOutOfResources;
    return -1;
  }
  // Listed before connect starts, so that EndOpening also reaches a login still waiting in poll
  // below.
  Opening(fd);
  auto fail = [&](std::uint32_t why) {
    CloseOpening(fd);
    code = why;
    return -1;
  };
  if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS)
      return fail(proto::kConnectFailed);
    for (;;) {
      // Worked out anew on each turn, so that a signal interrupting poll does not extend the
      // deadline. Rounding up matters near the end: 0.4 ms left becomes 1, where truncation would
      // give 0 and report a timeout too early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0)
        return fail(proto::kTimedOut);
      pollfd pfd{fd, POLLOUT, 0};
      const int ready = ::poll(&pfd, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready < 0)
        return fail(proto::kConnectFailed);
      if (ready == 0)
        return fail(proto::kTimedOut);
      break;
    }
    // A writable socket only says that the attempt has ended; SO_ERROR says how. Zero means
    // connected, while a refused connection, for example, leaves ECONNREFUSED here and becomes
    // kConnectFailed.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
      return fail(error == ETIMEDOUT ? proto::kTimedOut : proto::kConnectFailed);
  }
  // Sends small frames at once instead of letting TCP hold them back to merge them. The result is
  // ignored because a failure costs only delay.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

} // namespace

ClientSession::ClientSession(int fd, std::unique_ptr<proto::SessionCipher> cipher, ClientOptions options)
    : fd_(fd), cipher_(std::move(cipher)), options_(options) {}

ClientSession::~ClientSession() {
  Close();
}

// May be called repeatedly: the -1 keeps the destructor, after a Logout or a broken exchange, from
// closing a number that another file has since been given.
void ClientSession::Close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

std::uint32_t ClientSession::Open(const std::string &address, std::uint16_t port, const std::string &user,
                                  const std::string &password, const ClientOptions &options,
                                  std::unique_ptr<ClientSession> &session) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  // A numeric address only: no name is ever looked up.
  if (port == 0 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
    return proto::kInvalidArgument;
  // A name over the limit is refused before any connection is made, with the same code as a wrong
  // password.
  if (user.size() > proto::kMaxUserNameSize)
    return proto::kWrongUserOrPassword;

  // Connect fills this in while the guard below is initialised; it holds a failure reason only
  // when the descriptor is negative.
  std::uint32_t code = proto::kNoError;
  // Closes the connection on every path out of the login but its success.
  struct Connection {
    int fd;
    ~Connection() {
      if (fd >= 0)
        CloseOpening(fd);
    }
  } connection{Connect(target, Clock::now() + options.connectTimeout, code)};
  const int fd = connection.fd;
  if (fd < 0)
    return code;
  // Each send and each receive gets a fresh timeout. A login has up to four of them after
  // connecting, so with 5 s for both options its waits can add up to 25 s.
  const auto exchange = [&] { return Clock::now() + options.exchangeTimeout; };
  // Any other frame than the expected one, or a refusal, ends the login.
  auto receive = [&](FrameType expected, proto::Frame &frame) -> std::uint32_t {
    if (auto status = proto::ReceiveFrame(fd, frame, exchange()); status != IoStatus::kOk)
      return CodeOf(status);
    if (frame.type == FrameType::kRefused) {
      // A refusal that carries kNoError or cannot be decoded becomes kProtocolError; passed on as
      // it is, kNoError would read as the expected frame having arrived.
      auto refused = proto::DecodeRefused(frame.body);
      return refused && refused->code != proto::kNoError ? refused->code : proto::kProtocolError;
    }
    return frame.type == expected ? proto::kNoError : proto::kProtocolError;
  };

  const auto &params = proto::DefaultSrpParameters();
  proto::SrpClient srp(params, user, password);
  const Bytes hello = proto::Encode(proto::HelloMessage{proto::kProtocolVersion, user, srp.PublicKey()});
  proto::Frame frame{FrameType::kHello, {}}; // what no camera sends
  if (auto status = proto::SendAll(fd, proto::EncodeFrame(FrameType::kHello, hello), exchange());
      status != IoStatus::kOk) {
    // A camera that refuses for load says so and closes at once, maybe before the Hello is out: its
    // refusal, when it came, is the reason.
    const auto why = receive(FrameType::kChallenge, frame);
    // The initial kHello type shows that no refusal was received. A refusal without a usable code
    // is passed over too, and the failed send is reported instead.
    return frame.type == FrameType::kRefused && why != proto::kProtocolError ? why : CodeOf(status);
  }
  if (auto why = receive(FrameType::kChallenge, frame); why != proto::kNoError)
    return why;
  auto challenge = proto::DecodeChallenge(frame.body);
  if (!challenge)
    return proto::kProtocolError;
  // Without a proof the login stops here, before the Proof message is sent.
  auto proof = srp.ProcessChallenge(challenge->salt, challenge->serverPublic);
  if (!proof)
    return proto::kCameraNotAuthentic;
  if (auto status = proto::SendAll(
          fd, proto::EncodeFrame(FrameType::kProof, proto::Encode(proto::ProofMessage{*proof})), exchange());
      status != IoStatus::kOk)
    return CodeOf(status);
  if (auto why = receive(FrameType::kAccepted, frame); why != proto::kNoError)
    return why;
  auto accepted = proto::DecodeAccepted(frame.body);
  if (!accepted)
    return proto::kProtocolError;
  // Only a camera that holds the verifier can answer with this proof: anything else is an impostor.
  if (!srp.VerifyServerProof(accepted->serverProof))
    return proto::kCameraNotAuthentic;

  // The hash ties the cipher to this login's user name, salt and both public values. Their order
  // counts, since the same values in another order hash differently.
  auto cipher = std::make_unique<proto::SessionCipher>(
      srp.SessionKey(),
      proto::Sha256({proto::AsBytes(user), challenge->salt, srp.PublicKey(), challenge->serverPublic}),
      proto::kLoginSessionLabel, proto::SessionRole::kClient);
  session.reset(new ClientSession(fd, std::move(cipher), options));
  Opened(fd);
  // The session owns the descriptor now; without this the guard would close it on return.
  connection.fd = -1;
  return proto::kNoError;
}

// Shuts connections down but does not close them: each login sees its wait fail and closes its own
// descriptor. CloseOpening unlists under the same lock before closing, so every number in this
// loop is still open. Sessions already logged in are not in the set and stay untouched.
void ClientSession::EndOpening() {
  std::lock_guard lock(openingMutex);
  // Every wait on a shut connection ends at once, as when the camera closes it.
  for (int fd : opening)
    ::shutdown(fd, SHUT_RDWR);
}

// Returns either a failure that ends the session or the camera's own answer code. A refusal other
// than kProtocolError leaves the session usable for the next request.
std::uint32_t ClientSession::Exchange(const Bytes &request, Bytes &record) {
  if (broken_ != proto::kNoError)
    return broken_;
  // Closing at once also keeps a late answer, after a timeout for instance, from being taken for
  // the answer to the next request.
  auto breakWith = [this](std::uint32_t code) {
    broken_ = code;
    Close();
    return code;
  };
  // One deadline covers both sending and receiving, unlike in Open.
  const auto deadline = Clock::now() + options_.exchangeTimeout;
  // The cipher is given the frame header along with the request, so the sealed length must be
  // known beforehand: the request's size plus kSealOverhead. The receiving side below builds its
  // header from the size of the body that arrived.
  auto sealed =
      cipher_->Seal(request, proto::FrameHeader(FrameType::kSealed, request.size() + proto::kSealOverhead));
  if (!sealed)
    return breakWith(proto::kProtocolError);
  if (auto status = proto::SendAll(fd_, proto::EncodeFrame(FrameType::kSealed, *sealed), deadline);
      status != IoStatus::kOk)
    return breakWith(CodeOf(status));
  proto::Frame frame;
  if (auto status = proto::ReceiveFrame(fd_, frame, deadline); status != IoStatus::kOk)
    return breakWith(CodeOf(status));
  if (frame.type != FrameType::kSealed)
    return breakWith(proto::kProtocolError);
  auto plaintext = cipher_->Open(frame.body, proto::FrameHeader(FrameType::kSealed, frame.body.size()));
  if (!plaintext)
    return breakWith(proto::kProtocolError);
  auto response = proto::DecodeResponse(*plaintext);
  if (!response)
    return breakWith(proto::kProtocolError);
  // A camera that found the request itself malformed has ended the session.
  if (response->code == proto::kProtocolError)
    return breakWith(proto::kProtocolError);
  record = std::move(response->record);
  return response->code;
}

std::uint32_t ClientSession::Get(std::uint32_t command, std::span<std::uint8_t> buffer) {
  Bytes record;
  const auto code =
      Exchange(proto::Encode(proto::Request{proto::RequestKind::kGetConfig, command, {}}), record);
  if (code != proto::kNoError)
    return code;
  // The sizes must match exactly: a 1955-byte record for a 1956-byte buffer ends the session. The
  // buffer is written only on success.
  if (record.size() != buffer.size()) {
    broken_ = proto::kProtocolError;
    Close();
    return broken_;
  }
  std::copy(record.begin(), record.end(), buffer.begin());
  return proto::kNoError;
}

// Only the code matters here; a record in the answer is dropped.
std::uint32_t ClientSession::Set(std::uint32_t command, std::span<const std::uint8_t> record) {
  Bytes none;
  return Exchange(proto::Encode(proto::Request{proto::RequestKind::kSetConfig, command,
                                               Bytes(record.begin(), record.end())}),
                  none);
}

// Tells the camera only while the session is intact, ignores the outcome, and can wait up to the
// exchange timeout.
void ClientSession::Logout() {
  if (broken_ == proto::kNoError) {
    Bytes none;
    Exchange(proto::Encode(proto::Request{proto::RequestKind::kLogout, 0, {}}), none);
  }
  // Replaces any earlier failure code, so a later Get or Set returns kInvalidHandle without
  // touching the closed descriptor.
  broken_ = proto::kInvalidHandle;
  Close();
}

// Open needs a pointer of the concrete type, hence the local one. On failure it is still null, and
// the move then clears whatever session held before.
std::uint32_t NativeBackend::Login(const LoginTarget &target, const std::string &user,
                                   const std::string &password, const ClientOptions &options,
                                   std::unique_ptr<DeviceSession> &session) {
  std::unique_ptr<ClientSession> opened;
  const auto code = ClientSession::Open(target.address, target.port, user, password, options, opened);
  session = std::move(opened);
  return code;
}

} // namespace sdk::netsdk
