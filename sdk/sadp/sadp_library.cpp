// libSadp.so: the five C functions over one receive thread. The thread owns the sockets and the table of
// known cameras, sends the repeats of every inquiry, and is the only caller of the program's callback.
#include "sdk/include/sadp.h"

#include "sdk/layout/address_change_record.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/sadp/address_change_client.h"
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/discovery_wire.h"
#include "sdk/sadp/known_cameras.h"
#include "sdk/sadp/packet_tap.h"
#include "sdk/sadp/sadp_errors.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace sdk::sadp {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When each inquiry goes out again after the first: a lost inquiry costs no camera.
constexpr std::array kInquiryRepeats = {250ms, 700ms};
// Datagrams read in one go from one socket before the others get their turn.
constexpr int kReadBurst = 256;

// The AddressChangeRecord that the program hands over.
namespace change = sdk::layout::address_change;

thread_local std::int32_t t_lastError = kSadpNoError;

class Library;
// The library whose receive thread this is; null on every other thread.
thread_local Library *t_ownLibrary = nullptr;

int Fail(std::int32_t code) {
  t_lastError = code;
  return 0;
}

// Everything the thread uses lives here, on the heap. A process that exits without SADP_Stop never
// destroys it, so the thread never meets a destroyed object while the process goes down.
class Library {
public:
  Library(SadpDeviceCallback callback, void *user) : callback_(callback), user_(user) {}
  ~Library();

  bool Open();
  void Run();
  void RequestStop();
  void RequestInquiry();
  std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                             const AddressSettings &settings);

  std::thread thread;

private:
  void StartInquiry(Clock::time_point now);
  void SendDueInquiries(Clock::time_point now);
  void Drain(int fd, bool tapped);
  void Handle(ByteView datagram);
  void Report(const CameraDescription &camera, DeviceEventKind kind);
  bool Broadcast(ByteView datagram);

  SadpDeviceCallback callback_;
  void *user_;
  int inquiryFd_ = -1;  // inquiries and address changes go out here; their answers come back here
  int announceFd_ = -1; // announcements and goodbyes, shared with every other listener on this host
  int wakeFd_ = -1;
  PacketTap tap_;
  std::uint16_t discoveryPort_ = DiscoveryPort();

  std::atomic<bool> stopping_{false};
  std::atomic<unsigned> inquiriesRequested_{0};
  std::uint32_t inquiryId_ = 0;
  std::vector<Clock::time_point> repeats_;

  mutable std::mutex tableMutex_; // the table is the thread's, but an address change asks it about a MAC
  KnownCameras table_;
  ExchangeRegistry exchanges_;
};

Library::~Library() {
  for (int fd : {inquiryFd_, announceFd_, wakeFd_})
    if (fd >= 0)
      close(fd);
}

bool Library::Open() {
  inquiryFd_ = OpenUdpSocket(0, false);
  announceFd_ = OpenUdpSocket(AnnouncePort(), true);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (inquiryFd_ < 0 || wakeFd_ < 0)
    return false;
  // Answers that a host firewall drops are still seen below it, where the process may look (CAP_NET_RAW).
  tap_.Open(discoveryPort_, {BoundPort(inquiryFd_), AnnouncePort()});
  std::random_device seed;
  inquiryId_ = static_cast<std::uint32_t>(seed());
  return true;
}

