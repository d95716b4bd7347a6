// One search over ONVIF and native cameras together: N simulated ONVIF cameras (default 200), each a
// launara-camsim process in a network namespace of its own, and N native ones in one more simulator process
// and namespace (each camera on its own address), all on one bridge, with a client namespace on it. Each
// round opens the discovery library afresh in the client, sends one inquiry and collects the device events
// over the program's 3-second wait, as the program's search does; the rounds take turns between the
// library as the program gets it (SADP_Start_V30, whose backends are our own protocol, then WS-Discovery)
// and our own protocol alone, which was the search before WS-Discovery was registered.
// Prints, per round, how many cameras were found and when the last one came. Needs root.
// Usage: mixed_search_bench [cameras of each kind] [rounds of each]   (default 200, 5)
#include "bench/simulator_host.h"
#include "camsim/camera_state.h"
#include "camsim/onvif/certificate.h"
#include "sdk/include/sadp.h"
#include "sdk/layout/device_record.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/sadp/discovery_library.h"
#include "sdk/sadp/native_discovery.h"
#include "tests/support/child_process.h"
#include "tests/support/netns/netns.h"
#include "tests/support/temp_dir.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchhosts::SegmentAddress;
using benchhosts::SimulatorHost;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace layout = sdk::layout::device_record;

// The program's wait for answers after its inquiry.
constexpr auto kSearchWait = 3s;
// Bounds the start: every camera has announced itself by then, or the benchmark gives up.
constexpr auto kStartWait = 120s;
constexpr auto kBetweenRounds = 1s;
const std::string kPassword = "bench password 1";

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// One ONVIF camera's state file, as the simulator makes a new one, but with a camera number of its own:
// the simulator numbers the cameras of one process from 1, and the number gives the MAC, which must differ
// from every other camera's (a MAC that both protocols answer for is listed once).
bool WriteOnvifState(const std::string &path, std::size_t number, const std::string &address) {
  auto camera = camsim::MakeCamera(number, address, camsim::kDefaultLoginPort, kPassword, {});
  camera.ipv4.mask = "255.255.0.0";
  camera.protocol = camsim::Protocol::kOnvif;
  camera.onvif.endpointReference = camsim::NewEndpointReference();
  camera.accounts[0].password = kPassword;
  camera.accounts[0].level = camsim::AccountLevel::kAdministrator;
  auto certificate = camsim::MakeSelfSignedCertificate(camera.serial);
  if (camera.onvif.endpointReference.empty() || !certificate)
    return false;
  camera.onvif.certificatePem = std::move(certificate->certificatePem);
  camera.onvif.privateKeyPem = std::move(certificate->privateKeyPem);
  std::string error;
  return camsim::SaveCameras(path, {camera}, error);
}

bool IsOnvif(const std::string &identity) {
  return identity.rfind("urn:uuid:", 0) == 0;
}

// The cameras listed so far by identity, with when each first appeared; fed by the library's callback.
class Listing {
public:
  static void Callback(const void *record, void *user) {
    std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), layout::kSize);
    const auto kind = record_bytes::ReadU32(bytes, layout::kResultKind);
    const auto identity = record_bytes::ReadText(bytes, layout::kIdentity, layout::kIdentityWidth);
    auto &self = *static_cast<Listing *>(user);
    std::lock_guard lock(self.mutex_);
    if (kind == sdk::sadp::kDeviceGone)
      self.listed_.erase(identity);
    else
      self.listed_.try_emplace(identity, Clock::now());
    self.changed_.notify_all();
  }
  bool WaitForCount(std::size_t count, Clock::time_point until) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, until, [&] { return listed_.size() >= count; });
  }
  std::map<std::string, Clock::time_point> Listed() {
    std::lock_guard lock(mutex_);
    return listed_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Clock::time_point> listed_;
};

// The library on a thread of the calling namespace: as the program starts it (SADP_Start_V30, every backend
// it registers), or with our own protocol alone.
class RunningLibrary {
public:
  RunningLibrary(Listing &listing, bool whole) : whole_(whole), library_(&Listing::Callback, &listing) {
    if (whole_) {
      if (!SADP_Start_V30(&Listing::Callback, 1, &listing))
        throw std::runtime_error("SADP_Start_V30 failed with code " + std::to_string(SADP_GetLastError()));
      return;
    }
    std::vector<std::unique_ptr<sdk::sadp::DiscoveryBackend>> backends;
    backends.push_back(std::make_unique<sdk::sadp::NativeDiscovery>());
    if (!library_.Open(std::move(backends)))
      throw std::runtime_error("the discovery library did not open");
    library_.thread = std::thread([this] { library_.Run(); });
  }
  ~RunningLibrary() {
    if (whole_) {
      SADP_Stop();
      return;
    }
    library_.RequestStop();
    library_.thread.join();
  }
  void Inquire() {
    if (whole_)
      SADP_SendInquiry();
    else
      library_.RequestInquiry();
  }

private:
  bool whole_;
  sdk::sadp::DiscoveryLibrary library_;
};

struct Round {
  std::size_t onvif = 0, native = 0;
  double lastMs = 0; // from the inquiry to the last camera's first event
  double lastOnvifMs = 0, lastNativeMs = 0;
};

