// The wireless list as the camera sends it (1048 bytes), through the list text, both checks of the join
// request and the wireless record that the timer writes. The input is the list, then a name and a key.
#include "config/config_records.h"
#include "tests/support/view_harness.h"
#include "tests/support/view_test_access.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

testsupport::ViewHarness &Harness() {
  static testsupport::ViewHarness *harness = [] {
    auto *made = new testsupport::ViewHarness;
    made->Build();
    return made;
  }();
  return *harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  CLaunaraView &view = Harness().View();
  view.m_apList.Clear();
  const std::size_t listBytes = std::min(size, WirelessNetworkList::kSize);
  std::memcpy(view.m_apList.bytes.data(), data, listBytes);

  // After the list: the chosen name, a zero byte, the key; the rest of the kept settings from the key.
  const std::string rest(reinterpret_cast<const char *>(data) + listBytes, size - listBytes);
  const std::size_t split = rest.find('\0');
  const std::string name = rest.substr(0, split);
  const std::string key = split == std::string::npos ? std::string() : rest.substr(split + 1);

  const std::string text = LaunaraViewTestAccess::FormatWirelessList(view, view.m_apList);
  const bool listed = LaunaraViewTestAccess::IsNetworkListed(view, name);
  const bool invalid = LaunaraViewTestAccess::IsKeyLengthInvalid(view, name, key);
  if (!listed && invalid)
    std::abort(); // no entry of that name, so no rule to break
  // One item of six fields per entry used, whatever the names hold, and the first can be chosen by the
  // name the text shows.
  const auto entries = static_cast<std::ptrdiff_t>(view.m_apList.EntriesUsed());
  if (std::count(text.begin(), text.end(), ';') != entries ||
      std::count(text.begin(), text.end(), ',') != 5 * entries)
    std::abort();

  // The record for the given name, and for the first listed one, whose key area is then filled whatever
  // the key's length: the record must never take bytes beyond its 296.
  const std::string firstListed = text.substr(0, text.find(','));
  if (entries > 0 && !LaunaraViewTestAccess::IsNetworkListed(view, firstListed))
    std::abort();
  for (const std::string &chosen : {name, firstListed}) {
    view.m_strWifiSsid = chosen;
    view.m_strWifiKey = key;
    view.m_strIpAddress = key;
    view.m_strSubnetMask = name;
    view.m_strMacAddress = key.substr(0, key.size() / 2);
    view.m_strDhcp = key.empty() ? "1" : "0";
    WirelessConfigRecord record;
    WriteNumber(record.Span(), WirelessConfigRecord::kSizeField, 296);
    LaunaraViewTestAccess::FillWirelessConfig(view, record);
    if (ReadNumber(record.Span(), WirelessConfigRecord::kSizeField) != 296)
      std::abort();
  }
  return 0;
}
