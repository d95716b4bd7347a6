/*
 * Tracks cameras in an ordered map and turns sightings into events. Observe marks a camera as
 * heard, StartInquiry clears that mark and counts the silent rounds, and Forget removes a camera
 * at once. Nothing here locks, so calls must not overlap.
 */
#include "sdk/sadp/known_cameras.h"

#include <algorithm>

namespace sdk::sadp {

std::optional<DeviceEventKind> KnownCameras::Observe(const CameraDescription &camera) {
  auto entry = entries_.find(Key{camera.mac, camera.identity});
  if (entry == entries_.end()) {
    if (entries_.size() >= cap_)
      return std::nullopt;
    entries_.emplace(Key{camera.mac, camera.identity}, Entry{camera});
    return kDeviceAppeared;
  }
  auto &known = entry->second;
  // Even an outdated description proves the camera alive, so this comes before the age test.
  known.heard = true;
  known.missed = 0;
  // A late copy of an older description must not take back a change.
  if (camera.boot == known.camera.boot && camera.revision < known.camera.revision)
    return std::nullopt;
  if (camera == known.camera)
    return std::nullopt;
  // Must be compared before the next line overwrites the old data.
  const bool same = SameData(known.camera, camera);
  known.camera = camera;
  if (same)
    return std::nullopt;
  return kDeviceChanged;
}

std::optional<CameraDescription> KnownCameras::Forget(const std::string &identity, const MacAddress &mac) {
  auto entry = entries_.find(Key{mac, identity});
  if (entry == entries_.end())
    return std::nullopt;
  auto camera = std::move(entry->second.camera);
  entries_.erase(entry);
  return camera;
}

std::vector<CameraDescription> KnownCameras::StartInquiry() {
  std::vector<CameraDescription> gone;
  for (auto item = entries_.begin(); item != entries_.end();) {
    auto &entry = item->second;
    // A new camera starts as heard, so the first call leaves it at 0; three silent calls then give
    // 1, 2 and 3, and the third removes it.
    entry.missed = entry.heard ? 0 : entry.missed + 1;
    entry.heard = false;
    if (entry.missed < kMissedInquiriesUntilGone) {
      ++item;
      continue;
    }
    gone.push_back(std::move(entry.camera));
    item = entries_.erase(item);
  }
  return gone;
}

bool KnownCameras::KnowsMac(const MacAddress &mac) const {
  // Keys sort by MAC first.
  auto entry = entries_.lower_bound(Key{mac, std::string()});
  // The empty identity sorts first, so the search lands on this MAC's first entry if there is one.
  return entry != entries_.end() && entry->first.first == mac;
}

} // namespace sdk::sadp
