// A launara-camsim process in a network namespace of its own on a benchmark's segment, and the /16 addresses
// that many such hosts take there.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/netns/netns.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchhosts {

// 192.168.1.21 onwards, then into 192.168.2.x: a /16 holds any count the kernel allows.
inline std::string SegmentAddress(std::size_t index) {
  const std::size_t host = 20 + index;
  return "192.168." + std::to_string(1 + host / 250) + "." + std::to_string(host % 250 + 1);
}

// The simulator runs with "run" and the given arguments; it is stopped before its namespace goes.
class SimulatorHost {
public:
  SimulatorHost(netns::Segment &segment, const std::string &name, const std::string &address,
                const std::vector<std::string> &arguments)
      : ns_(name) {
    if (!segment.Attach(ns_, "eth0", address + "/16"))
      throw std::runtime_error("cannot attach " + name);
    std::vector<std::string> argv = {"ip", "netns", "exec", ns_.Name(), CAMSIM_PATH, "run"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = testsupport::StartQuietly(argv);
  }
  ~SimulatorHost() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  SimulatorHost(const SimulatorHost &) = delete;
  SimulatorHost &operator=(const SimulatorHost &) = delete;

private:
  netns::Namespace ns_;
  pid_t pid_ = -1;
};

} // namespace benchhosts
