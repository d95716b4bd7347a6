#include "camsim/simulator.h"

#include "camsim/login_server.h"
#include "camsim/onvif/onvif_face.h"

#include <algorithm>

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
  const auto cameras = store_.GetAll();
  if (std::any_of(cameras.begin(), cameras.end(),
                  [](const Camera &c) { return c.protocol == Protocol::kOnvif; })) {
    onvifDiscovery_ = std::make_unique<OnvifDiscovery>(store_, options_.onvifDiscovery);
    if (!onvifDiscovery_->Start(error)) {
      onvifDiscovery_.reset();
      return false;
    }
  }
  for (std::size_t i = 0; i < store_.Count(); ++i) {
    const bool onvif = store_.Get(i).protocol == Protocol::kOnvif;
    auto server = onvif ? nullptr : std::make_unique<LoginServer>(store_, i, *throttles_[i], serverOptions);
    auto face = onvif ? std::make_unique<OnvifFace>(store_, i, *throttles_[i]) : nullptr;
    servers_.push_back(std::move(server));
    if (face)
      face->SetDiscovery(onvifDiscovery_.get());
    faces_.push_back(std::move(face));
    if (!(onvif ? faces_.back()->Start(error) : servers_.back()->Start(error))) {
      error = "camera " + std::to_string(i + 1) + ": " + error;
      Stop();
      return false;
    }
  }
  // Each face follows the camera's address, whichever face changed it: the interface address first, then
  // the face listens there. This observer comes before those of the services started after the simulator,
  // so that the discovery side announces a move only once the camera listens at its new address.
  // The store may outlive the simulator: the observer reaches it only while it exists.
  store_.AddObserver([link = link_](std::size_t index, const Camera &before, const Camera &after) {
    std::lock_guard lock(link->mutex);
    Simulator *simulator = link->simulator;
    if (!simulator || index >= simulator->servers_.size() || before.ipv4 == after.ipv4)
      return;
    if (simulator->options_.moveInterfaceAddresses)
      FollowInterfaceAddress(simulator->store_, index, before, after);
    if (auto &face = simulator->faces_[index])
      face->AddressChanged(before, after);
    else if (before.ipv4.address != after.ipv4.address)
      simulator->servers_[index]->Follow();
  });
  return true;
}

void Simulator::Stop() {
  for (auto &server : servers_)
    if (server)
      server->Stop();
  for (auto &face : faces_)
    if (face)
      face->Stop();
  if (onvifDiscovery_)
    onvifDiscovery_->Stop();
}

std::uint16_t Simulator::ListeningPort(std::size_t index) const {
  return index < servers_.size() && servers_[index] ? servers_[index]->Port() : 0;
}

OnvifFace *Simulator::Onvif(std::size_t index) const {
  return index < faces_.size() ? faces_[index].get() : nullptr;
}

} // namespace camsim
