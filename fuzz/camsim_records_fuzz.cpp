// The records that a logged-in client writes to the simulated camera: the network configuration, the
// account record and the wireless configuration, each checked and applied to a copy of one camera. The
// first byte picks the record; the rest is its bytes, cut or zero-padded to the record's size. A refused
// record may leave the copy half-changed: the camera's store applies every record to a copy and drops it.
#include "camsim/camera_records.h"

#include "sdk/protocol/error_codes.h"

#include <cstdint>
#include <cstdlib>

namespace {

const camsim::Camera &Original() {
  static const camsim::Camera camera = camsim::MakeCamera(
      0, "127.0.0.2", 8000, "12345", {{"home", 0, 2, 6, 70, 54}, {"lab", 1, 4, 11, 35, 0}});
  return camera;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  static const camsim::PasswordMarker marker = camsim::MakePasswordMarker();
  const camsim::Camera &original = Original();
  const std::size_t sizes[] = {1956, 25348, 296};
  const unsigned which = data[0] % 3;
  sdk::protocol::Bytes record(sizes[which], 0);
  // Odd sizes too: a client may send a record of any length.
  if (data[0] & 0x80)
    record.resize(std::min<std::size_t>(size - 1, 32 * 1024));
  std::copy_n(data + 1, std::min(size - 1, record.size()), record.begin());
  // Starting from the camera's own record makes the accepted paths reachable.
  if (data[0] & 0x40) {
    const sdk::protocol::Bytes own = which == 0   ? camsim::BuildNetworkConfig(original)
                                     : which == 1 ? camsim::BuildUserAccounts(original, marker)
                                                  : sdk::protocol::Bytes(296, 0);
    for (std::size_t i = 0; i < std::min(own.size(), record.size()); ++i)
      record[i] ^= own[i];
  }

  camsim::Camera camera = original;
  std::uint32_t code = 0;
  switch (which) {
  case 0:
    code = camsim::ApplyNetworkConfig(camera, record);
    break;
  case 1:
    code = camsim::ApplyUserAccounts(camera, record, marker, data[0] & 0x20 ? 1 : 0);
    break;
  case 2:
    code = camsim::ApplyWirelessConfig(camera, record);
    break;
  }
  if (code == 0) {
    (void)camsim::BuildNetworkConfig(camera);
    (void)camsim::BuildUserAccounts(camera, marker);
    (void)camsim::BuildWirelessList(camera);
  }
  return 0;
}
