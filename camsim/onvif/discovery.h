// The ONVIF cameras' WS-Discovery presence: one socket on the discovery port for every ONVIF camera of
// the simulator, in the multicast group on every interface of the namespace. A camera says Hello when it
// starts and after every address change, Bye when it stops, and answers the Probes that match it (its
// types, an empty Types, its scopes) directly to their sender: after a random delay for a multicast
// Probe, at once for one sent to its own address.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/sender_budget.h"
#include "sdk/onvif/ws_discovery.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace camsim {

struct OnvifDiscoveryOptions {
  std::uint16_t port = sdk::onvif::kDiscoveryPort;
  // A multicast Probe's answers wait a random time up to this.
  std::chrono::milliseconds answerDelay = sdk::onvif::kAppMaxDelay;
  // Answered Probes of one sender address in a second (a client's search sends a few).
  int probesPerSource = 20;
  // Sender addresses counted in one second; a flood from more forged senders crowds out the rest.
  std::size_t sources = 256;
};

// What ONVIF camera says of itself: its endpoint reference, types, scopes (name, hardware, location, MAC)
// and the device service's addresses at its address, http and https as it has them on.
sdk::onvif::TargetService DescribeOnvifCamera(const Camera &camera, std::uint32_t metadataVersion);

class OnvifDiscovery {
public:
  OnvifDiscovery(CameraStore &store, OnvifDiscoveryOptions options = {});
  ~OnvifDiscovery();
  OnvifDiscovery(const OnvifDiscovery &) = delete;
  OnvifDiscovery &operator=(const OnvifDiscovery &) = delete;

  // Opens the discovery port and joins the group. False with a reason when that fails.
  bool Start(std::string &error);
  // Stops the thread and closes the port; cameras still announced say Bye first.
  void Stop();

  // Camera index starts or has a new address: it announces itself (after a random delay, so that many
  // cameras starting at once don't all speak at once) and answers Probes from now on.
  void Hello(std::size_t index);
  // Camera index stops: Bye at once, and no more answers.
  void Bye(std::size_t index);
  // The device service's ports where they differ from the settings (a port the system chose for a setting
  // of 0); 0 keeps the setting's. Call before Hello.
  void SetServicePorts(std::size_t index, std::uint16_t http, std::uint16_t https);

private:
  struct CameraPresence {
    bool announced = false;
    std::uint32_t metadataVersion = 0;
    std::uint32_t messageNumber = 0;
    std::uint16_t httpPort = 0; // 0: the setting's
    std::uint16_t httpsPort = 0;
  };
  struct Answer {
    std::size_t index;
    std::uint32_t address;
    std::uint16_t port;
    std::string relatesTo;
  };
  struct Seen {
    std::string messageId;
    std::uint32_t source;
    std::chrono::steady_clock::time_point at;
  };

  void Run();
  void JoinGroup();
  void OnDatagram(std::string_view datagram, std::uint32_t from, std::uint16_t fromPort, std::uint32_t to);
  void SendAnswer(const Answer &answer);
  void Announce(std::size_t index, bool hello);
  void SendFrom(const Camera &camera, const std::string &message, std::uint32_t address, std::uint16_t port,
                unsigned interfaceIndex);
  sdk::onvif::AppSequence NextSequence(std::size_t index);
  // What camera index says of itself now.
  sdk::onvif::TargetService Describe(std::size_t index, const Camera &camera);
  void Wake();

  CameraStore &store_;
  OnvifDiscoveryOptions options_;
  int fd_ = -1;
  int wakeFd_ = -1;
  std::uint32_t instanceId_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex mutex_; // guards presence_ and hellos_
  std::vector<CameraPresence> presence_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::size_t>> hellos_;

  // The thread's own state.
  std::mt19937 random_{std::random_device{}()};
  std::multimap<std::chrono::steady_clock::time_point, Answer> answers_;
  std::deque<Seen> seen_;
  SenderBudget budget_;
};

} // namespace camsim
