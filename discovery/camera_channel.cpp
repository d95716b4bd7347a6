#include "discovery/camera_channel.h"

namespace {

// The discovery library's device type for a camera it found by WS-Discovery.
constexpr const char *kOnvifDeviceType = "ONVIF";

} // namespace

CameraChannel ChannelOf(const DeviceRecord &camera) {
  if (camera.deviceType() != kOnvifDeviceType)
    return {};
  // An ONVIF record's login port is its HTTPS service when it has one; its HTTP port is the plain service,
  // 0 for none. A login on the plain service is unencrypted.
  const bool plain = camera.httpPort() != 0 && camera.httpPort() == camera.loginPort();
  return CameraChannel{true, !plain};
}
