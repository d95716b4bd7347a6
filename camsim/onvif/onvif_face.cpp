#include "camsim/onvif/onvif_face.h"

namespace camsim {

OnvifFace::OnvifFace(CameraStore &store, std::size_t index, LoginThrottle &throttle)
    : store_(store), index_(index), throttle_(throttle) {}

OnvifFace::~OnvifFace() {
  Stop();
}

bool OnvifFace::Start(std::string &) {
  return true;
}

void OnvifFace::Stop() {}

void OnvifFace::AddressChanged(const Camera &, const Camera &) {}

} // namespace camsim
