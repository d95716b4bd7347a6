// A headless view on the doubles with every page function defined, and the means to build records byte by
// byte at literal offsets, so that a record written by the program is checked against an expectation that
// does not share its offsets.
#pragma once

#include "platform/os/code_page.h"
#include "tests/support/view_harness.h"
#include "tests/support/view_test_access.h"
#include "view/launara_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace configtest {

// A record under construction: every byte zero until a field is put at its offset.
class Bytes {
public:
  explicit Bytes(std::size_t size) : data(size, 0) {}
  explicit Bytes(std::span<const std::uint8_t> from) : data(from.begin(), from.end()) {}
  // Exactly the bytes of text at offset, nothing added.
  Bytes &Put(std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      data.at(offset + i) = static_cast<std::uint8_t>(text[i]);
    return *this;
  }
  // Zeros over width bytes at offset.
  Bytes &Zero(std::size_t offset, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      data.at(offset + i) = 0;
    return *this;
  }
  Bytes &U8(std::size_t offset, std::uint8_t value) {
    data.at(offset) = value;
    return *this;
  }
  Bytes &U16(std::size_t offset, std::uint16_t value) {
    data.at(offset) = static_cast<std::uint8_t>(value);
    data.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    return *this;
  }
  Bytes &U32(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
      data.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return *this;
  }
  std::vector<std::uint8_t> data;
};

// Equal bytes; otherwise the differing offsets (the first few) with both values.
inline testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual, const Bytes &expected) {
  if (actual.size() != expected.data.size())
    return testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.data.size();
  std::ostringstream differences;
  int shown = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected.data[i])
      continue;
    if (shown++ < 12)
      differences << "\n  offset " << i << ": " << int{actual[i]} << ", expected " << int{expected.data[i]};
  }
  if (shown == 0)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << shown << " bytes differ:" << differences.str();
}

// A text of n bytes that shows where it was cut: "0123456789abcdefghij..." repeated.
inline std::string TextOf(std::size_t n, char first = '0') {
  static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text;
  const std::size_t start = kDigits.find(first);
  for (std::size_t i = 0; i < n; ++i)
    text += kDigits[(start + i) % kDigits.size()];
  return text;
}

// A camera as the discovery library describes it.
inline DeviceRecord MakeCamera(std::string_view ipAddress, std::string_view macAddress,
                               std::uint16_t port = 8000, std::string_view label = "Cam") {
  DeviceRecord record;
  record.SetText(DeviceRecord::kIdentityOffset, DeviceRecord::kIdentityWidth, "LQ-5810A");
  record.SetText(DeviceRecord::kMacAddressOffset, DeviceRecord::kMacAddressWidth, macAddress);
  record.SetText(DeviceRecord::kIpAddressOffset, DeviceRecord::kIpAddressWidth, ipAddress);
  record.SetText(DeviceRecord::kCameraLabelOffset, DeviceRecord::kCameraLabelWidth, label);
  record.SetLoginPort(port);
  record.SetResultKind(kDeviceAppeared);
  return record;
}

// One network of a camera's wireless list.
struct Network {
  std::string name; // the camera's bytes (UTF-8), at most 32
  std::uint32_t first = 0;
  std::uint32_t mode = 0;
  std::uint32_t third = 0;
  std::uint32_t fourth = 0;
  std::uint32_t fifth = 0;
};

// A wireless list as the camera sends it; count defaults to the number of networks.
inline Bytes WirelessList(const std::vector<Network> &networks, std::int64_t count = -1) {
  Bytes list(1048);
  list.U32(4, static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(networks.size()) : count));
  for (std::size_t k = 0; k < networks.size(); ++k) {
    const std::size_t entry = 8 + 52 * k;
    list.Put(entry, networks[k].name.substr(0, 32))
        .U32(entry + 32, networks[k].first)
        .U32(entry + 36, networks[k].mode)
        .U32(entry + 40, networks[k].third)
        .U32(entry + 44, networks[k].fourth)
        .U32(entry + 48, networks[k].fifth);
  }
  return list;
}

inline WirelessNetworkList ToList(const Bytes &bytes) {
  WirelessNetworkList list;
  std::copy(bytes.data.begin(), bytes.data.end(), list.bytes.begin());
  return list;
}

// A page call as (name, texts...).
using Call = std::vector<std::string>;

class ConfigTest : public testing::Test {
protected:
  ConfigTest() : view(harness.BuildAndLoad()) {
    platform::SetThreadCodePage(CP_UTF8);
    for (const char *name : {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo", "CB_ResultSendIPLastError",
                             "CB_ResultSendIPAddress", "CB_ResultSetAuthorInfo",
                             "CB_ResultGetWirelessInfoList", "CB_ResultAddCameraToWifi"})
      harness.Page().Define(name);
    platform::testing::TheJournal().Clear();
  }
  ~ConfigTest() override { platform::SetThreadCodePage(0); }

  // Calls external method name as the page does; the call must end without an error.
  void Invoke(const std::string &name, std::vector<VARIANT> arguments = {}) {
    ASSERT_EQ(harness.Call(name, std::move(arguments)), S_OK) << name;
  }
  std::vector<Call> PageCalls() {
    std::vector<Call> calls;
    for (const auto &call : harness.Page().Calls()) {
      calls.push_back({call.name});
      calls.back().insert(calls.back().end(), call.texts.begin(), call.texts.end());
    }
    return calls;
  }
  // What happened, in order, across the page, the libraries and the platform.
  static std::vector<std::string> Journal() { return platform::testing::TheJournal().Entries(); }

  void Forget() {
    harness.Page().ClearCalls();
    platform::testing::TheJournal().Clear();
  }
  const void *TimerOwner() const { return static_cast<const CWnd *>(&view); }
  bool FireTimer(UINT_PTR id = 1) { return harness.loop.FireTimer(TimerOwner(), id); }

  testsupport::ViewHarness harness;
  CLaunaraView &view;
};

using testsupport::Text;

} // namespace configtest
