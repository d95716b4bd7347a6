// Any datagram that reaches a camera's or a library's WS-Discovery socket: a message or a reason; a message
// read writes and reads back the same, and matching and the scope readers keep to what was read.
#include "sdk/onvif/ws_discovery.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace sdk::onvif;

std::string Write(const DiscoveryMessage &message) {
  return std::visit(
      [](const auto &m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Probe>)
          return WriteProbe(m);
        else if constexpr (std::is_same_v<T, ProbeMatches>)
          return WriteProbeMatches(m);
        else if constexpr (std::is_same_v<T, Hello>)
          return WriteHello(m);
        else
          return WriteBye(m);
      },
      message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string error;
  auto message = ParseDiscoveryMessage(std::string_view(reinterpret_cast<const char *>(data), size), error);
  if (!message) {
    if (error.empty())
      std::abort();
    return 0;
  }
  const std::string written = Write(*message);
  // Declarations of the writer's own may take a message just under the bound over it.
  if (written.size() <= kMaxDiscoveryMessageSize) {
    auto again = ParseDiscoveryMessage(written, error);
    if (!again || *again != *message)
      std::abort();
  }
  if (const auto *probe = std::get_if<Probe>(&*message)) {
    TargetService camera{"urn:uuid:x",
                         {DeviceType(), NetworkVideoTransmitterType()},
                         {OnvifScope("name", "Front door"), OnvifScope("hardware", "LQ-5810A")},
                         {},
                         1};
    (void)Matches(*probe, camera);
  } else if (const auto *hello = std::get_if<Hello>(&*message)) {
    (void)OnvifScopeValue(hello->service.scopes, "name");
    (void)OnvifScopeValue(hello->service.scopes, "MacAddress");
  }
  return 0;
}
