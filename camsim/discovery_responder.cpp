#include "camsim/discovery_responder.h"

#include "camsim/simulator.h"
#include "sdk/protocol/error_codes.h"
#include "sdk/protocol/session_crypto.h"
#include "sdk/protocol/srp.h"
#include "sdk/sadp/sadp_errors.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace camsim {

using namespace sdk::sadp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int kReadBurst = 256;
constexpr std::size_t kMaxPendingPerCamera = 4;
constexpr std::size_t kMaxPending = 64;
constexpr std::size_t kMaxFinished = 256;
// The address change proves the password of account 0, admin: its schedule on the login throttle.
constexpr std::size_t kAdminSchedule = 0;
// Each inquiry makes every camera answer, so a forged sender could turn the cameras on a victim: each
// sender address gets this many answered inquiries a second. A program's search asks three times.
constexpr int kInquiriesPerSource = 10;
// The senders counted in one second. A flood from more forged senders than this crowds out the rest.
constexpr std::size_t kInquirySources = 256;

std::uint32_t AddressOr(std::string_view text, std::uint32_t fallback) {
  return ParseAddress(text).value_or(fallback);
}

// Whether a camera answers an inquiry: only one that came to a broadcast address, which no router passes
// on, so from the camera's own segment; or one from this very host. Nobody beyond a router can then aim
// the cameras' answers at a victim.
// The segments' broadcast addresses come from the interfaces' own addresses and masks, not from the camera's
// settings: a camera whose mask doesn't match the segment it sits on is still asked by broadcast.
bool IsBroadcastAddress(std::uint32_t address) {
  if (address == 0xffffffff)
    return true;
  const auto interfaces = ListIpv4Interfaces();
  return std::any_of(interfaces.begin(), interfaces.end(), [&](const Ipv4Interface &i) {
    return !i.loopback && i.mask != 0xffffffff && (i.address | ~i.mask) == address;
  });
}

bool AnswersInquiry(const Peer &from) {
  return from.address >> 24 == 127 || IsBroadcastAddress(from.localAddress);
}

void Wake(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(fd, &one, sizeof one);
}

} // namespace

// What the store's observer reaches. The store keeps its observers for good, so this outlives the
// responder, and owner tells whether there is still one to serve.
struct DiscoveryResponder::Inbox {
  std::mutex mutex;
  DiscoveryResponder *owner = nullptr;
  std::vector<std::size_t> changed;
  std::vector<std::uint32_t> revisions; // per camera: its changes since the start
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ~Inbox() {
    if (fd >= 0)
      close(fd);
  }
};

struct DiscoveryResponder::PendingChange {
  std::size_t index;
  MacAddress mac;
  std::unique_ptr<sdk::protocol::SrpServer> server;
  Bytes clientPublic;
  Bytes challenge;
  Clock::time_point expires;
};

DiscoveryResponder::DiscoveryResponder(CameraStore &store, ThrottleOf throttleOf, DiscoveryOptions options)
    : store_(store), throttleOf_(std::move(throttleOf)), options_(std::move(options)),
      inbox_(std::make_shared<Inbox>()), inquiryBudget_(kInquiriesPerSource, kInquirySources) {}

DiscoveryResponder::~DiscoveryResponder() {
  Stop();
  if (fd_ >= 0)
    close(fd_);
}

bool DiscoveryResponder::Start(std::string &error) {
  pool_ = AddressPool::Parse(options_.dhcpPool);
  if (!pool_) {
    error = "discovery: the DHCP pool \"" + options_.dhcpPool + "\" is not FIRST-LAST/PREFIX[,GATEWAY]";
    return false;
  }
  fd_ = OpenUdpSocket(options_.port, true);
  if (fd_ < 0 || inbox_->fd < 0) {
    error = "discovery: cannot open UDP port " + std::to_string(options_.port) + ": " + std::strerror(errno);
    return false;
  }
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->owner = this;
    inbox_->revisions.assign(store_.Count(), 0);
    // The first round of the thread announces every camera.
    for (std::size_t index = 0; index < store_.Count(); ++index)
      inbox_->changed.push_back(index);
  }
  store_.AddObserver([inbox = inbox_](std::size_t index, const Camera &before, const Camera &after) {
    std::lock_guard lock(inbox->mutex);
    if (!inbox->owner)
      return;
    inbox->owner->Follow(index, before, after);
    ++inbox->revisions.at(index);
    inbox->changed.push_back(index);
    Wake(inbox->fd);
  });
  Wake(inbox_->fd);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void DiscoveryResponder::Stop() {
  if (!thread_.joinable())
    return;
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->owner = nullptr;
  }
  stopping_ = true;
  Wake(inbox_->fd);
  thread_.join();
  for (std::size_t index = 0; index < store_.Count(); ++index)
    Announce(index, MessageType::kGoodbye);
  close(fd_);
  fd_ = -1;
}

