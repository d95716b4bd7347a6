// One ONVIF camera's device service at /onvif/device_service (and its minimal media service at
// /onvif/media_service), over HTTP and HTTPS on the camera's own address, served by libmicrohttpd. It
// checks who is asking (WS-Security UsernameToken or HTTP Digest), then hands the request to the
// operations. Changes that move the camera's address are made once their answer has gone out, on a worker
// thread of the service's own, which also moves the service to the camera's new address.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_address.h"
#include "camsim/login_throttle.h"
#include "camsim/onvif/token_rules.h"

#include <array>
#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace camsim {

class DeviceService {
public:
  DeviceService(CameraStore &store, std::size_t index, LoginThrottle &throttle);
  ~DeviceService();
  DeviceService(const DeviceService &) = delete;
  DeviceService &operator=(const DeviceService &) = delete;

  // Listens on the camera's address with the ports and services its settings name.
  bool Start(std::string &error);
  void Stop();
  // Listens again on the camera's address as it is now (after an address change, or a reboot): at once on
  // the service's worker (where its address changes are made), else soon after on that worker.
  void Rebind();

  // For tests of clients: every change is answered as made and none is made, as some cameras in the field
  // acknowledge what they never apply.
  void AcknowledgeWithoutApplying(bool on) { acknowledgeOnly_ = on; }
  // For tests of clients: an address change is answered RebootNeeded and waits for SystemReboot, which
  // makes it and listens again; with vanish, the camera answers nothing from the reboot's answer on and
  // keeps its old address, as one that never came back from its reboot.
  void ApplyOnReboot(bool on, bool vanish = false) {
    applyOnReboot_ = on;
    vanishOnReboot_ = vanish;
  }
  // For tests of clients: UsernameTokens are ignored and every caller must answer a Digest challenge.
  void RequireHttpDigest(bool on) { digestOnly_ = on; }
  // For tests of clients: every request body that parses as an envelope goes to sink, for a schema check.
  void CollectRequests(std::function<void(const std::string &)> sink);

  // The ports listened on (the chosen ones when the settings say 0); 0 when off.
  std::uint16_t HttpPort() const;
  std::uint16_t HttpsPort() const;

  // One request (body and source) through the whole path, for the daemons' handler.
  struct Request;
  int Handle(MHD_Connection *connection, Request &request, bool https);
  void Completed(Request &request);

private:
  bool Listen(std::string &error); // under lifecycleMutex_
  void CloseDaemons();             // under lifecycleMutex_
  void Post(std::function<void()> task);
  // The addresses that proved an account's password most recently, a bounded number of them: their
  // proofs take the account's second schedule, which guessing from elsewhere cannot fill.
  bool ProvedBefore(std::uint32_t peer, std::size_t slot);
  void RememberProven(std::uint32_t peer, std::size_t slot);
  void RunWorker();
  // SystemReboot's answer is out: what waited for it is made, and the service listens again.
  void Rebooted();

  CameraStore &store_;
  std::size_t index_;
  LoginThrottle &throttle_;
  TokenRules tokens_;
  std::mutex provenMutex_;
  std::map<std::uint32_t, std::bitset<kAccountCount>> provenPeers_;
  std::deque<std::uint32_t> provenOrder_;
  std::mutex poolMutex_;
  AddressPool pool_;
  std::array<unsigned char, 32> digestRandom_{};
  std::string opaque_;

  mutable std::mutex lifecycleMutex_;
  MHD_Daemon *http_ = nullptr;
  MHD_Daemon *https_ = nullptr;
  std::vector<void *> contexts_; // the daemons' handler contexts
  // Once chosen, kept across rebinds; read by the handlers without the lifecycle lock, which a rebind holds
  // while it waits for them.
  std::atomic<std::uint16_t> httpPort_{0};
  std::atomic<std::uint16_t> httpsPort_{0};
  bool started_ = false;
  std::atomic<bool> acknowledgeOnly_{false};
  std::atomic<bool> digestOnly_{false};
  std::atomic<bool> applyOnReboot_{false};
  std::atomic<bool> vanishOnReboot_{false};
  std::mutex rebootMutex_;
  std::function<void()> heldForReboot_; // the address change that waits for SystemReboot
  std::mutex sinkMutex_;
  std::function<void(const std::string &)> requestSink_;

  std::mutex workMutex_;
  std::condition_variable workReady_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  std::thread worker_;
  std::atomic<std::thread::id> workerId_{}; // Rebind tells its own thread by it
};

} // namespace camsim
