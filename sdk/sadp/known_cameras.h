// The library's table of the cameras it has seen: one entry per camera (identity and MAC), with a cap, so
// that a flood of forged answers neither repeats a first sighting nor grows without bound.
#pragma once

#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_wire.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk::sadp {

constexpr std::size_t kMaxKnownCameras = 4096;
// A camera that answers none of this many inquiries in a row is reported gone.
constexpr unsigned kMissedInquiriesUntilGone = 3;

class KnownCameras {
public:
  explicit KnownCameras(std::size_t cap = kMaxKnownCameras) : cap_(cap) {}

  // The event a sighting gives: kDeviceAppeared for a new camera, kDeviceChanged when its data differ from
  // the last, nullopt when nothing changed, the description is older than the last, or the table is full.
  std::optional<DeviceEventKind> Observe(const CameraDescription &camera);
  // Takes a camera out after its goodbye; its last description, or nullopt when it was not known.
  std::optional<CameraDescription> Forget(const std::string &identity, const MacAddress &mac);
  // Called as an inquiry goes out: counts a miss for every camera not heard since the previous one, and
  // takes out and returns those that missed too many.
  std::vector<CameraDescription> StartInquiry();

  bool KnowsMac(const MacAddress &mac) const;
  std::size_t Size() const { return entries_.size(); }

private:
  struct Entry {
    CameraDescription camera;
    bool heard = true;
    unsigned missed = 0;
  };
  using Key = std::pair<MacAddress, std::string>;

  std::size_t cap_;
  // Every answer of a large installation looks its camera up, so the lookup must not walk the table.
  std::map<Key, Entry> entries_;
};

} // namespace sdk::sadp
