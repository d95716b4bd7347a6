// The ONVIF face of one simulated camera: where its device service and its WS-Discovery presence start,
// stop and follow the camera's address. The simulator makes one for each ONVIF camera in place of the
// native login server; the native discovery responder leaves ONVIF cameras out.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/login_throttle.h"

#include <cstddef>
#include <memory>
#include <string>

namespace camsim {

class DeviceService;
class OnvifDiscovery;

class OnvifFace {
public:
  // store holds the camera at index; throttle is the camera's guessing throttle, shared with every way
  // of proving one of its passwords.
  OnvifFace(CameraStore &store, std::size_t index, LoginThrottle &throttle);
  ~OnvifFace();
  OnvifFace(const OnvifFace &) = delete;
  OnvifFace &operator=(const OnvifFace &) = delete;

  // Starts the camera's ONVIF services; false with a reason when one cannot start.
  bool Start(std::string &error);
  // Stops them and waits for their threads; safe to call twice.
  void Stop();
  // Called after every committed change of the camera's address settings (by any face), outside the
  // store's lock, once the interface address has moved where that is the simulator's to do.
  void AddressChanged(const Camera &before, const Camera &after);

  std::size_t Index() const { return index_; }
  // The device service, for its ports.
  DeviceService &Device();
  // The simulator's WS-Discovery, through which the face says Hello and Bye; set before Start.
  void SetDiscovery(OnvifDiscovery *discovery) { discovery_ = discovery; }

private:
  [[maybe_unused]] CameraStore &store_;
  std::size_t index_;
  [[maybe_unused]] LoginThrottle &throttle_;
  std::unique_ptr<DeviceService> deviceService_; // moves with the camera's address (AddressChanged)
  OnvifDiscovery *discovery_ = nullptr;
};

} // namespace camsim
