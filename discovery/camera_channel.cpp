#include "discovery/camera_channel.h"

#include "sdk/layout/device_record.h"

CameraChannel ChannelOf(const DeviceRecord &camera) {
  namespace layout = sdk::layout::device_record;
  const std::string type = camera.deviceType();
  return CameraChannel{layout::IsOnvif(type),
                       layout::IsEncrypted(type, camera.loginPort(), camera.httpPort())};
}
