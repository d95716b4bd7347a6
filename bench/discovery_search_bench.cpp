// The cost of a search (copy of the live list and both texts) and of the device events that walk the
// list, by the number of live records. The clock double makes the search's waits take no time, so the
// figures are the program's own work; the event figures bound how long the discovery thread holds the lock.
#include "discovery/device_events.h"
#include "platform/testing/journal.h"
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

DeviceRecord Camera(std::size_t n, std::int32_t kind) {
  const std::string number = std::to_string(n);
  return discoverytest::MakeDevice({.identity = "DS-" + number,
                                    .macAddress = "02-00-00-" + number,
                                    .cameraLabel = "Camera " + number,
                                    .ipAddress = "10.0.0.1",
                                    .networkDetail1 = "255.255.255.0",
                                    .networkDetail2 = "10.0.0.254"},
                                   kind);
}

struct Fixture {
  explicit Fixture(std::size_t records) : view(harness.BuildAndLoad()) {
    harness.Page().Define("CB_ResultSearchIPCam");
    harness.Page().Define("CB_ResultNetworkCardInfo");
    for (std::size_t n = 0; n < records; ++n)
      DeviceEventCallback(Camera(n, kDeviceAppeared).bytes.data(), &view);
  }
  // The doubles record every call; forget them now and then so that they don't grow without end.
  void Forget(benchmark::IterationCount iteration) {
    if (iteration % 256 == 0) {
      harness.Page().ClearCalls();
      platform::testing::TheJournal().Clear();
    }
  }
  testsupport::ViewHarness harness;
  CLaunaraView &view;
};

void BM_Search(benchmark::State &state) {
  Fixture fixture(static_cast<std::size_t>(state.range(0)));
  benchmark::IterationCount iteration = 0;
  for (auto _ : state) {
    fixture.view.CB_SearchIPCam();
    fixture.Forget(++iteration);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["camText"] = static_cast<double>(fixture.view.m_strCamList.size());
}

// An update walks the whole list under the lock, whatever it finds.
void BM_UpdateEvent(benchmark::State &state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  Fixture fixture(records);
  const DeviceRecord update = Camera(records / 2, kDeviceChanged);
  for (auto _ : state)
    DeviceEventCallback(update.bytes.data(), &fixture.view);
}

// An append, then the removal of that camera: the removal walks the whole list.
void BM_AppendAndRemove(benchmark::State &state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  Fixture fixture(records);
  const DeviceRecord appear = Camera(records, kDeviceAppeared);
  const DeviceRecord gone = Camera(records, kDeviceGone);
  for (auto _ : state) {
    DeviceEventCallback(appear.bytes.data(), &fixture.view);
    DeviceEventCallback(gone.bytes.data(), &fixture.view);
  }
}

BENCHMARK(BM_Search)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateEvent)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendAndRemove)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
