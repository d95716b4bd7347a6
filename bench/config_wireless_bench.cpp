// What the list text and the timer's record cost for the largest list a camera sends: 20 networks with
// 32-byte names, the chosen one last. Each name goes through two code-page conversions per look.
#include "platform/os/code_page.h"
#include "tests/support/view_harness.h"
#include "tests/support/view_test_access.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Names of 32 bytes, "Caf\xc3\xa9" and then digits, so that each needs a real conversion.
std::string NetworkName(std::size_t k) {
  std::string name = "Caf\xc3\xa9-network-" + std::to_string(k);
  name.resize(32, 'x');
  return name;
}

WirelessNetworkList FullList() {
  WirelessNetworkList list;
  WriteNumber(list.bytes, WirelessNetworkList::kCount, WirelessNetworkList::kMaxEntries);
  for (std::size_t k = 0; k < WirelessNetworkList::kMaxEntries; ++k) {
    WriteField(list.bytes, WirelessNetworkList::EntryField(k, WirelessNetworkEntry::kName), NetworkName(k));
    WriteNumber(list.bytes, WirelessNetworkList::EntryField(k, WirelessNetworkEntry::kSecurityMode), 4);
    WriteNumber(list.bytes, WirelessNetworkList::EntryField(k, WirelessNetworkEntry::kFifthValue), 54);
  }
  return list;
}

struct Fixture {
  explicit Fixture(UINT codePage) : view(harness.BuildAndLoad()) {
    platform::SetThreadCodePage(codePage);
    view.m_apList = FullList();
    view.m_strIpAddress = "192.168.1.70";
    view.m_strSubnetMask = "255.255.255.0";
    view.m_strGateway = "192.168.1.1";
    view.m_strDns1 = "192.168.1.1";
    view.m_strDns2 = "8.8.4.4";
    view.m_strMacAddress = "02-00-00-00-00-0a";
    view.m_strDhcp = "0";
    view.m_strWifiSsid = platform::ToCodePage(platform::FromCodePage(NetworkName(19), CP_UTF8));
    view.m_strWifiKey = std::string(63, 'k');
  }
  ~Fixture() { platform::SetThreadCodePage(0); }
  testsupport::ViewHarness harness;
  CLaunaraView &view;
};

void BM_FormatWirelessList(benchmark::State &state) {
  Fixture fixture(static_cast<UINT>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(LaunaraViewTestAccess::FormatWirelessList(fixture.view, fixture.view.m_apList));
}
BENCHMARK(BM_FormatWirelessList)->Arg(CP_UTF8)->Arg(1252);

void BM_FillWirelessConfig(benchmark::State &state) {
  Fixture fixture(static_cast<UINT>(state.range(0)));
  for (auto _ : state) {
    WirelessConfigRecord record;
    LaunaraViewTestAccess::FillWirelessConfig(fixture.view, record);
    benchmark::DoNotOptimize(record.bytes.data());
  }
}
BENCHMARK(BM_FillWirelessConfig)->Arg(CP_UTF8)->Arg(1252);

} // namespace

BENCHMARK_MAIN();
