// The simulator's command line: arguments split at zero bytes, parsed, and the cameras' addresses worked
// out; any input must give a command line or an error, and an accepted one stays within its limits.
#include "camsim/command_line.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  (void)camsim::ParseNetwork(input);
  std::string error;
  auto line = camsim::ParseCommandLine(args, error);
  if (!line) {
    if (error.empty())
      std::abort();
    return 0;
  }
  for (const auto &network : line->networks)
    if (network.ssid.size() > 32)
      std::abort();
  if (auto addresses = camsim::CameraAddresses(*line, error))
    if (addresses->empty() || addresses->size() > 250)
      std::abort();
  return 0;
}
