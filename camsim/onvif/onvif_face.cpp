#include "camsim/onvif/onvif_face.h"

#include "camsim/onvif/device_service.h"

namespace camsim {

OnvifFace::OnvifFace(CameraStore &store, std::size_t index, LoginThrottle &throttle)
    : store_(store), index_(index), throttle_(throttle),
      deviceService_(std::make_unique<DeviceService>(store, index, throttle)) {}

OnvifFace::~OnvifFace() {
  Stop();
}

bool OnvifFace::Start(std::string &error) {
  return deviceService_->Start(error);
}

void OnvifFace::Stop() {
  deviceService_->Stop();
}

void OnvifFace::AddressChanged(const Camera &before, const Camera &after) {
  if (before.ipv4.address != after.ipv4.address)
    deviceService_->Rebind();
}

DeviceService &OnvifFace::Device() {
  return *deviceService_;
}

} // namespace camsim