void DiscoveryResponder::After(std::chrono::milliseconds delay, std::function<void()> run) {
  timers_.emplace(Clock::now() + delay, std::move(run));
}

void DiscoveryResponder::Run() {
  std::array<std::uint8_t, kMaxDatagramSize> buffer;
  while (!stopping_) {
    auto now = Clock::now();
    int timeout = 1000;
    if (!timers_.empty())
      timeout = static_cast<int>(std::clamp<long>(
          std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - now).count(), 0, 1000));
    pollfd fds[] = {{inbox_->fd, POLLIN, 0}, {fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR)
      break;
    if (stopping_)
      break;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] auto read_ = read(inbox_->fd, &count, sizeof count);
      std::vector<std::size_t> changed;
      {
        std::lock_guard lock(inbox_->mutex);
        changed.swap(inbox_->changed);
      }
      std::sort(changed.begin(), changed.end());
      changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
      for (auto index : changed)
        Announce(index, MessageType::kAnnounce);
    }
    for (int i = 0; i < kReadBurst && (fds[1].revents & POLLIN); ++i) {
      Peer from;
      const long size = ReceiveDatagram(fd_, buffer.data(), buffer.size(), from);
      if (size < 0)
        break;
      // One datagram that cannot be served (memory, a failing crypto call) costs only its own answer.
      try {
        Handle(ByteView(buffer.data(), static_cast<std::size_t>(size)), from);
      } catch (const std::exception &error) {
        std::fprintf(stderr, "launara-camsim: discovery: %s\n", error.what());
      }
    }
    now = Clock::now();
    while (!timers_.empty() && timers_.begin()->first <= now) {
      auto run = std::move(timers_.begin()->second);
      timers_.erase(timers_.begin());
      run();
    }
    Expire(now);
  }
}

void DiscoveryResponder::Handle(ByteView datagram, const Peer &from) {
  switch (PeekType(datagram).value_or(MessageType::kAnswer)) {
  case MessageType::kInquiry:
    if (auto inquiry = DecodeInquiry(datagram))
      OnInquiry(*inquiry, datagram.size(), from);
    break;
  case MessageType::kChangeBegin:
    if (auto begin = DecodeChangeBegin(datagram))
      OnChangeBegin(*begin, from);
    break;
  case MessageType::kChangeProof:
    if (auto proof = DecodeChangeProof(datagram))
      OnChangeProof(*proof, from);
    break;
  default: // answers and announcements of other cameras, and what is not ours
    break;
  }
}

void DiscoveryResponder::OnInquiry(const Inquiry &inquiry, std::size_t inquirySize, const Peer &from) {
  // Only what the camera answers counts, and against its sender alone: a flood of unanswerable inquiries,
  // or one sender's, leaves every other sender's searches their answers.
  if (!AnswersInquiry(from) || !inquiryBudget_.Take(from.address, Clock::now()))
    return;
  std::uniform_int_distribution<long> spread(0, options_.answerSpread.count());
  for (std::size_t index = 0; index < store_.Count(); ++index) {
    // The repeats of one inquiry that come while its answer still waits need no second answer.
    const auto key = std::make_tuple(inquiry.id, from.address, from.port, index);
    if (store_.Get(index).protocol != Protocol::kNative || !scheduledAnswers_.insert(key).second)
      continue;
    After(std::chrono::milliseconds(spread(random_)), [this, key, index, from, inquirySize, id = inquiry.id] {
      scheduledAnswers_.erase(key);
      const auto camera = store_.Get(index);
      const auto answer = Encode(Answer{MessageType::kAnswer, id, Describe(index, camera)});
      // Never more than the inquiry's own bytes, whoever it claims to come from.
      if (answer.size() <= inquirySize)
        SendTo(camera, answer, from);
    });
  }
}

std::optional<std::size_t> DiscoveryResponder::FindByMac(const MacAddress &mac) const {
  // An ONVIF camera takes its address changes through its device service only.
  for (std::size_t index = 0; index < store_.Count(); ++index)
    if (const auto camera = store_.Get(index); camera.mac == mac && camera.protocol == Protocol::kNative)
      return index;
  return std::nullopt;
}

