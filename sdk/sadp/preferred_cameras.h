// What the program sees of cameras that several backends report: a MAC that more than one protocol
// answers for is listed once, by the first backend in the library's order (our own protocol is first).
// When that backend loses the camera, the next one's description comes back.
#pragma once

#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_wire.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sdk::sadp {

class PreferredCameras {
public:
  struct Event {
    CameraDescription camera;
    DeviceEventKind kind;
    bool operator==(const Event &) const = default;
  };

  // The events to hand to the program for an event of backend (its index in the library's order). One
  // backend's events pass unchanged; a camera without MAC is never merged.
  std::vector<Event> Take(std::size_t backend, const CameraDescription &camera, DeviceEventKind kind);

private:
  // Each backend's cameras with this MAC, by identity. Entries leave with their gone event, so the table is
  // no larger than the backends' own.
  using Reports = std::map<std::size_t, std::map<std::string, CameraDescription>>;
  std::map<MacAddress, Reports> cameras_;
};

} // namespace sdk::sadp
