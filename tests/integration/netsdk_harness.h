// What the device network library's tests share: simulated cameras in-process on loopback, a relay that
// records and tampers with the bytes between library and camera, and record builders.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/simulator.h"

#include "sdk/include/hcnetsdk.h"
#include "sdk/layout/config_records.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/protocol/bytes.h"
#include "sdk/protocol/framing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace netsdk_test {

using sdk::protocol::Bytes;
namespace records = sdk::layout::records;
// CameraFixture gives the camera this password and Login offers it by default, so a test that
// names no password gets in. After a password change the new one has to be passed explicitly.
inline const std::string kPassword = "initial-Pass-41";

// A fresh folder for one test's state file.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a named, writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "netsdk-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// One simulated camera on 127.0.0.1 at a free port, with fast failure delays.
struct CameraFixture {
  // Members are destroyed in reverse order: simulator, store, then folder. The simulator is built
  // on *store and the store is given a path inside the folder, so this order has to stay.
  TempDir dir;
  std::unique_ptr<camsim::CameraStore> store;
  std::unique_ptr<camsim::Simulator> simulator;
  std::uint16_t port = 0;

  explicit CameraFixture(camsim::SimulatorOptions options = FastOptions()) {
    // Port 0 asks for a free port; the real one is read back after Start. The five numbers behind
    // each network name come back in the same order in the wireless list record, where the records
    // test expects them.
    std::vector<camsim::Camera> cameras{camsim::MakeCamera(
        0, "127.0.0.1", 0, kPassword, {{"home", 0, 2, 6, 70, 54}, {"lab", 1, 4, 11, 35, 0}})};
    std::string error;
    EXPECT_TRUE(camsim::SaveCameras(dir.path / "state.json", cameras, error)) << error;
    store = std::make_unique<camsim::CameraStore>(dir.path / "state.json", cameras);
    simulator = std::make_unique<camsim::Simulator>(*store, options);
    EXPECT_TRUE(simulator->Start(error)) << error;
    port = simulator->ListeningPort(0);
  }
  // Stop runs before any member is destroyed, so the store and the folder still exist while the
  // simulator shuts down.
  ~CameraFixture() { simulator->Stop(); }

  // A test that needs other options starts from this result and changes a field, which keeps the
  // short delays.
  static camsim::SimulatorOptions FastOptions() {
    camsim::SimulatorOptions options;
    options.throttle = {std::chrono::milliseconds(10), std::chrono::milliseconds(40)};
    return options;
  }
  // Returns the stored state at the moment of the call. Tests hold one result as a snapshot and
  // compare it with a later one.
  camsim::Camera Camera() const { return store->Get(0); }
};

// Gives a handle of 0 or more on success and a negative number on failure, with the reason in
// NET_DVR_GetLastError. The info block is required by the call but dropped here.
inline std::int32_t Login(std::uint16_t port, const std::string &password = kPassword,
                          const std::string &user = "admin") {
  std::uint8_t info[80] = {};
  return NET_DVR_Login_V30("127.0.0.1", port, user.c_str(), password.c_str(), info);
}

// The expectation isn't fatal: after a failed read the test goes on and still receives a record of
// the full size.
inline Bytes Read(std::int32_t handle, std::uint32_t command, std::size_t size) {
  Bytes record(size, 0);
  std::uint32_t returned = 0;
  EXPECT_EQ(
      NET_DVR_GetDVRConfig(handle, command, -1, record.data(), static_cast<std::uint32_t>(size), &returned),
      1)
      << "error " << NET_DVR_GetLastError();
  return record;
}

// Reports a refusal instead of failing the test, so that callers can expect one and then look up
// its code.
inline bool Write(std::int32_t handle, std::uint32_t command, const Bytes &record) {
  return NET_DVR_SetDVRConfig(handle, command, -1, record.data(),
                              static_cast<std::uint32_t>(record.size())) == 1;
}

// The account record with the password of entry k replaced, as the program changes it.
inline Bytes WithPassword(const Bytes &read, std::size_t k, const std::string &password) {
  // Everything outside the one password field stays as it was read, because the camera refuses a
  // record whose account name has changed.
  Bytes record = read;
  const auto field = record.begin() + static_cast<std::ptrdiff_t>(records::accounts::EntryOffset(k) +
                                                                  records::accounts::kPassword);
  // The read left a marker in this field. Without clearing it first, the marker's tail would
  // follow a shorter password.
  std::fill_n(field, records::accounts::kPasswordSize, 0);
  // A password longer than the field is cut, and one that fills it has no zero byte behind it. An
  // empty one copies nothing and leaves the field all zero.
  std::copy_n(password.begin(), std::min(password.size(), records::accounts::kPasswordSize), field);
  return record;
}

// A wireless record as the program builds it for a WPA network.
inline Bytes WirelessRecord(const std::string &address, const std::string &ssid, const std::string &key,
                            std::uint32_t security = 4) {
  namespace wc = records::wificonfig;
  // Fields that aren't written below, such as the MAC and DHCP ones, stay zero, and the camera
  // accepts them so.
  Bytes r(records::kWirelessConfigSize, 0);
  record_bytes::WriteU32(r, wc::kSize, records::kWirelessConfigSize);
  record_bytes::WriteText(r, wc::kAddress, 16, address);
  record_bytes::WriteText(r, wc::kMask, 16, "255.0.0.0");
  record_bytes::WriteText(r, wc::kGateway, 16, "127.0.0.254");
  record_bytes::WriteText(r, wc::kDns1, 16, "127.0.0.53");
  record_bytes::WriteText(r, wc::kName, 32, ssid);
  record_bytes::WriteU32(r, wc::kSecurity, security);
  // The security value picks the key fields: 1 fills the WEP ones, any other value the pre-shared
  // key ones with an explicit length.
  if (security == 1) {
    record_bytes::WriteU32(r, wc::kWepFields + 8, 1);
    // The width grows with the key, 35 bytes for one of 34 characters, so the overlong key of the
    // refusal test isn't held to a fixed field size.
    record_bytes::WriteText(r, wc::kWepKey, key.size() + 1, key);
  } else {
    record_bytes::WriteU32(r, wc::kPskLength, static_cast<std::uint32_t>(key.size()));
    record_bytes::WriteText(r, wc::kPskKey, wc::kPskKeySize, key);
    record_bytes::WriteU8(r, wc::kPskFlag, 1);
  }
  return r;
}

