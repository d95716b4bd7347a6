/*
 * Runs one login server per camera of the store and keeps each on its camera's address. The
 * constructor makes the throttles, Start opens the servers in the same index order, and an
 * observer then passes address changes to the server at that index. Observer and destructor share
 * a locked link, which tells the observer whether the simulator still exists.
 */
#include "camsim/simulator.h"

#include "camsim/login_server.h"

namespace camsim {

Simulator::Simulator(CameraStore &store, SimulatorOptions options)
    : store_(store), options_(options), link_(std::make_shared<Link>()) {
  link_->simulator = this;
  for (std::size_t i = 0; i < store_.Count(); ++i)
    throttles_.push_back(std::make_unique<LoginThrottle>(options_.throttle));
}

Simulator::~Simulator() {
  {
    // The lock waits for an observer call in progress; later calls see null and leave servers_
    // alone while it is torn down.
    std::lock_guard lock(link_->mutex);
    link_->simulator = nullptr;
  }
  Stop();
}

bool Simulator::Start(std::string &error) {
  const LoginServerOptions serverOptions{options_.idleTimeout, options_.exchangeTimeout,
                                         options_.firstMessageTimeout, options_.maxSessionsPerCamera,
                                         options_.maxUnprovenPerPeer};
  for (std::size_t i = 0; i < store_.Count(); ++i) {
    auto server = std::make_unique<LoginServer>(store_, i, *throttles_[i], serverOptions);
    if (!server->Start(error)) {
      // The text counts cameras from 1: index 0 is reported as "camera 1: ...".
      error = "camera " + std::to_string(i + 1) + ": " + error;
      Stop();
      return false;
    }
    servers_.push_back(std::move(server));
  }
  // The login port follows the camera's address, whichever service changed it.
  // The store may outlive the simulator: the observer reaches it only while it exists.
  store_.AddObserver([link = link_](std::size_t index, const Camera &before, const Camera &after) {
    std::lock_guard lock(link->mutex);
    if (link->simulator && before.ipv4.address != after.ipv4.address &&
        index < link->simulator->servers_.size())
      link->simulator->servers_[index]->Follow();
  });
  return true;
}

void Simulator::Stop() {
  for (auto &server : servers_)
    server->Stop();
}

std::uint16_t Simulator::ListeningPort(std::size_t index) const {
  return index < servers_.size() ? servers_[index]->Port() : 0;
}

} // namespace camsim
