// The discovery library behind the five C functions: one receive thread over the backends it is given, in
// their order (the first is the one a camera that several protocols answer is listed by, and the one that
// must open). The C layer makes the production backends; tests hand in their own.
#pragma once

#include "sdk/include/sadp.h"
#include "sdk/sadp/discovery_backend.h"
#include "sdk/sadp/preferred_cameras.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk::sadp {

class DiscoveryLibrary {
public:
  DiscoveryLibrary(SadpDeviceCallback callback, void *user);
  ~DiscoveryLibrary();
  DiscoveryLibrary(const DiscoveryLibrary &) = delete;
  DiscoveryLibrary &operator=(const DiscoveryLibrary &) = delete;

  // Opens the backends; one that cannot listen stays out, but the first must. False when it can't.
  bool Open(std::vector<std::unique_ptr<DiscoveryBackend>> backends);
  // The receive thread's loop, until RequestStop.
  void Run();
  void RequestStop();
  void RequestInquiry();
  // The first backend that has seen the MAC changes the camera; our own protocol (the first) one that
  // none has seen. A backend that reaches cameras by address is not asked while another listed camera
  // (another MAC) has the camera's address (kSadpAddressShared). Returns a SadpError.
  std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                             const AddressSettings &settings);

  std::thread thread;

private:
  // What one backend's events go through on their way to the callback.
  class Events final : public DiscoveryEvents {
  public:
    Events(DiscoveryLibrary &library, std::size_t backend) : library_(library), backend_(backend) {}
    void Report(const CameraDescription &camera, DeviceEventKind kind) override;
    bool Stopping() const override { return library_.stopping_; }

  private:
    DiscoveryLibrary &library_;
    std::size_t backend_;
  };

  void Report(const CameraDescription &camera, DeviceEventKind kind);
  // Whether a listed camera with another MAC has an address of a listed camera with mac.
  bool SharesAddress(const MacAddress &mac);

  SadpDeviceCallback callback_;
  void *user_;
  int wakeFd_ = -1;
  std::vector<std::unique_ptr<DiscoveryBackend>> backends_;
  std::vector<Events> events_; // one per backend, by the same index
  PreferredCameras preferred_;
  // The cameras the program was told of, by device key, with their addresses; the receive thread writes
  // it, an address change reads it.
  std::mutex listedMutex_;
  std::map<std::pair<std::string, MacAddress>, std::uint32_t> listed_;

  std::atomic<bool> stopping_{false};
  std::atomic<unsigned> inquiriesRequested_{0};
};

} // namespace sdk::sadp
