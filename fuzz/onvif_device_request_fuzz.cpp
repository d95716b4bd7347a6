// Any bytes that reach the device service as a request: the envelope, the operation its body names, the
// UsernameToken and the camera's token rules, then the operation itself on a simulated camera, whose every
// answer must be an envelope we can read back.
#include "camsim/onvif/device_operations.h"
#include "camsim/onvif/token_rules.h"
#include "sdk/onvif/username_token.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace camsim;

// One camera in a state file of its own, made once; the fuzzer's changes stay in memory and in that file.
CameraStore &Store() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "onvif-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    return std::filesystem::path(pattern);
  }();
  static CameraStore store(dir / "cameras.json", [] {
    Camera camera = MakeCamera(0, "192.168.1.64", 8000, "Camera-pass1", {{"Office", 0, 4, 6, 80, 300}});
    camera.protocol = Protocol::kOnvif;
    camera.ipv4.mask = "255.255.255.0";
    camera.onvif.endpointReference = "urn:uuid:0a6dc791-2be6-4991-9af1-454778a1917a";
    camera.accounts[0].password = "Camera-pass1";
    return std::vector<Camera>{camera};
  }());
  return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace sdk::onvif;
  std::string error;
  auto envelope = Envelope::Parse(std::string_view(reinterpret_cast<const char *>(data), size), error);
  if (!envelope)
    return 0;
  const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(500'000);
  if (auto token = ParseUsernameToken(*envelope)) {
    static TokenRules rules;
    std::optional<std::chrono::system_clock::time_point> created;
    if (token->created)
      created = ParseDateTime(*token->created);
    if (rules.Admit(token->nonce.has_value(), created, now) == TokenVerdict::kFresh)
      (void)rules.Remember(*token->nonce, token->username, "192.168.1.10", *created, now);
  }
  const xmlNode *body = envelope->BodyElement();
  if (!body || !body->ns)
    return 0;
  const OperationInfo *operation = FindOperation(reinterpret_cast<const char *>(body->ns->href),
                                                 reinterpret_cast<const char *>(body->name));
  if (!operation)
    return 0;
  static AddressPool pool = *AddressPool::Parse("192.168.1.100-192.168.1.109/24,192.168.1.1");
  static std::mutex poolMutex;
  OperationContext context{Store(), 0, pool, poolMutex, "192.168.1.64", false, 0xc0a8010a, now};
  OperationAnswer answer = PerformOperation(*operation, body, context, [] {});
  // The answer goes out as it is: it must be an envelope, and a fault must read back as one.
  auto written = Envelope::Parse(answer.envelope, error);
  if (!written || answer.fault != ParseFault(*written).has_value())
    std::abort();
  if (answer.afterAnswer)
    answer.afterAnswer(); // the address change, made as the service makes it once the answer is out
  return 0;
}
