// One simulator process: the cameras' store, one login throttle per camera, and per camera its face: a
// login server for a native camera, an OnvifFace for an ONVIF one. Other services (the native discovery
// responder) start after Start() and stop before Stop(), using Store() to read and change cameras and
// Throttle() when they check a password.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_address.h"
#include "camsim/login_throttle.h"
#include "camsim/onvif/discovery.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace camsim {

struct SimulatorOptions {
  ThrottlePolicy throttle;
  std::chrono::milliseconds idleTimeout{60'000};        // a session with no request for this long is closed
  std::chrono::milliseconds exchangeTimeout{5'000};     // bound for receiving one whole message
  std::chrono::milliseconds firstMessageTimeout{1'000}; // bound for a new connection's Hello
  std::size_t maxSessionsPerCamera = 4;
  std::size_t maxUnprovenPerPeer = 2; // connections of one address that have not logged in yet
  // A camera whose stored login port is 0 listens on a free port chosen by the system (tests).
  // Moves each camera's interface address with its changes, before its face follows, where that is this
  // simulator's to do.
  bool moveInterfaceAddresses = InOwnNetworkNamespace();
  // The ONVIF cameras' WS-Discovery, started with the first ONVIF camera.
  OnvifDiscoveryOptions onvifDiscovery;
};

class LoginServer;
class OnvifFace;

class Simulator {
public:
  Simulator(CameraStore &store, SimulatorOptions options);
  ~Simulator();
  Simulator(const Simulator &) = delete;
  Simulator &operator=(const Simulator &) = delete;

  // Opens every native camera's login port and starts every ONVIF camera's face. False with a reason when
  // one cannot start; nothing then runs.
  bool Start(std::string &error);
  // Closes every port and session, stops every face, and waits for their threads.
  void Stop();

  CameraStore &Store() { return store_; }
  LoginThrottle &Throttle(std::size_t index) { return *throttles_.at(index); }
  // The login port camera index is listening on, 0 while it listens nowhere (and for an ONVIF camera).
  std::uint16_t ListeningPort(std::size_t index) const;
  // The face of ONVIF camera index once started; null for a native camera.
  OnvifFace *Onvif(std::size_t index) const;
  // The ONVIF cameras' WS-Discovery while it runs; null without ONVIF cameras.
  OnvifDiscovery *Discovery() const { return onvifDiscovery_.get(); }

private:
  CameraStore &store_;
  SimulatorOptions options_;
  std::vector<std::unique_ptr<LoginThrottle>> throttles_;
  // Shared by every ONVIF camera; outlives the faces, which say Bye through it.
  std::unique_ptr<OnvifDiscovery> onvifDiscovery_;
  std::vector<std::unique_ptr<LoginServer>> servers_; // per camera; null for an ONVIF camera
  std::vector<std::unique_ptr<OnvifFace>> faces_;     // per camera; null for a native camera
  struct Link {
    std::mutex mutex;
    Simulator *simulator = nullptr;
  };
  std::shared_ptr<Link> link_;
};

} // namespace camsim
