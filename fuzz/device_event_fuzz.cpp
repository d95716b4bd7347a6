// DeviceEventCallback with arbitrary 500-byte records, then a search that copies the live list and builds
// both list texts from whatever the records hold.
#include "discovery/device_events.h"
#include "tests/support/view_harness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kRecordSize = 500;
constexpr std::size_t kMaxLiveDevices = 64; // keeps a long run's memory flat

testsupport::ViewHarness &Harness() {
  static testsupport::ViewHarness *harness = [] {
    auto *made = new testsupport::ViewHarness;
    made->Page().Define("CB_ResultSearchIPCam");
    made->Page().Define("CB_ResultNetworkCardInfo");
    made->BuildAndLoad();
    return made;
  }();
  return *harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  testsupport::ViewHarness &harness = Harness();
  CLaunaraView &view = harness.View();
  // Each 500 bytes of input is one event; a short tail is padded with zeros, as a library's buffer is.
  for (std::size_t offset = 0; offset < size; offset += kRecordSize) {
    std::uint8_t record[kRecordSize] = {};
    std::memcpy(record, data + offset, std::min(kRecordSize, size - offset));
    DeviceEventCallback(record, &view);
  }
  DeviceEventCallback(nullptr, &view);

  harness.Call("CB_SearchIPCam");
  if (view.m_listedDevices.size() != view.m_liveDevices.size())
    std::abort();
  // Every entry begins with ";", one per listed record with two commas, whatever the records hold: no
  // field can add an entry or a field for the page.
  const auto count = [](const std::string &text, char c) { return std::count(text.begin(), text.end(), c); };
  const auto listed = static_cast<std::ptrdiff_t>(view.m_listedDevices.size());
  for (const std::string *text : {&view.m_strCamList, &view.m_strNicList}) {
    if ((!text->empty() && text->front() != ';') || count(*text, ';') != listed ||
        count(*text, ',') != 2 * listed)
      std::abort();
  }
  harness.Page().ClearCalls();
  if (view.m_liveDevices.size() > kMaxLiveDevices)
    view.m_liveDevices.clear();
  return 0;
}
