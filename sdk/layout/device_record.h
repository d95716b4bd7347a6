// DeviceRecord: the 500-byte record in which the discovery library describes one camera to the event
// callback. Texts are zero-terminated inside fixed fields; numbers are little-endian.
//
// The record says how the camera is reached. Device type "ONVIF" is a camera found over ONVIF; any other
// speaks our own protocol, always encrypted. An ONVIF camera's login port is its device service's HTTPS
// port whenever it offers HTTPS, else its HTTP port, and its HTTP port is the plain HTTP one, 0 when it
// offers none; the device network library logs in over HTTPS whenever the camera offers it. So an ONVIF
// camera's login is unencrypted exactly when its HTTP port is not 0 and equals its login port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sdk::layout::device_record {

constexpr std::size_t kSize = 500;

constexpr std::string_view kOnvifDeviceType = "ONVIF";

// The rule above, for whoever reads a record.
constexpr bool IsOnvif(std::string_view deviceType) {
  return deviceType == kOnvifDeviceType;
}
constexpr bool IsEncrypted(std::string_view deviceType, std::uint16_t loginPort, std::uint16_t httpPort) {
  return !IsOnvif(deviceType) || httpPort == 0 || httpPort != loginPort;
}

constexpr std::size_t kDeviceType = 0;   // text 12: "ONVIF", or our own protocol's model name
constexpr std::size_t kIdentity = 12;    // text 48: first half of the device key
constexpr std::size_t kMac = 60;         // text 20: second half of the device key
constexpr std::size_t kAddress = 80;     // text 16: dotted IPv4 address, the login address
constexpr std::size_t kMask = 96;        // text 16: networkDetail1
constexpr std::size_t kLoginPort = 116;  // u16: the login's port (ONVIF: HTTPS when offered)
constexpr std::size_t kHttpPort = 118;   // u16: the plain HTTP port, 0 for none
constexpr std::size_t kDhcp = 120;       // u8: 1 when the address came from DHCP
constexpr std::size_t kModel = 128;      // text 48
constexpr std::size_t kFirmware = 176;   // text 48
constexpr std::size_t kAddressing = 224; // text 48: "DHCP" or "static"
constexpr std::size_t kResultKind = 272; // i32: what happened to the camera
constexpr std::size_t kLabel = 276;      // text 48: cameraLabel
constexpr std::size_t kGateway = 324;    // text to the record's end: networkDetail2

constexpr std::size_t kDeviceTypeWidth = 12;
constexpr std::size_t kIdentityWidth = 48;
constexpr std::size_t kMacWidth = 20;
constexpr std::size_t kAddressWidth = 16;
constexpr std::size_t kMaskWidth = 16;
constexpr std::size_t kModelWidth = 48;
constexpr std::size_t kFirmwareWidth = 48;
constexpr std::size_t kAddressingWidth = 48;
constexpr std::size_t kLabelWidth = 48;
constexpr std::size_t kGatewayWidth = kSize - kGateway;

// The eight texts of the program's validity test: a record passes when one of them ends within its first
// kValidityTextLimit bytes. The test reads no byte from kValidityTestSpan on.
constexpr std::array<std::size_t, 8> kValidityTextOffsets{kDeviceType, kIdentity, kMac,      kAddress,
                                                          kMask,       kModel,    kFirmware, kAddressing};
constexpr std::size_t kValidityTextLimit = 64;
constexpr std::size_t kValidityTestSpan = kValidityTextOffsets.back() + kValidityTextLimit;

static_assert(kDeviceType + kDeviceTypeWidth == kIdentity);
static_assert(kIdentity + kIdentityWidth == kMac);
static_assert(kMac + kMacWidth == kAddress);
static_assert(kAddress + kAddressWidth == kMask);
static_assert(kMask + kMaskWidth + 4 == kLoginPort);
static_assert(kLoginPort + 2 == kHttpPort && kHttpPort + 2 == kDhcp && kDhcp < kModel);
static_assert(kModel + kModelWidth == kFirmware && kFirmware + kFirmwareWidth == kAddressing);
static_assert(kAddressing + kAddressingWidth == kResultKind);
static_assert(kValidityTestSpan == 288);
static_assert(kResultKind + 4 == kLabel);
static_assert(kLabel + kLabelWidth == kGateway);
static_assert(kGatewayWidth == 176);

} // namespace sdk::layout::device_record
