// The simulated cameras of the batch benchmarks: each a launara-camsim process in a network namespace of its
// own on one bridge, half of them on one factory address, as a site's new cameras come out of the box.
#pragma once

#include "tests/integration/fault_wizard.h"

#include "tests/support/child_process.h"
#include "tests/support/netns/netns.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace batchbench {

using namespace faultwizard;

inline const std::string kFactoryAddress = "192.168.1.64";

// The first half share the factory address; the others have addresses apart from every new one.
inline std::string OldAddress(std::size_t index, std::size_t count) {
  return index < count / 2 ? kFactoryAddress : "192.168.1." + std::to_string(160 + index - count / 2);
}

// The address each camera gets: 192.168.1.101 upward, for up to 59 cameras.
inline std::string NewAddress(std::size_t index) {
  return "192.168.1." + std::to_string(101 + index);
}

// One simulated camera: its namespace, its state file and its simulator process.
class CameraHost {
public:
  CameraHost(netns::Segment &segment, std::size_t index, const std::string &address,
             const std::filesystem::path &dir)
      : ns_("batch" + std::to_string(index)), state_(dir / ("camera-" + std::to_string(index) + ".json")) {
    if (!segment.Attach(ns_, "eth0", address + "/24"))
      throw std::runtime_error("cannot attach camera " + std::to_string(index));
    camsim::Camera camera = camsim::MakeCamera(index, address, kLoginPort, kPassword,
                                               {{kSsid, 0, 4, 6, 70, 54}, {"office", 0, 2, 1, 20, 54}});
    camera.ipv4.mask = "255.255.255.0";
    mac_ = camsim::FormatMac(camera.mac);
    std::string error;
    if (!camsim::SaveCameras(state_, {camera}, error))
      throw std::runtime_error(error);
    std::vector<std::string> args = {"ip",  "netns",   "exec", ns_.Name(),     CAMSIM_PATH,
                                     "run", "--state", state_, "--fail-delay", "0"};
    pid_ = testsupport::StartQuietly(args);
  }
  ~CameraHost() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string &Mac() const { return mac_; }
  const netns::Namespace &Host() const { return ns_; }
  camsim::Camera Stored() const {
    std::string error;
    auto cameras = camsim::LoadCameras(state_, error);
    return cameras && !cameras->empty() ? cameras->front() : camsim::Camera{};
  }

private:
  netns::Namespace ns_;
  std::filesystem::path state_;
  std::string mac_;
  pid_t pid_ = -1;
};

} // namespace batchbench