void Library::RequestStop() {
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void Library::RequestInquiry() {
  ++inquiriesRequested_;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

bool Library::Broadcast(ByteView datagram) {
  return SendToEveryInterface(inquiryFd_, datagram, discoveryPort_);
}

void Library::Report(const CameraDescription &camera, DeviceEventKind kind) {
  const auto record = MakeDeviceRecord(camera, kind);
  callback_(record.data(), user_);
}

void Library::StartInquiry(Clock::time_point now) {
  std::vector<CameraDescription> gone;
  {
    std::lock_guard lock(tableMutex_);
    gone = table_.StartInquiry();
  }
  for (const auto &camera : gone)
    Report(camera, kDeviceGone);
  ++inquiryId_;
  repeats_.assign({now});
  for (auto delay : kInquiryRepeats)
    repeats_.push_back(now + delay);
}

void Library::SendDueInquiries(Clock::time_point now) {
  const auto datagram = Encode(Inquiry{inquiryId_});
  while (!repeats_.empty() && repeats_.front() <= now) {
    Broadcast(datagram);
    repeats_.erase(repeats_.begin());
  }
}

void Library::Handle(ByteView datagram) {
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
        Report(answer->camera, *kind);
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
        Report(*camera, kDeviceGone);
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

void Library::Drain(int fd, bool tapped) {
  std::array<std::uint8_t, kMaxDatagramSize> buffer;
  for (int i = 0; i < kReadBurst && !stopping_; ++i) {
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
    // A datagram that cannot be handled (memory ran out) is lost alone; nothing leaves the thread.
    try {
      Handle(ByteView(buffer.data(), static_cast<std::size_t>(size)));
    } catch (...) {
    }
  }
}

void Library::Run() {
  std::vector<pollfd> fds = {{wakeFd_, POLLIN, 0}, {inquiryFd_, POLLIN, 0}};
  if (announceFd_ >= 0)
    fds.push_back({announceFd_, POLLIN, 0});
  const std::size_t tapIndex = fds.size();
  if (tap_.Fd() >= 0)
    fds.push_back({tap_.Fd(), POLLIN, 0});

  while (!stopping_) {
    int timeout = -1;
    if (!repeats_.empty()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(repeats_.front() - Clock::now());
      timeout = static_cast<int>(std::max<long>(0, wait.count()));
    }
    for (auto &fd : fds)
      fd.revents = 0;
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
      break;
    if (stopping_)
      break;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] auto read_ = read(wakeFd_, &count, sizeof count);
    }
    const auto now = Clock::now();
    // Several requests before the thread got to them are one inquiry: their answers would be the same.
    if (inquiriesRequested_.exchange(0) > 0)
      StartInquiry(now);
    SendDueInquiries(now);
    for (std::size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN)
        Drain(fds[i].fd, i == tapIndex);
  }
}

std::int32_t Library::ChangeAddress(const MacAddress &mac, const std::string &password,
                                    const AddressSettings &settings) {
  bool known;
  {
    std::lock_guard lock(tableMutex_);
    known = table_.KnowsMac(mac);
  }
  return RunAddressChange(
      exchanges_, [this](ByteView datagram) { return Broadcast(datagram); }, mac, password, settings, known);
}

// Start and stop are rare and come from one thread; the lock keeps a stray second caller safe. A mutex
// has nothing to destroy at exit.
std::mutex g_lifecycle;
// Held through an address change, so that SADP_Stop waits for it rather than pull the library from under it.
std::mutex g_changes;
Library *g_library = nullptr;

} // namespace
} // namespace sdk::sadp

using namespace sdk::sadp;

extern "C" int SADP_Start_V30(SadpDeviceCallback callback, int /*option*/, void *user) {
  try {
    std::lock_guard lock(g_lifecycle);
    if (!callback)
      return Fail(kSadpInvalidParameter);
    if (g_library)
      return 0; // started already; the first start stays in force
    auto library = std::make_unique<Library>(callback, user);
    if (!library->Open())
      return Fail(kSadpNetworkFailure);
    library->thread = std::thread([raw = library.get()] {
      t_ownLibrary = raw;
      try {
        raw->Run();
      } catch (...) { // the thread ends; SADP_Stop still finds it to join
      }
    });
    g_library = library.release();
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_Stop(void) {
  // The callback cannot wait for its own thread to end, nor for a lock that a stopping caller holds.
  if (t_ownLibrary)
    return Fail(kSadpInvalidParameter);
  try {
    std::lock_guard changes(g_changes);
    std::lock_guard lock(g_lifecycle);
    if (!g_library)
      return Fail(kSadpNotStarted);
    g_library->RequestStop();
    g_library->thread.join();
    delete g_library;
    g_library = nullptr;
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_SendInquiry(void) {
  // From the callback: its own library is alive, and a stopping caller may hold the lock meanwhile.
  if (t_ownLibrary) {
    t_ownLibrary->RequestInquiry();
    return 1;
  }
  std::lock_guard lock(g_lifecycle);
  if (!g_library)
    return Fail(kSadpNotStarted);
  g_library->RequestInquiry();
  return 1;
}

extern "C" int SADP_ModifyDeviceNetParam(const char *mac, const char *password, const void *record) {
  try {
    if (!mac || !password || !record)
      return Fail(kSadpInvalidParameter);
    const auto address = ParseMac(mac);
    if (!address)
      return Fail(kSadpInvalidParameter);
    std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), change::kSize);
    AddressSettings settings;
    settings.address = record_bytes::ReadText(bytes, change::kAddress, change::kTextWidth);
    settings.mask = record_bytes::ReadText(bytes, change::kMask, change::kTextWidth);
    settings.gateway = record_bytes::ReadText(bytes, change::kGateway, change::kTextWidth);
    settings.loginPort = record_bytes::ReadU16(bytes, change::kLoginPort);
    settings.dhcp = bytes[change::kDhcp] == 1;
    settings.httpPort = record_bytes::ReadU16(bytes, change::kHttpPort);

    // The exchange takes seconds; it holds no lock that the receive thread or an inquiry needs.
    std::lock_guard changes(g_changes);
    Library *library;
    {
      std::lock_guard lock(g_lifecycle);
      library = g_library;
    }
    if (!library)
      return Fail(kSadpNotStarted);
    const auto code = library->ChangeAddress(*address, password, settings);
    if (code != kSadpNoError)
      return Fail(code);
    t_lastError = kSadpNoError;
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_GetLastError(void) {
  return t_lastError;
}
