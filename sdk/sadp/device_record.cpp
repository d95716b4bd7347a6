#include "device_record.h"

#include "discovery/record_bytes.h"
#include "discovery_net.h"

namespace sdk::sadp {

DeviceRecordBytes MakeDeviceRecord(const CameraDescription &camera, DeviceEventKind kind) {
  DeviceRecordBytes record{};
  using namespace record_bytes;
  // Every text stays shorter than its field, so each one ends with a zero inside it and the record passes
  // the program's validity test.
  auto text = [&](std::size_t offset, std::size_t width, std::string_view value) {
    WriteText(record, offset, width, value.substr(0, width - 1));
  };
  text(kDeviceTypeOffset, 12, camera.deviceType);
  text(kIdentityOffset, 48, camera.identity);
  text(kMacOffset, 20, FormatMac(camera.mac));
  text(kAddressOffset, 16, AddressText(camera.address));
  text(kMaskOffset, 16, AddressText(camera.mask));
  WriteU16(record, kLoginPortOffset, camera.loginPort);
  WriteU16(record, kHttpPortOffset, camera.httpPort);
  WriteU8(record, kDhcpOffset, camera.dhcp ? 1 : 0);
  text(kModelOffset, 48, camera.model);
  text(kFirmwareOffset, 48, camera.firmware);
  text(kAddressingOffset, 48, camera.dhcp ? "DHCP" : "static");
  WriteU32(record, kResultKindOffset, static_cast<std::uint32_t>(kind));
  text(kLabelOffset, 48, camera.label);
  text(kGatewayOffset, kDeviceRecordSize - kGatewayOffset, AddressText(camera.gateway));
  return record;
}

} // namespace sdk::sadp