// A TCP relay between the library and a camera on loopback. It records every byte in both directions,
// can hand each frame from the library to a filter (which returns the frames to pass on: none drops it,
// two replay), and can stop passing anything on, as a camera that stops answering.
class Relay {
public:
  using Filter = std::function<std::vector<Bytes>(const Bytes &frame)>;

  explicit Relay(std::uint16_t upstream, Filter filter = {})
      : upstream_(upstream), filter_(std::move(filter)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding to port 0 lets the kernel choose; getsockname below then reports the port that
    // Port() hands out.
    sockaddr_in a = Address(0);
    ::bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t size = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &size);
    port_ = ntohs(a.sin_port);
    // Started last, because Loop uses the listening socket at once.
    thread_ = std::thread([this] { Loop(); });
  }
  ~Relay() {
    // Loop and Pump look at this flag between polls of at most 20 ms, so the join doesn't depend
    // on either peer closing. The listening socket is closed only after the thread has ended.
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  std::uint16_t Port() const { return port_; }
  // There is no way back from a hold. Both connections stay open, so the library meets silence
  // rather than a closed connection.
  void Hold() { hold_ = true; }
  Bytes Captured() {
    // The relay thread may be appending at this moment, so the copy is made under the lock.
    std::lock_guard lock(mutex_);
    return captured_;
  }

private:
  static sockaddr_in Address(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }
  void Record(const std::uint8_t *data, std::size_t size) {
    std::lock_guard lock(mutex_);
    captured_.insert(captured_.end(), data, data + size);
  }
  // Relays connections one after the other until stopped.
  void Loop() {
    // A second connection waits in the backlog until Pump returns for the first. A test that logs
    // in twice through one relay has to log out in between.
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0)
        continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      const int camera = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a = Address(upstream_);
      if (::connect(camera, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        Pump(client, camera);
      ::close(client);
      ::close(camera);
    }
  }
  // Returns when either side closes or the relay stops. Loop then closes both sockets, which
  // passes the end of one connection on to the other side.
  void Pump(int client, int camera) {
    Bytes pending; // bytes from the library not yet cut into frames
    std::uint8_t buffer[65536];
    while (!stop_) {
      pollfd p[2] = {{client, POLLIN, 0}, {camera, POLLIN, 0}};
      if (::poll(p, 2, 20) <= 0 || hold_)
        continue;
      // A hang-up or error sets revents too; recv then yields 0 or less and ends the pump.
      if (p[0].revents) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
          return;
        // Recorded before the filter runs, so the capture holds what the library sent even where
        // the filter drops or changes it.
        Record(buffer, static_cast<std::size_t>(n));
        pending.insert(pending.end(), buffer, buffer + n);
        // One recv may bring part of a frame or several, so whole frames are cut off the front of
        // what has piled up.
        while (pending.size() >= sdk::protocol::kFrameHeaderSize) {
          // Byte 0 is the frame type and bytes 1 to 4 hold the payload length, highest byte first:
          // 0, 0, 1, 44 means 256 + 44 = 300 bytes after the header.
          const std::size_t size = sdk::protocol::kFrameHeaderSize +
                                   (std::size_t{pending[1]} << 24 | std::size_t{pending[2]} << 16 |
                                    std::size_t{pending[3]} << 8 | pending[4]);
          // The rest of this frame hasn't arrived; what is here waits in pending for the next
          // recv.
          if (pending.size() < size)
            break;
          Bytes frame(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
          pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
          for (const auto &out : filter_ ? filter_(frame) : std::vector<Bytes>{frame})
            ::send(camera, out.data(), out.size(), MSG_NOSIGNAL);
        }
      }
      // The camera's answers go through as they come, neither cut into frames nor shown to the
      // filter.
      if (p[1].revents) {
        const ssize_t n = ::recv(camera, buffer, sizeof buffer, 0);
        if (n <= 0)
          return;
        Record(buffer, static_cast<std::size_t>(n));
        ::send(client, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
      }
    }
  }

  std::uint16_t upstream_;
  Filter filter_;
  int listen_ = -1;
  std::uint16_t port_ = 0;
  // Both flags are set on the test's thread and read on the relay's, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<bool> hold_{false};
  std::mutex mutex_;
  Bytes captured_;
  std::thread thread_;
};

inline bool Contains(const Bytes &haystack, const std::string &needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Sets the library's time bound for the rest of one test.
struct TimeoutBound {
  // Replaces a value already set. The destructor removes the variable and doesn't bring an earlier
  // value back.
  explicit TimeoutBound(int ms) { ::setenv("LAUNARA_NETSDK_TIMEOUT_MS", std::to_string(ms).c_str(), 1); }
  ~TimeoutBound() { ::unsetenv("LAUNARA_NETSDK_TIMEOUT_MS"); }
};

} // namespace netsdk_test
