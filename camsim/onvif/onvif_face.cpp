#include "camsim/onvif/onvif_face.h"

#include "camsim/onvif/discovery.h"

namespace camsim {

OnvifFace::OnvifFace(CameraStore &store, std::size_t index, LoginThrottle &throttle)
    : store_(store), index_(index), throttle_(throttle) {}

OnvifFace::~OnvifFace() {
  Stop();
}

bool OnvifFace::Start(std::string &) {
  if (discovery_)
    discovery_->Hello(index_);
  return true;
}

void OnvifFace::Stop() {
  if (discovery_)
    discovery_->Bye(index_);
}

void OnvifFace::AddressChanged(const Camera &, const Camera &) {
  // Clients learn the new address from the camera's Hello.
  if (discovery_)
    discovery_->Hello(index_);
}

} // namespace camsim
