#include "sdk/sadp/discovery_library.h"

#include "sdk/sadp/device_record.h"
#include "sdk/sadp/sadp_errors.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sdk::sadp {

using Clock = DiscoveryBackend::Clock;

DiscoveryLibrary::DiscoveryLibrary(SadpDeviceCallback callback, void *user)
    : callback_(callback), user_(user) {}

DiscoveryLibrary::~DiscoveryLibrary() {
  if (wakeFd_ >= 0)
    close(wakeFd_);
}

void DiscoveryLibrary::Events::Report(const CameraDescription &camera, DeviceEventKind kind) {
  for (const auto &event : library_.preferred_.Take(backend_, camera, kind))
    library_.Report(event.camera, event.kind);
}

bool DiscoveryLibrary::Open(std::vector<std::unique_ptr<DiscoveryBackend>> all) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0)
    return false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!all[i]->Open()) {
      if (i == 0)
        return false;
      continue;
    }
    backends_.push_back(std::move(all[i]));
  }
  if (backends_.empty())
    return false;
  for (std::size_t i = 0; i < backends_.size(); ++i)
    events_.emplace_back(*this, i);
  return true;
}

void DiscoveryLibrary::RequestStop() {
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void DiscoveryLibrary::RequestInquiry() {
  ++inquiriesRequested_;
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void DiscoveryLibrary::Report(const CameraDescription &camera, DeviceEventKind kind) {
  {
    std::lock_guard lock(listedMutex_);
    const std::pair key{camera.identity, camera.mac};
    if (kind == kDeviceGone)
      listed_.erase(key);
    else
      listed_[key] = camera.address;
  }
  const auto record = MakeDeviceRecord(camera, kind);
  callback_(record.data(), user_);
}

bool DiscoveryLibrary::SharesAddress(const MacAddress &mac) {
  std::lock_guard lock(listedMutex_);
  for (const auto &[key, address] : listed_)
    if (key.second == mac)
      for (const auto &[other, otherAddress] : listed_)
        if (other.second != mac && otherAddress == address)
          return true;
  return false;
}

void DiscoveryLibrary::Run() {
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
    for (std::size_t i = 0; i < backends_.size(); ++i)
      if (auto next = backends_[i]->NextDue(); next && *next <= now)
        backends_[i]->Due(now, events_[i]);
    for (std::size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN)
        backends_[owner[i]]->Readable(fds[i].fd, events_[owner[i]]);
  }
}

std::int32_t DiscoveryLibrary::ChangeAddress(const MacAddress &mac, const std::string &password,
                                             const AddressSettings &settings) {
  // For a camera none has seen, our own protocol tries, since its broadcast reaches every segment.
  for (const auto &backend : backends_)
    if (backend->KnowsMac(mac)) {
      // The request could land on the other camera: nothing is sent.
      if (backend->ReachesByAddress() && SharesAddress(mac))
        return kSadpAddressShared;
      return backend->ChangeAddress(mac, password, settings);
    }
  return backends_.front()->ChangeAddress(mac, password, settings);
}

} // namespace sdk::sadp
