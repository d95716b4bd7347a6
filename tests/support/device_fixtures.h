// Device records for the tests and benchmarks, built field by field.
#pragma once

#include "discovery/device_record.h"

#include <cstdint>
#include <string>

namespace discoverytest {

struct DeviceFields {
  std::string identity{};
  std::string macAddress{};
  std::string cameraLabel{};
  std::string ipAddress{};
  std::string networkDetail1{};
  std::string networkDetail2{};
  std::uint16_t loginPort = 8000;
};

// A record that passes the validity test (its first text is short), with the fields and the kind set.
inline DeviceRecord MakeDevice(const DeviceFields &fields, std::int32_t kind) {
  DeviceRecord record;
  record.SetText(0, 12, "IPC");
  record.SetText(DeviceRecord::kIdentityOffset, DeviceRecord::kIdentityWidth, fields.identity);
  record.SetText(DeviceRecord::kMacAddressOffset, DeviceRecord::kMacAddressWidth, fields.macAddress);
  record.SetText(DeviceRecord::kIpAddressOffset, DeviceRecord::kIpAddressWidth, fields.ipAddress);
  record.SetText(DeviceRecord::kNetworkDetail1Offset, DeviceRecord::kNetworkDetail1Width,
                 fields.networkDetail1);
  record.SetLoginPort(fields.loginPort);
  record.SetResultKind(kind);
  record.SetText(DeviceRecord::kCameraLabelOffset, DeviceRecord::kCameraLabelWidth, fields.cameraLabel);
  record.SetText(DeviceRecord::kNetworkDetail2Offset, DeviceRecord::kNetworkDetail2Width,
                 fields.networkDetail2);
  return record;
}

// The same camera under another kind.
inline DeviceRecord WithKind(DeviceRecord record, std::int32_t kind) {
  record.SetResultKind(kind);
  return record;
}

} // namespace discoverytest
