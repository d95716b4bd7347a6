// The login port of one simulated camera: the password-authenticated exchange, then sealed requests for the
// numbered records, one thread per session. It follows the camera's address when a change moves it.
#pragma once

#include "camsim/camera_records.h"
#include "camsim/camera_state.h"
#include "camsim/login_throttle.h"

#include "sdk/protocol/messages.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace camsim {

struct LoginServerOptions {
  std::chrono::milliseconds idleTimeout{60'000};
  std::chrono::milliseconds exchangeTimeout{5'000};
  // The Hello comes right after the connection; a peer that stays silent longer holds nothing.
  std::chrono::milliseconds firstMessageTimeout{1'000};
  std::size_t maxSessions = 4; // proven sessions; twice as many connections may be logging in
  std::size_t maxUnprovenPerPeer = 2;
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
  // Listens at the camera's current address before it returns, where the address is on an interface; called
  // after an address change, so that whatever tells of the change finds the port open there. The accept
  // loop takes the new socket over and closes the old one.
  void Follow();

private:
  struct Session;
  // What a proven login hands its session: the account and the keys of the exchange.
  struct ProvenLogin {
    std::size_t slot;
    sdk::protocol::Bytes sessionKey;
    sdk::protocol::Bytes transcript;
  };
  void AcceptLoop();
  // Takes a new connection in, or closes it when its peer holds too much already.
  void Admit(int fd, std::uint32_t peer);
  // Whether a connection still counts against the bounds of those that have not logged in; with the mutex.
  static bool Unproven(const Session &session);
  // The sessions that proved a password and still run; with the mutex held.
  std::size_t ProvenSessions() const;
  // Whether a logged-in session could start now.
  bool SessionSlotFree();
  // Gives a proven login one of the logged-in sessions' slots; false when all are taken. Either way its
  // address has proved the account slot's password.
  bool TakeSessionSlot(Session &session, std::size_t slot);
  // Notes that peer proved slot's password; with the mutex held.
  void RememberProven(std::uint32_t peer, std::size_t slot);
  // Whether peer has proved slot's password before.
  bool ProvedBefore(std::uint32_t peer, std::size_t slot);
  // One connection: the handshake, then the session when the password was proven.
  void Serve(Session &session);
  // The password-authenticated exchange; the proven login, or nullopt once the connection was refused
  // (busy, version, wrong password) or broke off.
  std::optional<ProvenLogin> Handshake(Session &session);
  // Sealed requests until a logout, the idle time, or a message that fails to open.
  void RunSession(int fd, std::uint32_t peer, const ProvenLogin &login);
  bool Send(int fd, sdk::protocol::FrameType type, const sdk::protocol::Bytes &body);
  // Sends the refusal and ends the camera's side of the connection.
  void Refuse(int fd, std::uint32_t code);
  // Sends one response to the session's peer.
  using Answer = std::function<void(const sdk::protocol::Response &)>;
  // Answers request once, through answer; peer: the session's peer address, which the camera never takes
  // as its own.
  void Handle(const sdk::protocol::Request &request, std::size_t slot, const PasswordMarker &marker,
              std::uint32_t peer, const Answer &answer);
  // A listening socket at the camera's address and login port, or -1 with a reason; with bindMutex_ held.
  int Bind(const Camera &camera, std::string &error);
  void ReapFinished();
  // Waits until then unless the server stops first; false when it stopped.
  bool PauseUntil(std::chrono::steady_clock::time_point when);

  CameraStore &store_;
  std::size_t index_;
  LoginThrottle &throttle_;
  LoginServerOptions options_;
  std::atomic<std::uint16_t> port_{0};
  int listenFd_ = -1; // the accept loop's; changed only under bindMutex_
  int wakeFd_ = -1;   // eventfd: tells the accept loop to stop or to take a new socket
  std::thread acceptThread_;

  // Binding, and the newest socket until the accept loop takes it over.
  std::mutex bindMutex_;
  std::optional<int> handover_; // a socket for the accept loop (-1: listen nowhere), not taken yet
  std::string boundAddress_;    // where the newest socket listens, empty while nowhere
  std::uint16_t reusePort_ = 0; // a system-chosen port, kept across moves
  bool reported_ = false;       // a failure to listen is reported once, then retried quietly
  bool closed_ = false;

  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::list<std::unique_ptr<Session>> sessions_;
  // The addresses that proved a password, with the account slots they proved, the most recent last.
  static constexpr std::size_t kMaxKnownPeers = 64;
  std::map<std::uint32_t, std::bitset<kAccountCount>> knownPeers_;
  std::list<std::uint32_t> knownOrder_;
};

} // namespace camsim
