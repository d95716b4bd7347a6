#include "sdk/sadp/device_record.h"

#include "sdk/layout/record_bytes.h"
#include "sdk/sadp/discovery_net.h"

namespace sdk::sadp {

DeviceRecordBytes MakeDeviceRecord(const CameraDescription &camera, DeviceEventKind kind) {
  DeviceRecordBytes record{};
  using namespace record_bytes;
  // Every text stays shorter than its field, so each one ends with a zero inside it and the record passes
  // the program's validity test.
  auto text = [&](std::size_t offset, std::size_t width, std::string_view value) {
    WriteText(record, offset, width, value.substr(0, width - 1));
  };
  text(device_layout::kDeviceType, device_layout::kDeviceTypeWidth, camera.deviceType);
  text(device_layout::kIdentity, device_layout::kIdentityWidth, camera.identity);
  text(device_layout::kMac, device_layout::kMacWidth, FormatMac(camera.mac));
  text(device_layout::kAddress, device_layout::kAddressWidth, AddressText(camera.address));
  if (camera.networkKnown)
    text(device_layout::kMask, device_layout::kMaskWidth, AddressText(camera.mask));
  WriteU16(record, device_layout::kLoginPort, camera.loginPort);
  WriteU16(record, device_layout::kHttpPort, camera.httpPort);
  WriteU8(record, device_layout::kDhcp, camera.dhcp ? 1 : 0);
  text(device_layout::kModel, device_layout::kModelWidth, camera.model);
  text(device_layout::kFirmware, device_layout::kFirmwareWidth, camera.firmware);
  text(device_layout::kAddressing, device_layout::kAddressingWidth, camera.dhcp ? "DHCP" : "static");
  WriteU32(record, device_layout::kResultKind, static_cast<std::uint32_t>(kind));
  text(device_layout::kLabel, device_layout::kLabelWidth, camera.label);
  if (camera.networkKnown)
    text(device_layout::kGateway, device_layout::kGatewayWidth, AddressText(camera.gateway));
  return record;
}

} // namespace sdk::sadp
