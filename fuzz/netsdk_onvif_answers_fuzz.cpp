// Any bytes an ONVIF camera sends the device network library: a Probe's answer, read for the login's
// address and port, and a device service's answer, read by every reader the library's records use. None
// may crash or read past the bytes; what the Probe's answer gives stays at the probed address.
#include "sdk/netsdk/onvif/directed_probe.h"
#include "sdk/onvif/device_messages.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  namespace wire = sdk::onvif;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const std::string address = "192.168.1.64";
  if (auto camera = sdk::netsdk::onvif::ReadProbeAnswer(bytes, "urn:uuid:probe", address, 80)) {
    for (const auto *url : {&camera->httpUrl, &camera->httpsUrl})
      if (!url->empty() && url->find("//" + address + ":") == std::string::npos)
        std::abort();
    if (camera->identity.empty())
      std::abort();
  }
  std::string error;
  auto envelope = wire::Envelope::Parse(bytes, error);
  if (!envelope)
    return 0;
  (void)wire::ParseFault(*envelope);
  const xmlNode *body = envelope->BodyElement();
  if (!body)
    return 0;
  (void)wire::ReadSystemDateTime(wire::FindChild(body, "SystemDateAndTime"));
  (void)wire::ReadDeviceInformation(body);
  for (const xmlNode *node : wire::FindChildren(body, "NetworkInterfaces"))
    (void)wire::ReadNetworkInterface(node);
  (void)wire::ReadGateways(body);
  (void)wire::ReadDnsInformation(body);
  for (const xmlNode *node : wire::FindChildren(body, "User"))
    (void)wire::ReadUser(node);
  for (const xmlNode *node : wire::FindChildren(body, "Networks"))
    (void)wire::ReadDot11Network(node);
  (void)wire::ReadPasswordComplexity(body);
  return 0;
}