Round Search(bool whole) {
  Listing listing;
  Clock::time_point asked;
  {
    RunningLibrary library(listing, whole);
    asked = Clock::now();
    library.Inquire();
    std::this_thread::sleep_for(kSearchWait);
  }
  Round round;
  for (const auto &[identity, seen] : listing.Listed()) {
    if (seen > asked + kSearchWait)
      continue; // after the wait: the search would not have listed it
    const bool isOnvif = IsOnvif(identity);
    ++(isOnvif ? round.onvif : round.native);
    auto &last = isOnvif ? round.lastOnvifMs : round.lastNativeMs;
    last = std::max(last, Ms(seen - asked));
    round.lastMs = std::max(round.lastMs, last);
  }
  return round;
}

void Summary(const char *what, const std::vector<Round> &rounds, std::size_t expected) {
  std::vector<double> lasts;
  std::size_t all = 0, fewest = expected;
  for (const auto &r : rounds) {
    lasts.push_back(r.lastMs);
    all += r.onvif + r.native == expected;
    fewest = std::min(fewest, r.onvif + r.native);
  }
  std::sort(lasts.begin(), lasts.end());
  std::printf("%s: all %zu found in %zu of %zu rounds (fewest %zu); last camera after %.0f ms median, "
              "%.0f ms slowest\n",
              what, expected, all, rounds.size(), fewest, lasts[lasts.size() / 2], lasts.back());
}

} // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 200) : 200;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (!netns::Available()) {
    std::fprintf(stderr, "mixed_search_bench: needs root and ip(8) for network namespaces\n");
    return 2;
  }
  const auto began = Clock::now();
  const testsupport::TempDir temp;
  // The library keeps its certificate pins there (a search pins nothing).
  ::setenv("XDG_STATE_HOME", temp.Path().c_str(), 1);
  netns::Segment segment("mixedlan");
  netns::Namespace client("mixedpc");
  if (!segment.Attach(client, "eth0", "192.168.1.2/16") ||
      !client.Ip({"route", "add", "224.0.0.0/4", "dev", "eth0"})) {
    std::fprintf(stderr, "mixed_search_bench: cannot attach the client\n");
    return 1;
  }
  int status = 1;
  client.Within([&] {
    try {
      // Listening before the cameras start, so that every one's own announcement is heard.
      Listing announced;
      auto listener = std::make_unique<RunningLibrary>(announced, true);
      const auto started = Clock::now();
      std::vector<std::unique_ptr<SimulatorHost>> cameras;
      for (std::size_t i = 0; i < count; ++i) {
        const auto state = temp.Path() + "/onvif-" + std::to_string(i) + ".json";
        if (!WriteOnvifState(state, count + i, SegmentAddress(i)))
          throw std::runtime_error("cannot make ONVIF camera " + std::to_string(i + 1));
        cameras.push_back(std::make_unique<SimulatorHost>(segment, "mixedonvif" + std::to_string(i),
                                                          SegmentAddress(i),
                                                          std::vector<std::string>{"--state", state}));
      }
      cameras.push_back(std::make_unique<SimulatorHost>(
          segment, "mixednative", "192.168.3.1",
          std::vector<std::string>{"--fresh", "--state", temp.Path() + "/native.json", "--cameras",
                                   std::to_string(count), "--address", "192.168.3.20", "--mask",
                                   "255.255.0.0", "--generate-password"}));
      announced.WaitForCount(2 * count, started + kStartWait);
      listener.reset();
      std::printf("cameras started and announced: %zu/%zu in %.1f s\n", announced.Listed().size(), 2 * count,
                  Ms(Clock::now() - started) / 1000);
      std::fflush(stdout);

      std::vector<Round> mixed, native;
      for (int round = 0; round < rounds; ++round) {
        // Apart, so that no camera takes an inquiry for a repeat of the last one.
        std::this_thread::sleep_for(kBetweenRounds);
        mixed.push_back(Search(true));
        const auto &m = mixed.back();
        std::printf("round %d, the library as the program starts it: %zu ONVIF + %zu native = %zu/%zu, last "
                    "after %.0f ms (ONVIF "
                    "%.0f ms, native %.0f ms)\n",
                    round + 1, m.onvif, m.native, m.onvif + m.native, 2 * count, m.lastMs, m.lastOnvifMs,
                    m.lastNativeMs);
        std::this_thread::sleep_for(kBetweenRounds);
        native.push_back(Search(false));
        std::printf("round %d, our own protocol alone: %zu/%zu native, last after %.0f ms\n", round + 1,
                    native.back().native, count, native.back().lastMs);
        std::fflush(stdout);
      }
      Summary("the library as the program starts it (both protocols)", mixed, 2 * count);
      Summary("our own protocol alone (the search before)", native, count);
      std::printf("search wait: %lld ms after the inquiry, both ways\n",
                  static_cast<long long>(std::chrono::milliseconds(kSearchWait).count()));
      const auto allFound = [](const std::vector<Round> &rs, std::size_t n) {
        return std::all_of(rs.begin(), rs.end(), [&](const Round &r) { return r.onvif + r.native == n; });
      };
      status = allFound(mixed, 2 * count) && allFound(native, count) ? 0 : 1;
    } catch (const std::exception &e) {
      std::fprintf(stderr, "mixed_search_bench: %s\n", e.what());
    }
  });
  std::printf("benchmark run time: %.1f s\n", Ms(Clock::now() - began) / 1000);
  return status;
}
