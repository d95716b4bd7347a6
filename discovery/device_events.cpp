#include "discovery/device_events.h"

#include "discovery/device_record.h"
#include "view/launara_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

void ApplyEvent(std::vector<DeviceRecord> &devices, const DeviceRecord &incoming) {
  switch (incoming.resultKind()) {
  case kDeviceAppeared:
  case kDeviceReappeared:
    devices.push_back(incoming);
    break;
  case kDeviceChanged:
    for (auto &device : devices)
      if (device.HasSameKey(incoming))
        device = incoming;
    break;
  case kDeviceGone:
    std::erase_if(devices, [&](const DeviceRecord &device) { return device.HasSameKey(incoming); });
    break;
  default:
    break;
  }
}

} // namespace

// Reads the library's bytes in place and none from DeviceRecord::kValidityTestSpan on.
bool PassesValidityTest(const std::uint8_t *record) {
  return std::any_of(DeviceRecord::kValidityTextOffsets.begin(), DeviceRecord::kValidityTextOffsets.end(),
                     [record](std::size_t offset) {
                       return std::memchr(record + offset, 0, DeviceRecord::kValidityTextLimit) != nullptr;
                     });
}

void DeviceEventCallback(const void *record, void *user) {
  if (record == nullptr)
    return;
  if (!PassesValidityTest(static_cast<const std::uint8_t *>(record)))
    return;
  const DeviceRecord incoming = DeviceRecord::FromBytes(record);
  auto &view = *static_cast<CLaunaraView *>(user);
  try {
    std::lock_guard lock(view.m_deviceLock);
    ApplyEvent(view.m_liveDevices, incoming);
  } catch (const std::bad_alloc &) {
    // No room to append: the event is dropped and the list stays as it was; no exception may cross into
    // the library's thread.
  }
}
