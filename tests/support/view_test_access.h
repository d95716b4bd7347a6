// The view's private wireless helpers, for the tests, benchmarks and fuzz targets that call them directly.
#pragma once

#include "config/config_records.h"
#include "view/launara_view.h"

#include <string>

struct LaunaraViewTestAccess {
  static std::string FormatWirelessList(const CLaunaraView &view, const WirelessNetworkList &list) {
    return view.FormatWirelessList(list);
  }
  static bool IsNetworkListed(const CLaunaraView &view, const std::string &name) {
    return view.IsNetworkListed(name);
  }
  static bool IsKeyLengthInvalid(const CLaunaraView &view, const std::string &name, const std::string &key) {
    return view.IsKeyLengthInvalid(name, key);
  }
  static void FillWirelessConfig(const CLaunaraView &view, WirelessConfigRecord &record) {
    view.FillWirelessConfig(record);
  }
};
