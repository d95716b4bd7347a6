// The login port of one simulated camera: the password-authenticated exchange, then sealed requests for the
// numbered records, one thread per session. It follows the camera's address when a change moves it.
#pragma once

#include "camsim/camera_records.h"
#include "camsim/camera_state.h"
#include "camsim/login_throttle.h"

#include "sdk/protocol/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace camsim {

struct LoginServerOptions {
  std::chrono::milliseconds idleTimeout{60'000};
  std::chrono::milliseconds exchangeTimeout{5'000};
  std::size_t maxSessions = 4;
};

class LoginServer {
public:
  LoginServer(CameraStore &store, std::size_t index, LoginThrottle &throttle, LoginServerOptions options);
  ~LoginServer();
  LoginServer(const LoginServer &) = delete;
  LoginServer &operator=(const LoginServer &) = delete;

  // Listens on the camera's address and login port; false with a reason when that fails.
  bool Start(std::string &error);
  // Closes the port and every session, and waits for their threads.
  void Stop();
  // The port in use (the system's choice when the camera's login port is 0), 0 while listening nowhere.
  std::uint16_t Port() const { return port_.load(); }
  // Moves the listening socket to the camera's current address; called after an address change.
  void Follow();

private:
  struct Session;
  void AcceptLoop();
  void Serve(Session &session);
  sdk::protocol::Response Handle(const sdk::protocol::Request &request, std::size_t slot,
                                 const PasswordMarker &marker);
  bool Bind(const Camera &camera, std::string &error);
  void ReapFinished();
  // Waits for delay unless the server stops first; false when it stopped.
  bool Pause(std::chrono::milliseconds delay);

  CameraStore &store_;
  std::size_t index_;
  LoginThrottle &throttle_;
  LoginServerOptions options_;
  std::atomic<std::uint16_t> port_{0};
  std::uint16_t reusePort_ = 0; // a system-chosen port, kept across moves
  std::string boundAddress_;
  int listenFd_ = -1;
  int wakeFd_ = -1; // eventfd: tells the accept loop to stop or to follow the address
  std::atomic<bool> follow_{false};
  std::thread acceptThread_;

  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::list<std::unique_ptr<Session>> sessions_;
};

} // namespace camsim
