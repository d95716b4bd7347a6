// What the discovery tests share: a port of their own, simulated cameras in-process, and a callback that
// collects the library's events for the test to wait on.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_responder.h"
#include "camsim/login_throttle.h"
#include "sdk/include/sadp.h"
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/discovery_wire.h"

#include "sdk/layout/record_bytes.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace sadp_test {

using namespace std::chrono_literals;
inline constexpr auto kEventTimeout = 5s;
inline const std::string kPassword = "correct horse 17";

// A discovery port (and the announce port above it) that no other test process on this host uses, set
// for the library and the responders of this process.
inline void UseOwnDiscoveryPort() {
  std::random_device seed;
  for (;;) {
    const auto port = static_cast<std::uint16_t>(20000 + seed() % 40000);
    const int a = sdk::sadp::OpenUdpSocket(port, false);
    const int b = sdk::sadp::OpenUdpSocket(static_cast<std::uint16_t>(port + 1), false);
    if (a >= 0)
      close(a);
    if (b >= 0)
      close(b);
    if (a >= 0 && b >= 0) {
      setenv("LAUNARA_SADP_PORT", std::to_string(port).c_str(), 1);
      return;
    }
  }
}

struct Event {
  std::int32_t kind;
  sdk::sadp::DeviceRecordBytes record;
  std::string Text(std::size_t offset, std::size_t width) const {
    return record_bytes::ReadText(record, offset, width);
  }
  std::string Identity() const { return Text(sdk::sadp::device_layout::kIdentity, 48); }
  std::string Mac() const { return Text(sdk::sadp::device_layout::kMac, 20); }
  std::string Address() const { return Text(sdk::sadp::device_layout::kAddress, 16); }
  std::string Label() const { return Text(sdk::sadp::device_layout::kLabel, 48); }
};

// Collects the library's events; the test waits for the ones it expects.
class EventLog {
public:
  static void Callback(const void *record, void *user) {
    auto *log = static_cast<EventLog *>(user);
    Event event{};
    std::memcpy(event.record.data(), record, event.record.size());
    event.kind = record_bytes::ReadI32(event.record, sdk::sadp::device_layout::kResultKind);
    {
      std::lock_guard lock(log->mutex_);
      log->events_.push_back(event);
    }
    log->changed_.notify_all();
  }

  // Waits until match holds for the events so far; false at the timeout.
  bool WaitFor(const std::function<bool(const std::vector<Event> &)> &match,
               std::chrono::milliseconds timeout = kEventTimeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return match(events_); });
  }
  // Waits for an event of kind about the camera with that MAC text, and returns it.
  std::optional<Event> WaitForKind(std::int32_t kind, const std::string &mac) {
    std::optional<Event> found;
    WaitFor([&](const std::vector<Event> &events) {
      for (const auto &event : events)
        if (event.kind == kind && event.Mac() == mac)
          found = event;
      return found.has_value();
    });
    return found;
  }
  std::vector<Event> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::size_t Count(std::int32_t kind, const std::string &mac) {
    std::lock_guard lock(mutex_);
    return std::count_if(events_.begin(), events_.end(),
                         [&](const Event &event) { return event.kind == kind && event.Mac() == mac; });
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// Simulated cameras with their discovery responder, in this process, on the addresses given.
class Cameras {
public:
  // firstNumber: the number of the first camera, so that cameras of several simulators differ.
  explicit Cameras(const std::vector<std::string> &addresses, camsim::DiscoveryOptions options = {},
                   std::vector<std::string> masks = {}, std::size_t firstNumber = 0) {
    static int counter = 0;
    directory_ = std::filesystem::temp_directory_path() /
                 ("sadp-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(directory_);
    std::vector<camsim::Camera> cameras;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      cameras.push_back(camsim::MakeCamera(firstNumber + i, addresses[i], 8000, kPassword, {}));
      if (i < masks.size())
        cameras.back().ipv4.mask = masks[i];
      throttles_.push_back(std::make_unique<camsim::LoginThrottle>(camsim::ThrottlePolicy{10ms, 40ms}));
    }
    store_ = std::make_unique<camsim::CameraStore>(directory_ / "cameras.json", cameras);
    std::string error;
    EXPECT_TRUE(camsim::SaveCameras(store_->Path(), cameras, error)) << error;
    if (options.answerSpread == camsim::DiscoveryOptions{}.answerSpread)
      options.answerSpread = 50ms;
    options.port = sdk::sadp::DiscoveryPort();
    responder_ = std::make_unique<camsim::DiscoveryResponder>(
        *store_, [this](std::size_t index) -> camsim::LoginThrottle & { return *throttles_.at(index); },
        options);
  }
  ~Cameras() {
    responder_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  void Start() {
    std::string error;
    ASSERT_TRUE(responder_->Start(error)) << error;
  }
  void Stop() { responder_->Stop(); }
  camsim::CameraStore &Store() { return *store_; }
  // The camera's login throttle, which its logins would share.
  camsim::LoginThrottle &Throttle(std::size_t index) { return *throttles_.at(index); }
  std::string Mac(std::size_t index) { return camsim::FormatMac(store_->Get(index).mac); }

private:
  std::filesystem::path directory_;
  std::vector<std::unique_ptr<camsim::LoginThrottle>> throttles_;
  std::unique_ptr<camsim::CameraStore> store_;
  std::unique_ptr<camsim::DiscoveryResponder> responder_;
};

// The AddressChangeRecord as the program builds it.
inline std::array<std::uint8_t, 436> ChangeRecord(const std::string &address, const std::string &mask,
                                                  const std::string &gateway, bool dhcp = false) {
  std::array<std::uint8_t, 436> record{};
  record_bytes::WriteText(record, 0, 16, address);
  record_bytes::WriteText(record, 16, 16, dhcp ? "255.255.255.0" : mask);
  record_bytes::WriteText(record, 32, 16, gateway);
  record_bytes::WriteU16(record, 304, 8000);
  record_bytes::WriteU8(record, 307, dhcp ? 1 : 0);
  record_bytes::WriteU16(record, 308, 80);
  return record;
}

// Starts the library on an EventLog and stops it at the end of the scope.
class Library {
public:
  Library() { EXPECT_NE(SADP_Start_V30(&EventLog::Callback, 1, &log_), 0); }
  ~Library() { SADP_Stop(); }
  EventLog &Log() { return log_; }

private:
  EventLog log_;
};

} // namespace sadp_test