void DiscoveryResponder::OnChangeBegin(const ChangeBegin &begin, const Peer &from) {
  const auto index = FindByMac(begin.mac);
  if (!index || finished_.count(begin.transaction))
    return;
  if (auto pending = pending_.find(begin.transaction); pending != pending_.end()) {
    // The library repeats a begin whose challenge it has not had yet.
    if (pending->second->mac == begin.mac && pending->second->clientPublic == begin.clientPublic)
      SendTo(*index, pending->second->challenge, from);
    return;
  }
  const auto now = Clock::now();
  const auto ofCamera = std::count_if(pending_.begin(), pending_.end(),
                                      [&](const auto &entry) { return entry.second->index == *index; });
  if (pending_.size() >= kMaxPending || static_cast<std::size_t>(ofCamera) >= kMaxPendingPerCamera)
    return;
  const auto camera = store_.Get(*index);
  const auto &admin = camera.accounts[0];
  // Without an admin password nobody can prove one; the camera takes no part.
  if (!admin.verifier)
    return;
  auto change = std::make_unique<PendingChange>();
  change->index = *index;
  change->mac = begin.mac;
  change->server = std::make_unique<sdk::protocol::SrpServer>(sdk::protocol::DefaultSrpParameters(),
                                                              admin.name, *admin.verifier);
  change->clientPublic = begin.clientPublic;
  change->challenge = Encode(
      ChangeChallenge{begin.transaction, begin.mac, change->server->Salt(), change->server->PublicKey()});
  change->expires = now + options_.exchangeLifetime;
  SendTo(*index, change->challenge, from);
  pending_[begin.transaction] = std::move(change);
}

void DiscoveryResponder::OnChangeProof(const ChangeProof &proof, const Peer &from) {
  const auto transaction = proof.transaction;
  if (auto finished = finished_.find(transaction); finished != finished_.end()) {
    // A repeat of the very proof gets the same answer again; nothing is applied twice.
    if (finished->second.proof == Encode(proof))
      if (auto index = FindByMac(proof.mac))
        SendTo(*index, finished->second.result, from);
    return;
  }
  auto entry = pending_.find(transaction);
  if (entry == pending_.end() || entry->second->mac != proof.mac)
    return;
  const auto index = entry->second->index;
  auto &throttle = throttleOf_(index);
  // The admin account's turn, shared with every login: without one soon enough the proof stays unchecked
  // and the exchange open, for the library's repeat.
  const auto turn = throttle.Claim(kAdminSchedule, Clock::now());
  if (!turn)
    return;
  // One proof per exchange, right or wrong: a replay finds no exchange to answer.
  auto change = std::move(entry->second);
  pending_.erase(entry);

  auto serverProof = change->server->VerifyClient(change->clientPublic, proof.clientProof);
  if (!serverProof) {
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*turn - Clock::now());
    After(std::max(delay, 0ms),
          [this, index, from,
           result = Encode(ChangeResult{transaction, proof.mac, kSadpWrongPassword, {}, {}})] {
            SendTo(index, result, from);
          });
    return;
  }
  throttle.RecordSuccess(kAdminSchedule);

  sdk::protocol::SessionCipher cipher(
      change->server->SessionKey(),
      ChangeTranscript(transaction, proof.mac, change->clientPublic, change->server->PublicKey()),
      kAddressChangeLabel, sdk::protocol::SessionRole::kServer);
  std::int32_t code = kSadpProtocolError;
  if (auto plaintext = cipher.Open(proof.sealedSettings,
                                   ChangeAssociatedData(MessageType::kChangeProof, transaction, proof.mac)))
    if (auto settings = DecodeSettings(*plaintext))
      code = ApplyChange(index, *settings, from.address);
  auto sealedCode =
      cipher.Seal(EncodeCode(code), ChangeAssociatedData(MessageType::kChangeResult, transaction, proof.mac));
  if (!sealedCode)
    return;
  auto result =
      Encode(ChangeResult{transaction, proof.mac, code, std::move(*serverProof), std::move(*sealedCode)});
  SendTo(index, result, from);
  if (finished_.size() < kMaxFinished)
    finished_[transaction] =
        FinishedChange{Encode(proof), std::move(result), Clock::now() + options_.resultLifetime};
}

