// DeviceEventCallback's throughput on the discovery thread while the user-interface thread searches without
// pause (the clock double makes the waits take no time, so every search copies the list and builds its texts
// under the lock as fast as it can): how much a search's copy holds the events back. Each event is a
// camera's appearance followed by its removal, so the list keeps its size.
#include "discovery/device_events.h"
#include "platform/testing/journal.h"
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

DeviceRecord Camera(std::size_t n, std::int32_t kind) {
  const std::string number = std::to_string(n);
  return discoverytest::MakeDevice({.identity = "LQ-5810A-" + number,
                                    .macAddress = "02-4C-51-" + number,
                                    .cameraLabel = "Camera " + number,
                                    .ipAddress = "192.168.1.64",
                                    .networkDetail1 = "255.255.255.0",
                                    .networkDetail2 = "192.168.1.1"},
                                   kind);
}

// records: the live list's size; searching: whether a second thread searches meanwhile.
void RunEvents(benchmark::State &state, bool searching) {
  const auto records = static_cast<std::size_t>(state.range(0));
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.BuildAndLoad();
  harness.Page().Define("CB_ResultSearchIPCam");
  harness.Page().Define("CB_ResultNetworkCardInfo");
  for (std::size_t n = 0; n < records; ++n)
    DeviceEventCallback(Camera(n, kDeviceAppeared).bytes.data(), &view);
  platform::testing::TheJournal().Clear();

  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> searches{0};
  std::thread ui;
  if (searching)
    ui = std::thread([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        view.CB_SearchIPCam();
        if (searches.fetch_add(1, std::memory_order_relaxed) % 64 == 0) {
          harness.Page().ClearCalls();
          platform::testing::TheJournal().Clear();
        }
      }
    });

  const DeviceRecord appear = Camera(records, kDeviceAppeared);
  const DeviceRecord gone = Camera(records, kDeviceGone);
  for (auto _ : state) {
    DeviceEventCallback(appear.bytes.data(), &view);
    DeviceEventCallback(gone.bytes.data(), &view);
  }
  stop = true;
  if (ui.joinable())
    ui.join();
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["searches"] = static_cast<double>(searches.load());
}

void BM_EventsAlone(benchmark::State &state) {
  RunEvents(state, false);
}
void BM_EventsDuringSearches(benchmark::State &state) {
  RunEvents(state, true);
}

BENCHMARK(BM_EventsAlone)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EventsDuringSearches)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
