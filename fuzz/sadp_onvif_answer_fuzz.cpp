// Any answer a camera's device service gives the discovery library's address change, for each operation it
// sends: a code, and for an answer of that operation the interface to change and whether it needs a
// reboot; and any XAddr text a camera announces.
#include "sdk/sadp/onvif_address_change.h"
#include "sdk/sadp/sadp_errors.h"
#include "sdk/sadp/ws_discovery_backend.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace sdk::sadp;
  namespace onvif = sdk::onvif;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  constexpr onvif::Operation kSent[] = {
      onvif::Operation::kGetSystemDateAndTime, onvif::Operation::kGetNetworkInterfaces,
      onvif::Operation::kSetNetworkInterfaces, onvif::Operation::kSystemReboot,
      onvif::Operation::kSetNetworkDefaultGateway};
  for (const auto operation : kSent) {
    std::optional<onvif::Envelope> envelope;
    const xmlNode *response = nullptr;
    const auto code = ReadOnvifAnswer(operation, 200, bytes, envelope, response);
    if ((code == kSadpNoError) != (response != nullptr))
      std::abort();
    if (code != kSadpNoError)
      continue;
    InterfaceToChange(response, MacAddress{2, 0, 0, 0, 0, 1});
    onvif::RebootNeeded(response);
    onvif::ReadSystemDateTime(response);
  }
  // An XAddr: its address moved elsewhere parses to the same port and scheme.
  if (const auto service = ParseServiceAddress(bytes)) {
    const auto moved = ParseServiceAddress(XaddrAt(std::string(bytes), 0x0a000001));
    if (!moved || moved->port != service->port || moved->https != service->https ||
        moved->address != 0x0a000001)
      std::abort();
  }
  return 0;
}
