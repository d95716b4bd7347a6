// launara-setup's batch beside the wizard's: 50 simulated cameras, 25 of them on one factory address, each a
// launara-camsim process in a network namespace of its own on one bridge, and the command in a namespace on
// the same bridge. One `launara-setup batch` gives every camera its address, DNS server, Wi-Fi network and
// new password; then each camera's stored state is checked from outside. Then the wizard's batch of the same
// cameras runs (batch_setup_bench, with cameras of its own made the same way), so that both figures come
// from one run on one machine. Needs root for the namespaces.
// Usage: cli_batch_bench [cameras] [--jobs N] [--cli-only]
#include "bench/batch_cameras.h"

#include "tests/support/netns/netns.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using batchbench::CameraHost;

constexpr double kTargetMs = 30'000;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void WriteSecret(const std::filesystem::path &path, const std::string &text) {
  std::ofstream(path) << text << "\n";
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Runs argv to its end; its exit status, or -1.
int RunToEnd(const std::vector<std::string> &argv) {
  const pid_t pid = testsupport::StartQuietly(argv);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs argv with its output into a pipe and returns what it printed, with its exit status in status.
std::string Capture(const std::string &command, int &status) {
  FILE *pipe = popen(command.c_str(), "r");
  std::string out;
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    out.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

} // namespace

int main(int argc, char **argv) {
  std::size_t count = 50;
  std::string jobs = "16";
  bool cliOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cli-only") == 0)
      cliOnly = true;
    else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc)
      jobs = argv[++i];
    else
      count = std::max(1, std::atoi(argv[i]));
  }
  if (count > 59) {
    std::fprintf(stderr, "cli_batch_bench: at most 59 cameras\n");
    return 2;
  }
  if (!netns::Available()) {
    std::fprintf(stderr, "cli_batch_bench: needs root and ip(8) for network namespaces\n");
    return 2;
  }
  double cliMs = 0;
  int failures = 0;
  {
    const testsupport::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    netns::Segment segment("clilan");
    netns::Namespace computer("clipc");
    if (!segment.Attach(computer, "eth0", "192.168.1.10/24")) {
      std::fprintf(stderr, "cli_batch_bench: cannot attach the computer's namespace\n");
      return 2;
    }
    std::vector<std::unique_ptr<CameraHost>> cameras;
    std::ostringstream plan;
    plan << "MAC,address,mask,gateway,DNS 1,DNS 2\n";
    for (std::size_t i = 0; i < count; ++i) {
      cameras.push_back(std::make_unique<CameraHost>(segment, i, batchbench::OldAddress(i, count), dir));
      plan << cameras.back()->Mac() << "," << batchbench::NewAddress(i)
           << ",255.255.255.0,192.168.1.1,192.168.1.1\n";
    }
    std::ofstream(dir / "plan.csv") << plan.str();
    WriteSecret(dir / "password", batchbench::kPassword);
    WriteSecret(dir / "new-password", batchbench::kNewPassword);
    WriteSecret(dir / "wifi-key", batchbench::kWifiKey);
    // The simulators take a moment to listen, as in the wizard's benchmark.
    std::this_thread::sleep_for(1s);

    const std::vector<std::string> command = {"ip",
                                              "netns",
                                              "exec",
                                              computer.Name(),
                                              LAUNARA_SETUP_PATH,
                                              "batch",
                                              (dir / "plan.csv").string(),
                                              "--jobs",
                                              jobs,
                                              "--password-file",
                                              (dir / "password").string(),
                                              "--new-password-file",
                                              (dir / "new-password").string(),
                                              "--wifi",
                                              batchbench::kSsid,
                                              "--wifi-key-file",
                                              (dir / "wifi-key").string(),
                                              "--report",
                                              (dir / "report.csv").string()};
    const auto start = std::chrono::steady_clock::now();
    const int status = RunToEnd(command);
    cliMs = Ms(std::chrono::steady_clock::now() - start);
    if (status != 0) {
      std::fprintf(stderr, "cli_batch_bench: launara-setup batch exited with %d\n", status);
      std::ifstream report(dir / "report.csv");
      for (std::string line; std::getline(report, line);)
        if (line.find("Set up.") == std::string::npos)
          std::fprintf(stderr, "  %s\n", line.c_str());
      ++failures;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      const camsim::Camera stored = cameras[i]->Stored();
      if (stored.ipv4.address != batchbench::NewAddress(i) || stored.ipv4.dns1 != "192.168.1.1" ||
          !batchbench::AdminPasswordIs(stored, batchbench::kNewPassword) ||
          stored.wifi.ssid != batchbench::kSsid) {
        std::fprintf(stderr, "cli_batch_bench: camera %zu does not hold the plan\n", i + 1);
        int ignored = 0;
        std::fprintf(stderr, "%s",
                     Capture("ip -n " + cameras[i]->Host().Name() + " -4 -o addr", ignored).c_str());
        ++failures;
      }
    }
  }
  if (failures)
    return 1;
  std::printf("cameras: %zu, %zu of them on %s\n", count, count / 2, batchbench::kFactoryAddress.c_str());
  std::printf("launara-setup batch (--jobs %s), search to last camera: %.1f ms (target <= %.0f ms)\n",
              jobs.c_str(), cliMs, kTargetMs);
  if (cliOnly)
    return cliMs <= kTargetMs ? 0 : 3;

  int status = 0;
  const std::string wizard =
      Capture(std::string(BATCH_SETUP_BENCH_PATH) + " " + std::to_string(count), status);
  // The whole batch as the page runs it: its first search, the network list once, and every camera.
  double wizardMs = 0;
  int parts = 0;
  std::istringstream lines(wizard);
  for (std::string line; std::getline(lines, line);)
    for (const char *part : {"first search: ", "network list and join request, once: ", "all cameras: "})
      if (line.starts_with(part)) {
        wizardMs += std::atof(line.c_str() + std::strlen(part));
        ++parts;
      }
  if (status != 0 || parts != 3) {
    std::fprintf(stderr, "cli_batch_bench: the wizard's batch failed (%d):\n%s", status, wizard.c_str());
    return 1;
  }
  std::printf("wizard's batch of the same cameras, search to last camera: %.1f ms\n", wizardMs);
  std::printf("launara-setup is %.1f times as fast\n", wizardMs / cliMs);
  return cliMs <= kTargetMs ? 0 : 3;
}
