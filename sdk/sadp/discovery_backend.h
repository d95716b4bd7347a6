// One discovery protocol inside libSadp.so. The library's receive thread drives every backend: it polls
// their sockets, starts their inquiries, calls them when their timer is due, and takes their device events;
// an address change goes to the backend that has seen the camera.
#pragma once

#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_wire.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk::sadp {

// When an inquiry's message goes out: at once, then again 250 ms and 700 ms later with the same content, so
// that a lost datagram costs no camera. Every backend's inquiries keep this schedule.
class InquiryRepeats {
public:
  using Clock = std::chrono::steady_clock;
  void Start(Clock::time_point now) {
    using namespace std::chrono_literals;
    due_ = {now, now + 250ms, now + 700ms};
  }
  std::optional<Clock::time_point> Next() const {
    return due_.empty() ? std::nullopt : std::optional(due_.front());
  }
  // How many sends are due by now; each is taken off.
  unsigned TakeDue(Clock::time_point now) {
    unsigned count = 0;
    while (!due_.empty() && due_.front() <= now) {
      due_.erase(due_.begin());
      ++count;
    }
    return count;
  }

private:
  std::vector<Clock::time_point> due_;
};

// The receive thread, as a backend sees it.
class DiscoveryEvents {
public:
  // A device event of the backend's, for the program's callback.
  virtual void Report(const CameraDescription &camera, DeviceEventKind kind) = 0;
  // True once the library stops: a backend ends its reading early.
  virtual bool Stopping() const = 0;

protected:
  ~DiscoveryEvents() = default;
};

class DiscoveryBackend {
public:
  using Clock = std::chrono::steady_clock;
  virtual ~DiscoveryBackend() = default;

  // Opens the sockets; false when the backend cannot listen at all.
  virtual bool Open() = 0;
  // The descriptors that the receive thread polls for input.
  virtual std::vector<int> Descriptors() const = 0;
  // Reads what is waiting on fd, one of Descriptors(), and reports what it tells. Receive thread only.
  virtual void Readable(int fd, DiscoveryEvents &events) = 0;
  // An inquiry starts: the backend reports the cameras it now counts as gone and asks every camera again.
  virtual void StartInquiry(Clock::time_point now, DiscoveryEvents &events) = 0;
  // When Due should next run; nullopt while nothing is planned.
  virtual std::optional<Clock::time_point> NextDue() const = 0;
  // What falls due by now: an inquiry's repeats, a held-back report.
  virtual void Due(Clock::time_point now, DiscoveryEvents &events) = 0;

  // Whether a camera with this MAC was seen. Any thread.
  virtual bool KnowsMac(const MacAddress &mac) const = 0;
  // Whether an address change reaches the camera by its address rather than by its MAC: then another
  // camera at the same address could take the request in its place.
  virtual bool ReachesByAddress() const { return false; }
  // Changes the settings of the camera with this MAC; blocks for the whole exchange, while the receive
  // thread goes on. Returns a SadpError.
  virtual std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                                     const AddressSettings &settings) = 0;
};

} // namespace sdk::sadp
