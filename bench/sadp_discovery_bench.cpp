// How many of N simulated cameras one inquiry finds within the program's 3-second wait, and what each
// event costs the library in CPU time. The cameras run in a child process on loopback addresses; every
// round starts the library afresh, so that only the inquiry's answers count. Prints a small table.
// Usage: sadp_discovery_bench [ROUNDS]   (default 5 rounds for each N)
#include "camsim/camera_state.h"
#include "camsim/discovery_responder.h"
#include "camsim/login_throttle.h"
#include "sdk/include/sadp.h"
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_net.h"

#include "sdk/layout/record_bytes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Seen {
  std::mutex mutex;
  std::set<std::string> macs;
  std::atomic<long> events{0};
};

void Collect(const void *record, void *user) {
  auto *seen = static_cast<Seen *>(user);
  ++seen->events;
  std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), 500);
  if (record_bytes::ReadI32(bytes, sdk::sadp::device_layout::kResultKind) != sdk::sadp::kDeviceAppeared)
    return;
  std::lock_guard lock(seen->mutex);
  seen->macs.insert(record_bytes::ReadText(bytes, sdk::sadp::device_layout::kMac, 20));
}

// The scheduler's own count of this process's CPU time (all threads), finer than the tick-sampled rusage.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A child process that simulates count cameras until it is killed; returns once they answer.
pid_t StartCameras(std::size_t count, const std::filesystem::path &directory) {
  int ready[2];
  if (pipe(ready) != 0)
    std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    std::vector<camsim::Camera> cameras;
    for (std::size_t i = 0; i < count; ++i) {
      const auto address = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
      cameras.push_back(camsim::MakeCamera(i, address, 8000, "bench password", {}));
    }
    camsim::CameraStore store(directory / "cameras.json", cameras);
    std::vector<std::unique_ptr<camsim::LoginThrottle>> throttles;
    for (std::size_t i = 0; i < count; ++i)
      throttles.push_back(std::make_unique<camsim::LoginThrottle>());
    camsim::DiscoveryResponder responder(
        store, [&](std::size_t index) -> camsim::LoginThrottle & { return *throttles[index]; });
    std::string error;
    if (!responder.Start(error)) {
      std::fprintf(stderr, "sadp_discovery_bench: %s\n", error.c_str());
      _exit(1);
    }
    [[maybe_unused]] auto written = write(ready[1], "r", 1);
    for (;;)
      pause();
  }
  close(ready[1]);
  char byte;
  if (read(ready[0], &byte, 1) != 1) {
    std::fprintf(stderr, "sadp_discovery_bench: the cameras did not start\n");
    std::exit(1);
  }
  close(ready[0]);
  // Let the cameras' own start-up announcements pass before the first round's library listens.
  std::this_thread::sleep_for(500ms);
  return child;
}

} // namespace

int main(int argc, char **argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // A port of its own, so that no other simulator on this host answers.
  const auto port = std::to_string(30000 + getpid() % 20000);
  setenv("LAUNARA_SADP_PORT", port.c_str(), 1);
  const auto directory = std::filesystem::temp_directory_path() / ("sadp-bench-" + std::to_string(getpid()));

  std::printf("%6s %7s %12s %12s %13s %13s %14s\n", "N", "rounds", "found (min)", "found (mean)", "all found",
              "CPU ms/round", "CPU us/event");
  // The smallest N's round is the baseline: what a search costs apart from its events (the inquiries on
  // every interface, the thread's start and stop). The cost per event is what each further one adds.
  double baseCpu = 0;
  double baseEvents = 0;
  for (std::size_t count : {10, 100, 1000}) {
    std::filesystem::create_directories(directory);
    const pid_t cameras = StartCameras(count, directory);
    std::size_t fewest = count;
    double sum = 0;
    int complete = 0;
    long events = 0;
    double cpu = 0;
    for (int round = 0; round < rounds; ++round) {
      Seen seen;
      const double before = CpuSeconds();
      if (!SADP_Start_V30(&Collect, 1, &seen)) {
        std::fprintf(stderr, "sadp_discovery_bench: the library did not start\n");
        return 1;
      }
      SADP_SendInquiry();
      std::this_thread::sleep_for(3s); // as the program waits
      std::size_t found;
      {
        std::lock_guard lock(seen.mutex);
        found = seen.macs.size();
      }
      SADP_Stop();
      cpu += CpuSeconds() - before;
      events += seen.events;
      fewest = std::min(fewest, found);
      sum += static_cast<double>(found) / static_cast<double>(count);
      complete += found == count;
    }
    kill(cameras, SIGKILL);
    waitpid(cameras, nullptr, 0);
    std::filesystem::remove_all(directory);
    const double roundCpu = cpu / rounds;
    const double roundEvents = static_cast<double>(events) / rounds;
    std::printf("%6zu %7d %12zu %11.1f%% %6d of %-4d %13.2f", count, rounds, fewest, 100 * sum / rounds,
                complete, rounds, 1e3 * roundCpu);
    if (count == 10) {
      baseCpu = roundCpu;
      baseEvents = roundEvents;
      std::printf(" %14s\n", "(baseline)");
    } else {
      std::printf(" %14.1f\n", 1e6 * (roundCpu - baseCpu) / std::max(1.0, roundEvents - baseEvents));
    }
    std::fflush(stdout);
  }
  return 0;
}
