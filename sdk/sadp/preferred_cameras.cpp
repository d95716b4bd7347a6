#include "sdk/sadp/preferred_cameras.h"

#include <algorithm>

namespace sdk::sadp {

std::vector<PreferredCameras::Event>
PreferredCameras::Take(std::size_t backend, const CameraDescription &camera, DeviceEventKind kind) {
  if (std::all_of(camera.mac.begin(), camera.mac.end(), [](std::uint8_t b) { return b == 0; }))
    return {{camera, kind}};
  auto &reports = cameras_[camera.mac];
  // The listed backend is the first one that reports this MAC.
  const auto listedBefore = reports.empty() ? backend : reports.begin()->first;
  std::vector<Event> events;
  auto announceAll = [&](std::size_t which, DeviceEventKind as) {
    for (const auto &[identity, description] : reports[which])
      events.push_back({description, as});
  };

  if (kind == kDeviceGone) {
    auto own = reports.find(backend);
    if (own != reports.end()) {
      own->second.erase(camera.identity);
      if (own->second.empty())
        reports.erase(own);
    }
    if (backend == listedBefore) {
      events.push_back({camera, kind});
      // The next backend's cameras with this MAC were hidden; now they are listed.
      if (!reports.empty() && reports.begin()->first != backend)
        announceAll(reports.begin()->first, kDeviceAppeared);
    }
    if (reports.empty())
      cameras_.erase(camera.mac);
    return events;
  }

  if (backend < listedBefore) {
    // A preferred backend takes the camera over: what was listed goes first.
    announceAll(listedBefore, kDeviceGone);
    reports[backend][camera.identity] = camera;
    events.push_back({camera, kDeviceAppeared});
    return events;
  }
  reports[backend][camera.identity] = camera;
  if (backend == listedBefore)
    events.push_back({camera, kind});
  return events;
}

} // namespace sdk::sadp