std::int32_t DiscoveryResponder::ApplyChange(std::size_t index, const AddressSettings &settings,
                                             std::uint32_t requester) {
  const auto cameras = store_.GetAll();
  const auto &camera = cameras.at(index);
  const auto changed = ChangedAddress(cameras, index, settings.dhcp, settings.address, settings.mask,
                                      settings.gateway, *pool_, requester);
  if (!changed)
    return kSadpInvalidSettings;
  const Ipv4Settings &next = *changed;
  // The new address is live before the change is committed, so that whoever follows the change (the
  // library's next search) finds it there. A Simulator's cameras move theirs in its own observer.
  if (options_.moveInterfaceAddresses && next.address != camera.ipv4.address) {
    std::string error;
    if (!AddInterfaceAddress(AddressOr(next.address, 0), AddressOr(next.mask, 0),
                             AddressOr(camera.ipv4.address, 0), error))
      std::fprintf(stderr, "launara-camsim: camera %zu keeps its interface address: %s\n", index + 1,
                   error.c_str());
  }
  const auto code = store_.Update(index, [&](Camera &changed) {
    changed.ipv4.address = next.address;
    changed.ipv4.mask = next.mask;
    changed.ipv4.gateway = next.gateway;
    changed.ipv4.dhcp = next.dhcp;
    return sdk::protocol::kNoError;
  });
  if (code == sdk::protocol::kNoError)
    return kSadpNoError;
  return code == sdk::protocol::kStorageFailed ? kSadpStorageFailed : kSadpInvalidSettings;
}

void DiscoveryResponder::Follow(std::size_t index, const Camera &before, const Camera &after) {
  // An ONVIF camera's address follows in the simulator, before its face hears of the change.
  if (options_.moveInterfaceAddresses && after.protocol == Protocol::kNative)
    FollowInterfaceAddress(store_, index, before, after);
}

CameraDescription DiscoveryResponder::Describe(std::size_t index, const Camera &camera) const {
  CameraDescription description;
  description.identity = camera.serial;
  description.mac = camera.mac;
  description.address = AddressOr(camera.ipv4.address, 0);
  description.mask = AddressOr(camera.ipv4.mask, 0);
  description.gateway = AddressOr(camera.ipv4.gateway, 0);
  description.dhcp = camera.ipv4.dhcp;
  description.loginPort = options_.loginPortOf ? options_.loginPortOf(index) : camera.loginPort;
  description.httpPort = 80;
  description.label = camera.label;
  description.deviceType = "LQ-5810A";
  description.model = "Kestrova LQ-5810A";
  description.firmware = "V1.0.0 build 261218";
  description.boot = boot_;
  {
    std::lock_guard lock(inbox_->mutex);
    description.revision = index < inbox_->revisions.size() ? inbox_->revisions[index] : 0;
  }
  return description;
}

void DiscoveryResponder::SendTo(std::size_t index, ByteView datagram, const Peer &peer) {
  SendTo(store_.Get(index), datagram, peer);
}

void DiscoveryResponder::SendTo(const Camera &camera, ByteView datagram, const Peer &peer) {
  const auto address = AddressOr(camera.ipv4.address, 0);
  const auto mask = AddressOr(camera.ipv4.mask, 0);
  // A peer in the camera's own subnet (or on the loopback) is answered directly; any other only by a
  // broadcast on the segment it came from, since the camera has no route to it.
  const bool direct =
      peer.address >> 24 == 127 || (address != 0 && (address & mask) == (peer.address & mask));
  SendToPeer(fd_, datagram, peer, !direct, address);
}

void DiscoveryResponder::Announce(std::size_t index, MessageType type) {
  const auto camera = store_.Get(index);
  if (camera.protocol != Protocol::kNative)
    return;
  const auto datagram = type == MessageType::kGoodbye
                            ? Encode(Goodbye{camera.serial, camera.mac})
                            : Encode(Answer{MessageType::kAnnounce, 0, Describe(index, camera)});
  SendToEveryInterface(fd_, datagram, static_cast<std::uint16_t>(options_.port + 1));
}

void DiscoveryResponder::Expire(Clock::time_point now) {
  std::erase_if(pending_, [&](const auto &entry) { return entry.second->expires <= now; });
  std::erase_if(finished_, [&](const auto &entry) { return entry.second.expires <= now; });
}

std::unique_ptr<DiscoveryResponder> StartDiscovery(Simulator &simulator, std::string &error) {
  DiscoveryOptions options;
  options.dhcpPool = AddressPool::Configured();
  options.loginPortOf = [&simulator](std::size_t index) { return simulator.ListeningPort(index); };
  // The simulator moves its cameras' interface addresses, before their login servers follow.
  options.moveInterfaceAddresses = false;
  auto responder = std::make_unique<DiscoveryResponder>(
      simulator.Store(),
      [&simulator](std::size_t index) -> LoginThrottle & { return simulator.Throttle(index); }, options);
  if (!responder->Start(error))
    return nullptr;
  return responder;
}

} // namespace camsim
