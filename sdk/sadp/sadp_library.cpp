// libSadp.so: the five C functions over one receive thread and one backend per protocol. The thread drives
// every backend's sockets and timers, and is the only caller of the program's callback.
#include "sdk/include/sadp.h"

#include "sdk/layout/address_change_record.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_backend.h"
#include "sdk/sadp/native_discovery.h"
#include "sdk/sadp/preferred_cameras.h"
#include "sdk/sadp/sadp_errors.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk::sadp {
namespace {

using Clock = DiscoveryBackend::Clock;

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

// The protocols, our own first: it is the one whose description a camera that speaks several gets.
std::vector<std::unique_ptr<DiscoveryBackend>> MakeBackends() {
  std::vector<std::unique_ptr<DiscoveryBackend>> backends;
  backends.push_back(std::make_unique<NativeDiscovery>());
  return backends;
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
  // What one backend's events go through on their way to the callback.
  class Events final : public DiscoveryEvents {
  public:
    Events(Library &library, std::size_t backend) : library_(library), backend_(backend) {}
    void Report(const CameraDescription &camera, DeviceEventKind kind) override {
      for (const auto &event : library_.preferred_.Take(backend_, camera, kind))
        library_.Report(event.camera, event.kind);
    }
    bool Stopping() const override { return library_.stopping_; }

  private:
    Library &library_;
    std::size_t backend_;
  };

  void Report(const CameraDescription &camera, DeviceEventKind kind);

  SadpDeviceCallback callback_;
  void *user_;
  int wakeFd_ = -1;
  std::vector<std::unique_ptr<DiscoveryBackend>> backends_;
  std::vector<Events> events_; // one per backend, by the same index
  PreferredCameras preferred_;

  std::atomic<bool> stopping_{false};
  std::atomic<unsigned> inquiriesRequested_{0};
};

Library::~Library() {
  if (wakeFd_ >= 0)
    close(wakeFd_);
}

bool Library::Open() {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0)
    return false;
  // A backend that cannot listen stays out; the library needs our own protocol to start.
  auto all = MakeBackends();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!all[i]->Open()) {
      if (i == 0)
        return false;
      continue;
    }
    backends_.push_back(std::move(all[i]));
  }
  for (std::size_t i = 0; i < backends_.size(); ++i)
    events_.emplace_back(*this, i);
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

void Library::Report(const CameraDescription &camera, DeviceEventKind kind) {
  const auto record = MakeDeviceRecord(camera, kind);
  callback_(record.data(), user_);
}

void Library::Run() {
  std::vector<pollfd> fds = {{wakeFd_, POLLIN, 0}};
  std::vector<std::size_t> owner = {0}; // the backend of each descriptor after the first
  for (std::size_t i = 0; i < backends_.size(); ++i)
    for (int fd : backends_[i]->Descriptors()) {
      fds.push_back({fd, POLLIN, 0});
      owner.push_back(i);
    }

  while (!stopping_) {
    std::optional<Clock::time_point> due;
    for (const auto &backend : backends_)
      if (auto next = backend->NextDue(); next && (!due || *next < *due))
        due = next;
    int timeout = -1;
    if (due) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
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
      for (std::size_t i = 0; i < backends_.size(); ++i)
        backends_[i]->StartInquiry(now, events_[i]);
    for (const auto &backend : backends_)
      if (auto next = backend->NextDue(); next && *next <= now)
        backend->Due(now);
    for (std::size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN)
        backends_[owner[i]]->Readable(fds[i].fd, events_[owner[i]]);
  }
}

std::int32_t Library::ChangeAddress(const MacAddress &mac, const std::string &password,
                                    const AddressSettings &settings) {
  // The first backend that has seen the camera changes it; for a camera none has seen, our own protocol
  // tries, since its broadcast reaches every segment.
  for (const auto &backend : backends_)
    if (backend->KnowsMac(mac))
      return backend->ChangeAddress(mac, password, settings);
  return backends_.front()->ChangeAddress(mac, password, settings);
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
