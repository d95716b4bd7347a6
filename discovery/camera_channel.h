// Which protocol a listed camera speaks, and whether what the program sends it is encrypted, as its record
// tells: our own protocol always is; an ONVIF camera is when it offers HTTPS, which the device network
// library then uses.
#pragma once

#include "discovery/device_record.h"

struct CameraChannel {
  bool onvif = false;
  bool encrypted = true;
};

CameraChannel ChannelOf(const DeviceRecord &camera);
