// The full set-up against the simulator, as the page drives it, from its first CB_SearchIPCam to the second
// CB_ResultAddCameraToWifi: the wall time against the two searches' fixed waits (12 s), and each step's
// share. The view runs headless (the page's calls are made as its script makes them) on the real libSadp.so
// and libHCNetSDK.so, with real waits, against launara-camsim as a process with one camera, all in a
// network namespace of this benchmark's own. Usage: setup_wizard_bench [rounds] (default 3).
#include "tests/integration/fault_wizard.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace faultwizard;

constexpr double kFixedWaitsMs = 12000; // two searches, 3 s + 3 s each
constexpr double kTargetOverheadMs = 240;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Round {
  double total = 0;
  std::vector<double> steps;
  bool ok = false;
};

const char *const kSteps[] = {"search",          "login details and password",
                              "wireless list",   "join request",
                              "address change*", "timer's wireless write"};

Round RunRound() {
  Round round;
  Camsim camsim(CAMSIM_PATH);
  if (!camsim.Start()) {
    std::fprintf(stderr, "setup_wizard_bench: the simulator did not start\n");
    return round;
  }
  Wizard wizard;
  const auto start = std::chrono::steady_clock::now();
  const std::string mac = ListedMac(wizard.Search());
  round.steps.push_back(Ms(wizard.lastDuration));
  const auto author = wizard.SetAuthor();
  round.steps.push_back(Ms(wizard.lastDuration));
  const auto list = wizard.WirelessList();
  round.steps.push_back(Ms(wizard.lastDuration));
  const auto join = wizard.Join();
  round.steps.push_back(Ms(wizard.lastDuration));
  const auto change = wizard.ChangeAddress(mac);
  round.steps.push_back(Ms(wizard.lastDuration));
  const auto tick = wizard.Tick();
  round.steps.push_back(Ms(wizard.lastDuration));
  round.total = Ms(std::chrono::steady_clock::now() - start);
  round.ok = !mac.empty() && author == std::vector<Call>{{"CB_ResultSetAuthorInfo", "1"}} &&
             list.size() == 1 && list[0].at(1) == "1" && join.size() == 1 && join[0].at(1) == "1" &&
             !change.empty() && change.back() == Call{"CB_ResultSendIPAddress", "1"} && tick &&
             *tick == std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"}};
  if (!round.ok)
    std::fprintf(stderr, "setup_wizard_bench: a step did not succeed\n");
  return round;
}

} // namespace

int main(int argc, char **argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  // A network namespace of our own, where the camera may take its new address.
  if (::unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
    std::fprintf(stderr, "setup_wizard_bench: needs root (or scripts/camera-net) for a network namespace\n");
    return 2;
  }
  std::vector<Round> results;
  for (int i = 0; i < rounds; ++i) {
    results.push_back(RunRound());
    if (!results.back().ok)
      return 1;
  }
  std::sort(results.begin(), results.end(), [](const Round &a, const Round &b) { return a.total < b.total; });
  const Round &median = results[results.size() / 2];
  for (std::size_t s = 0; s < median.steps.size(); ++s)
    std::printf("step %zu, %s: %.1f ms\n", s + 1, kSteps[s], median.steps[s]);
  std::printf("* the address change includes its search's 6 s of fixed waits\n");
  const double overhead = median.total - kFixedWaitsMs;
  std::printf("full set-up, median of %d: %.1f ms; beyond the fixed waits: %.1f ms = %.2f %% (target < 2 %%, "
              "%.0f ms); worst %.1f ms\n",
              rounds, median.total, overhead, 100 * overhead / kFixedWaitsMs, kTargetOverheadMs,
              results.back().total - kFixedWaitsMs);
  return overhead < kTargetOverheadMs ? 0 : 3;
}
