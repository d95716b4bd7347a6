#include "known_cameras.h"

#include <algorithm>

namespace sdk::sadp {

std::vector<KnownCameras::Entry>::iterator KnownCameras::Find(const std::string &identity,
                                                              const MacAddress &mac) {
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry &entry) {
    return entry.camera.mac == mac && entry.camera.identity == identity;
  });
}

std::optional<DeviceEventKind> KnownCameras::Observe(const CameraDescription &camera) {
  auto entry = Find(camera.identity, camera.mac);
  if (entry == entries_.end()) {
    if (entries_.size() >= cap_)
      return std::nullopt;
    entries_.push_back(Entry{camera});
    return kDeviceAppeared;
  }
  entry->heard = true;
  entry->missed = 0;
  // A late copy of an older description must not take back a change.
  const auto &known = entry->camera;
  if (camera.boot == known.boot && camera.revision < known.revision)
    return std::nullopt;
  const bool same = SameData(known, camera);
  entry->camera = camera;
  if (same)
    return std::nullopt;
  return kDeviceChanged;
}

std::optional<CameraDescription> KnownCameras::Forget(const std::string &identity, const MacAddress &mac) {
  auto entry = Find(identity, mac);
  if (entry == entries_.end())
    return std::nullopt;
  auto camera = std::move(entry->camera);
  entries_.erase(entry);
  return camera;
}

std::vector<CameraDescription> KnownCameras::StartInquiry() {
  std::vector<CameraDescription> gone;
  std::erase_if(entries_, [&](Entry &entry) {
    entry.missed = entry.heard ? 0 : entry.missed + 1;
    entry.heard = false;
    if (entry.missed < kMissedInquiriesUntilGone)
      return false;
    gone.push_back(std::move(entry.camera));
    return true;
  });
  return gone;
}

bool KnownCameras::KnowsMac(const MacAddress &mac) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry &entry) { return entry.camera.mac == mac; });
}

} // namespace sdk::sadp
