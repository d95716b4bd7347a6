// The cameras' discovery side: answers inquiries after a short random delay, announces every change and
// says goodbye at the end, and carries out address changes for whoever proves the admin password. One
// responder serves every camera of the simulator through one socket on the discovery port.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_address.h"
#include "camsim/login_throttle.h"
#include "camsim/sender_budget.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/discovery_wire.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace camsim {

class Simulator;

struct DiscoveryOptions {
  std::uint16_t port = sdk::sadp::DiscoveryPort();
  // Each answer waits a random time up to this, so that many cameras don't answer at once.
  std::chrono::milliseconds answerSpread{300};
  // An address change whose proof has not come by then is dropped.
  std::chrono::milliseconds exchangeLifetime{5'000};
  // The answer to a proven request is kept this long, for the library's repeats of a lost answer.
  std::chrono::milliseconds resultLifetime{30'000};
  std::string dhcpPool = std::string(AddressPool::kDefault);
  // Moves real interface addresses with the cameras, where that is this simulator's to do; off for the
  // cameras of a Simulator, which moves them itself (StartDiscovery).
  bool moveInterfaceAddresses = InOwnNetworkNamespace();
  // The login port to announce, for cameras that listen on a port the system chose.
  std::function<std::uint16_t(std::size_t index)> loginPortOf;
};

class DiscoveryResponder {
public:
  using ThrottleOf = std::function<LoginThrottle &(std::size_t index)>;

  DiscoveryResponder(CameraStore &store, ThrottleOf throttleOf, DiscoveryOptions options = {});
  ~DiscoveryResponder();
  DiscoveryResponder(const DiscoveryResponder &) = delete;
  DiscoveryResponder &operator=(const DiscoveryResponder &) = delete;

  // Opens the discovery port and announces every camera. False with a reason when that fails.
  bool Start(std::string &error);
  // Says goodbye for every camera and waits for the thread.
  void Stop();

private:
  struct Inbox;
  struct Timer {
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
  };
  struct PendingChange;
  struct FinishedChange {
    sdk::sadp::Bytes proof;
    sdk::sadp::Bytes result;
    std::chrono::steady_clock::time_point expires;
  };

  void Run();
  void Handle(sdk::sadp::ByteView datagram, const sdk::sadp::Peer &from);
  void OnInquiry(const sdk::sadp::Inquiry &inquiry, std::size_t inquirySize, const sdk::sadp::Peer &from);
  void OnChangeBegin(const sdk::sadp::ChangeBegin &begin, const sdk::sadp::Peer &from);
  void OnChangeProof(const sdk::sadp::ChangeProof &proof, const sdk::sadp::Peer &from);
  // requester: the address the change came from, which the camera never takes.
  std::int32_t ApplyChange(std::size_t index, const sdk::sadp::AddressSettings &settings,
                           std::uint32_t requester);
  void Follow(std::size_t index, const Camera &before, const Camera &after);
  // Sends from the camera's address: directly to a peer it can reach, else by broadcast.
  void SendTo(std::size_t index, sdk::sadp::ByteView datagram, const sdk::sadp::Peer &peer);
  void SendTo(const Camera &camera, sdk::sadp::ByteView datagram, const sdk::sadp::Peer &peer);
  void Announce(std::size_t index, sdk::sadp::MessageType type);
  sdk::sadp::CameraDescription Describe(std::size_t index, const Camera &camera) const;
  std::optional<std::size_t> FindByMac(const sdk::sadp::MacAddress &mac) const;
  void After(std::chrono::milliseconds delay, std::function<void()> run);
  void Expire(std::chrono::steady_clock::time_point now);

  CameraStore &store_;
  ThrottleOf throttleOf_;
  DiscoveryOptions options_;
  std::optional<AddressPool> pool_;
  int fd_ = -1;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::shared_ptr<Inbox> inbox_; // outlives the responder: the store keeps its observer for good

  // The thread's own state.
  std::mt19937 random_{std::random_device{}()};
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers_;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::size_t>> scheduledAnswers_;
  std::map<sdk::sadp::TransactionId, std::unique_ptr<PendingChange>> pending_;
  std::map<sdk::sadp::TransactionId, FinishedChange> finished_;
  std::uint32_t boot_ = std::random_device{}();
  SenderBudget inquiryBudget_;
};

// Starts the discovery side of a running simulator, with the settings of the environment
// (LAUNARA_SADP_PORT, LAUNARA_CAMSIM_DHCP_POOL). Null with a reason when it cannot start.
std::unique_ptr<DiscoveryResponder> StartDiscovery(Simulator &simulator, std::string &error);

} // namespace camsim
