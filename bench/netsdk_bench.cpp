// What the device network library costs on loopback: a login (TCP connect, SRP-6a with the 2048-bit group,
// key derivation), the read of the largest record, and a write (which the camera saves to disk before it
// answers). Usage: netsdk_bench [Google Benchmark options]
#include "camsim/camera_state.h"
#include "camsim/simulator.h"

#include "sdk/include/hcnetsdk.h"
#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace records = sdk::layout::records;
// Both the simulated camera and Login take the password from here, so the two cannot drift apart.
const char kPassword[] = "bench-password-1";

// One camera for the whole run, in a folder of its own.
struct Camera {
  std::filesystem::path dir;
  // Declared before simulator, which refers to the store: members are destroyed in reverse order,
  // so the simulator goes first.
  std::unique_ptr<camsim::CameraStore> store;
  std::unique_ptr<camsim::Simulator> simulator;
  std::uint16_t port = 0;
  Camera() {
    std::string pattern = (std::filesystem::temp_directory_path() / "netsdk-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    // The camera is given login port 0; the port that clients must dial is read back from the
    // simulator once it has started.
    std::vector<camsim::Camera> cameras{camsim::MakeCamera(0, "127.0.0.1", 0, kPassword, {})};
    store = std::make_unique<camsim::CameraStore>(dir / "state.json", cameras);
    simulator = std::make_unique<camsim::Simulator>(*store, camsim::SimulatorOptions{});
    std::string error;
    if (!simulator->Start(error))
      std::abort();
    port = simulator->ListeningPort(0);
  }
  ~Camera() {
    // The simulator stops before its folder is removed, because an accepted write saves state.json
    // there.
    simulator->Stop();
    std::filesystem::remove_all(dir);
  }
};

// The camera is built on the first call and lives until the process exits, so all the benchmarks
// talk to the same one.
Camera &Shared() {
  static Camera camera;
  return camera;
}

std::int32_t Login() {
  std::uint8_t info[80] = {};
  return NET_DVR_Login_V30("127.0.0.1", Shared().port, "admin", kPassword, info);
}

void BM_LoginLogout(benchmark::State &state) {
  for (auto _ : state) {
    const auto handle = Login();
    if (handle < 0)
      state.SkipWithError("login failed");
    NET_DVR_Logout_V30(handle);
  }
}
BENCHMARK(BM_LoginLogout)->Unit(benchmark::kMillisecond);

void BM_ReadAccounts(benchmark::State &state) {
  // One login serves the whole run and stays outside the loop, so only the reads are timed.
  const auto handle = Login();
  std::vector<std::uint8_t> record(records::kUserAccountsSize);
  for (auto _ : state)
    if (!NET_DVR_GetDVRConfig(handle, records::kGetUserAccounts, -1, record.data(),
                              static_cast<std::uint32_t>(record.size()), nullptr))
      state.SkipWithError("read failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
  NET_DVR_Logout_V30(handle);
}
BENCHMARK(BM_ReadAccounts)->Unit(benchmark::kMicrosecond);

void BM_WriteNetworkConfig(benchmark::State &state) {
  const auto handle = Login();
  std::vector<std::uint8_t> record(records::kNetworkConfigSize);
  // The loop writes back what the camera itself reported. A zeroed record would be refused for its
  // size field, and a changed port or MAC as read-only. An unchanged record is still saved to disk
  // each time, since CameraStore::Update does not compare before saving.
  NET_DVR_GetDVRConfig(handle, records::kGetNetworkConfig, -1, record.data(),
                       static_cast<std::uint32_t>(record.size()), nullptr);
  for (auto _ : state)
    if (!NET_DVR_SetDVRConfig(handle, records::kSetNetworkConfig, -1, record.data(),
                              static_cast<std::uint32_t>(record.size())))
      state.SkipWithError("write failed");
  NET_DVR_Logout_V30(handle);
}
BENCHMARK(BM_WriteNetworkConfig)->Unit(benchmark::kMicrosecond);

} // namespace
