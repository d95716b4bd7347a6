#include "camsim/onvif/onvif_face.h"

#include "camsim/onvif/device_service.h"
#include "camsim/onvif/discovery.h"

#include <utility>

namespace camsim {

OnvifFace::OnvifFace(CameraStore &store, std::size_t index, LoginThrottle &throttle)
    : store_(store), index_(index), throttle_(throttle),
      deviceService_(std::make_unique<DeviceService>(store, index, throttle)) {}

OnvifFace::~OnvifFace() {
  Stop();
}

bool OnvifFace::Start(std::string &error) {
  if (!deviceService_->Start(error))
    return false;
  if (discovery_) {
    // The XAddrs name the ports the service took, which differ from the settings' 0.
    discovery_->SetServicePorts(index_, deviceService_->HttpPort(), deviceService_->HttpsPort());
    discovery_->Hello(index_);
  }
  return true;
}

void OnvifFace::Stop() {
  // The service first: once its threads are gone, no address change reaches AddressChanged. Bye once:
  // the destructor stops again, after the simulator's discovery may be gone.
  deviceService_->Stop();
  if (discovery_)
    std::exchange(discovery_, nullptr)->Bye(index_);
}

void OnvifFace::AddressChanged(const Camera &before, const Camera &after) {
  // The service moves first (at once on its own worker, where its address changes are made), so that
  // clients that learn the new address from the camera's Hello find it listening there.
  if (before.ipv4.address != after.ipv4.address)
    deviceService_->Rebind();
  if (discovery_)
    discovery_->Hello(index_);
}

DeviceService &OnvifFace::Device() {
  return *deviceService_;
}

} // namespace camsim
