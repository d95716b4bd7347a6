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
  text(kDeviceTypeOffset, device_layout::kDeviceTypeWidth, camera.deviceType);
  text(kIdentityOffset, device_layout::kIdentityWidth, camera.identity);
  text(kMacOffset, device_layout::kMacWidth, FormatMac(camera.mac));
  text(kAddressOffset, device_layout::kAddressWidth, AddressText(camera.address));
  text(kMaskOffset, device_layout::kMaskWidth, AddressText(camera.mask));
  WriteU16(record, kLoginPortOffset, camera.loginPort);
  WriteU16(record, kHttpPortOffset, camera.httpPort);
  WriteU8(record, kDhcpOffset, camera.dhcp ? 1 : 0);
  text(kModelOffset, device_layout::kModelWidth, camera.model);
  text(kFirmwareOffset, device_layout::kFirmwareWidth, camera.firmware);
  text(kAddressingOffset, device_layout::kAddressingWidth, camera.dhcp ? "DHCP" : "static");
  WriteU32(record, kResultKindOffset, static_cast<std::uint32_t>(kind));
  text(kLabelOffset, device_layout::kLabelWidth, camera.label);
  text(kGatewayOffset, device_layout::kGatewayWidth, AddressText(camera.gateway));
  return record;
}

} // namespace sdk::sadp
