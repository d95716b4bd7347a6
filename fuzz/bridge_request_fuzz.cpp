// The page bridge's decoding: bytes from the private socket cut into lines, each line decoded as a message.
// A message that decodes must encode again, and decode to the same encoding (NaN is not equal to itself).
#include "platform/browser/bridge_protocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace platform::bridge;
  LineBuffer buffer;
  // Two pieces, as a socket may hand a line over in parts.
  const std::size_t half = size / 2;
  buffer.Append(reinterpret_cast<const char *>(data), half);
  buffer.Append(reinterpret_cast<const char *>(data) + half, size - half);
  while (auto line = buffer.NextLine()) {
    auto message = Decode(*line);
    if (!message)
      continue;
    std::string encoded = Encode(*message);
    if (encoded.empty() || encoded.back() != '\n')
      std::abort();
    encoded.pop_back();
    auto again = Decode(encoded);
    if (!again || Encode(*again) != encoded + '\n')
      std::abort();
  }
  return 0;
}
