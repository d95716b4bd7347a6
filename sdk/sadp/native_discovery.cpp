#include "sdk/sadp/native_discovery.h"

#include "sdk/sadp/discovery_net.h"

#include <unistd.h>

#include <array>
#include <random>

namespace sdk::sadp {
namespace {

// Datagrams read in one go from one socket before the others get their turn.
constexpr int kReadBurst = 256;

} // namespace

NativeDiscovery::~NativeDiscovery() {
  for (int fd : {inquiryFd_, announceFd_})
    if (fd >= 0)
      close(fd);
}

bool NativeDiscovery::Open() {
  inquiryFd_ = OpenUdpSocket(0, false);
  announceFd_ = OpenUdpSocket(AnnouncePort(), true);
  if (inquiryFd_ < 0)
    return false;
  // Answers that a host firewall drops are still seen below it, where the process may look (CAP_NET_RAW).
  tap_.Open(discoveryPort_, {BoundPort(inquiryFd_), AnnouncePort()});
  std::random_device seed;
  inquiryId_ = static_cast<std::uint32_t>(seed());
  return true;
}

std::vector<int> NativeDiscovery::Descriptors() const {
  std::vector<int> fds = {inquiryFd_};
  if (announceFd_ >= 0)
    fds.push_back(announceFd_);
  if (tap_.Fd() >= 0)
    fds.push_back(tap_.Fd());
  return fds;
}

bool NativeDiscovery::Broadcast(ByteView datagram) {
  return SendToEveryInterface(inquiryFd_, datagram, discoveryPort_);
}

void NativeDiscovery::StartInquiry(Clock::time_point now, DiscoveryEvents &events) {
  std::vector<CameraDescription> gone;
  {
    std::lock_guard lock(tableMutex_);
    gone = table_.StartInquiry();
  }
  for (const auto &camera : gone)
    events.Report(camera, kDeviceGone);
  ++inquiryId_;
  repeats_.Start(now);
}

std::optional<DiscoveryBackend::Clock::time_point> NativeDiscovery::NextDue() const {
  return repeats_.Next();
}

void NativeDiscovery::Due(Clock::time_point now, DiscoveryEvents &) {
  const auto datagram = Encode(Inquiry{inquiryId_});
  for (auto count = repeats_.TakeDue(now); count > 0; --count)
    Broadcast(datagram);
}

void NativeDiscovery::Handle(ByteView datagram, DiscoveryEvents &events) {
  const auto type = PeekType(datagram);
  if (!type)
    return;
  switch (*type) {
  case MessageType::kAnswer:
  case MessageType::kAnnounce:
    if (auto answer = DecodeAnswer(datagram)) {
      std::optional<DeviceEventKind> kind;
      {
        std::lock_guard lock(tableMutex_);
        kind = table_.Observe(answer->camera);
      }
      if (kind)
        events.Report(answer->camera, *kind);
    }
    break;
  case MessageType::kGoodbye:
    if (auto goodbye = DecodeGoodbye(datagram)) {
      std::optional<CameraDescription> camera;
      {
        std::lock_guard lock(tableMutex_);
        camera = table_.Forget(goodbye->identity, goodbye->mac);
      }
      if (camera)
        events.Report(*camera, kDeviceGone);
    }
    break;
  case MessageType::kChangeChallenge:
  case MessageType::kChangeResult: {
    // The transaction sits right after the header in both; the waiting caller decodes the rest.
    if (datagram.size() < 6 + sizeof(TransactionId))
      break;
    TransactionId transaction;
    std::copy_n(datagram.begin() + 6, transaction.size(), transaction.begin());
    exchanges_.Deliver(transaction, Bytes(datagram.begin(), datagram.end()));
    break;
  }
  default: // inquiries and requests of other hosts' libraries
    break;
  }
}

void NativeDiscovery::Readable(int fd, DiscoveryEvents &events) {
  const bool tapped = fd == tap_.Fd();
  std::array<std::uint8_t, kMaxDatagramSize> buffer;
  for (int i = 0; i < kReadBurst && !events.Stopping(); ++i) {
    long size;
    if (tapped) {
      size = tap_.Receive(buffer.data(), buffer.size());
    } else {
      Peer from;
      size = ReceiveDatagram(fd, buffer.data(), buffer.size(), from);
      // Cameras send from the discovery port; anything else is not a camera's.
      if (size > 0 && from.port != discoveryPort_)
        continue;
    }
    if (size < 0)
      return;
    const ByteView datagram(buffer.data(), static_cast<std::size_t>(size));
    // A datagram that cannot be handled (memory ran out) is lost alone; nothing leaves the thread.
    try {
      if (tap_.Fd() < 0 || size == 0 || !twins_.IsSecondCopy(tapped, datagram, Clock::now()))
        Handle(datagram, events);
    } catch (...) {
    }
  }
}

bool NativeDiscovery::KnowsMac(const MacAddress &mac) const {
  std::lock_guard lock(tableMutex_);
  return table_.KnowsMac(mac);
}

std::int32_t NativeDiscovery::ChangeAddress(const MacAddress &mac, const std::string &password,
                                            const AddressSettings &settings) {
  return RunAddressChange(
      exchanges_, [this](ByteView datagram) { return Broadcast(datagram); }, mac, password, settings,
      KnowsMac(mac));
}

} // namespace sdk::sadp
