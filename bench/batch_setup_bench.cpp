// The batch set-up as the page drives it, headless: 20 simulated cameras, 10 of them on one factory
// address, each a launara-camsim process in a network namespace of its own on one bridge, and the view on
// the real libSadp.so and libHCNetSDK.so, with real waits, in a namespace on the same bridge. After one
// search, the network list and the join request once, then per camera in the page's order: the login kept
// by an address that no camera has, the address change by MAC (its own search: 6 s of fixed waits), the
// timer's write, and the password change by the camera's new address. Prints the time per camera and the
// overhead beyond the fixed waits. Needs root for the namespaces. Usage: batch_setup_bench [cameras]
#include "bench/batch_cameras.h"

#include "tests/integration/fault_wizard.h"
#include "tests/support/netns/netns.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace faultwizard;
using batchbench::CameraHost;
using batchbench::kFactoryAddress;

constexpr double kFixedWaitMs = 6000; // the address change's search, 3 s + 3 s
constexpr double kTargetShare = 0.02;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

bool Answered(const std::vector<Call> &calls, const Call &want) {
  return std::find(calls.begin(), calls.end(), want) != calls.end();
}

} // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  if (!netns::Available()) {
    std::fprintf(stderr, "batch_setup_bench: needs root and ip(8) for network namespaces\n");
    return 2;
  }
  const testsupport::TempDir temp;
  const std::filesystem::path dir = temp.Path();

  netns::Segment segment("batchlan");
  netns::Namespace program("batchpc");
  if (!segment.Attach(program, "eth0", "192.168.1.10/24")) {
    std::fprintf(stderr, "batch_setup_bench: cannot attach the program's namespace\n");
    return 2;
  }
  std::vector<std::unique_ptr<CameraHost>> cameras;
  std::vector<std::string> newAddresses;
  for (std::size_t i = 0; i < count; ++i) {
    cameras.push_back(std::make_unique<CameraHost>(segment, i, batchbench::OldAddress(i, count), dir));
    newAddresses.push_back(batchbench::NewAddress(i));
  }

  int failures = 0;
  std::vector<double> perCamera;
  // Per step, per camera: the login kept, the address change, the timer's write, the password change.
  std::vector<std::vector<double>> steps(4);
  double searchMs = 0;
  double preludeMs = 0;
  program.Within([&] {
    // The simulators take a moment to listen; the page's search comes later than that anyway.
    std::this_thread::sleep_for(1s);
    Wizard wizard;
    wizard.Search();
    searchMs = Ms(wizard.lastDuration);
    const auto before = std::chrono::steady_clock::now();
    wizard.Invoke("CB_SetAuthorInfo", {"", "admin", kPassword, "", kNewPassword});
    // Any camera at the factory address will do: they all see the same networks.
    const auto list = wizard.WirelessList(kFactoryAddress);
    const auto join = wizard.Invoke("CB_AddCameraToWifi", {"", kSsid, kWifiKey});
    preludeMs = Ms(std::chrono::steady_clock::now() - before);
    if (list.empty() || list[0].at(1) != "1" ||
        !Answered(join, {"CB_ResultAddCameraToWifi", "1", "Success"})) {
      std::fprintf(stderr, "batch_setup_bench: the network list or the join request failed\n");
      ++failures;
      return;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      const auto stored = wizard.Invoke("CB_SetAuthorInfo", {"", "admin", kPassword, "", kNewPassword});
      steps[0].push_back(Ms(wizard.lastDuration));
      const auto change =
          wizard.Invoke("CB_SetNetworkAddressInfo", {newAddresses[i], "255.255.255.0", "192.168.1.1",
                                                     "192.168.1.1", "", cameras[i]->Mac(), "0"});
      steps[1].push_back(Ms(wizard.lastDuration));
      const auto tick = wizard.Tick();
      steps[2].push_back(Ms(wizard.lastDuration));
      const auto password =
          wizard.Invoke("CB_SetAuthorInfo", {newAddresses[i], "admin", kPassword, "", kNewPassword});
      steps[3].push_back(Ms(wizard.lastDuration));
      perCamera.push_back(Ms(std::chrono::steady_clock::now() - start));
      const bool ok = Answered(stored, {"CB_ResultSetAuthorInfo", "-1"}) &&
                      Answered(change, {"CB_ResultSendIPAddress", "1"}) && tick &&
                      Answered(*tick, {"CB_ResultAddCameraToWifi", "1", "Success"}) &&
                      Answered(password, {"CB_ResultSetAuthorInfo", "1"});
      if (!ok) {
        std::fprintf(stderr, "batch_setup_bench: camera %zu was not set up\n", i + 1);
        ++failures;
      }
    }
  });
  for (std::size_t i = 0; i < cameras.size() && failures == 0; ++i) {
    const camsim::Camera stored = cameras[i]->Stored();
    if (stored.ipv4.address != newAddresses[i] || !AdminPasswordIs(stored, kNewPassword) ||
        stored.wifi.ssid != kSsid) {
      std::fprintf(stderr, "batch_setup_bench: camera %zu does not hold the plan\n", i + 1);
      ++failures;
    }
  }
  cameras.clear();
  if (failures || perCamera.empty())
    return 1;

  std::vector<double> sorted = perCamera;
  std::sort(sorted.begin(), sorted.end());
  const double total = std::accumulate(perCamera.begin(), perCamera.end(), 0.0);
  const double waits = kFixedWaitMs * static_cast<double>(perCamera.size());
  const double overhead = total - waits;
  std::printf("cameras: %zu, %zu of them on %s\n", count, count / 2, kFactoryAddress.c_str());
  std::printf("first search: %.1f ms\n", searchMs);
  std::printf("network list and join request, once: %.1f ms\n", preludeMs);
  std::printf("per camera, median: %.1f ms; fastest %.1f ms, slowest %.1f ms\n", sorted[sorted.size() / 2],
              sorted.front(), sorted.back());
  const char *const names[] = {"login kept", "address change*", "timer's write", "password change"};
  for (std::size_t s = 0; s < steps.size(); ++s) {
    std::sort(steps[s].begin(), steps[s].end());
    std::printf("step %zu, %s, median: %.1f ms\n", s + 1, names[s], steps[s][steps[s].size() / 2]);
  }
  std::printf("* the address change includes its search's 6 s of fixed waits\n");
  std::printf("per camera, beyond the 6 s of fixed waits: %.1f ms on average\n",
              overhead / static_cast<double>(perCamera.size()));
  std::printf("all cameras: %.1f ms; beyond the fixed waits: %.1f ms = %.2f %% (target < 2 %%)\n", total,
              overhead, 100 * overhead / waits);
  return overhead < kTargetShare * waits ? 0 : 3;
}
