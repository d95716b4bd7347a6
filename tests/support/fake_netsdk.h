// A scriptable, recording double of the device network library's seven functions; binds itself while it
// lives.
#pragma once

#include "sdk/include/hcnetsdk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct LoginCall {
  std::string address;
  std::uint16_t port;
  std::string user;
  std::string password;
  bool infoZeroed; // the 80-byte block arrived all zero
};

struct ConfigCall {
  std::int32_t userId;
  std::uint32_t command;
  std::int32_t channel;
  std::uint32_t size;
  std::vector<std::uint8_t> buffer; // what the program wrote (Set), or what the buffer held on entry (Get)
};

// A camera's answer to a read: the bytes it fills in, and whether the read succeeds. A failing read still
// fills in its bytes, as a read cut off midway may.
struct ConfigAnswer {
  bool succeeds = true;
  std::vector<std::uint8_t> bytes;
};

class FakeNetSdk {
public:
  // Binds the fake's functions as NetSdk(); the destructor restores what was bound before.
  FakeNetSdk();
  ~FakeNetSdk();
  FakeNetSdk(const FakeNetSdk &) = delete;
  FakeNetSdk &operator=(const FakeNetSdk &) = delete;

  // The handle a login returns (negative: refused); by default 0, 1, 2... in turn.
  std::function<std::int32_t(const LoginCall &call)> onLogin;
  // Answers to reads by command; a command without one fails.
  std::map<std::uint32_t, ConfigAnswer> reads;
  // Results of writes by command; a command without one succeeds.
  std::map<std::uint32_t, bool> writeResults;
  // When set, decides each write's result instead of writeResults (it may set lastError).
  std::function<bool(const ConfigCall &call)> onWrite;
  std::uint32_t lastError = 0;
  // Reads and writes on a handle that is not logged in fail with closedHandleError, as a camera's are.
  bool refuseClosedHandles = true;
  std::uint32_t closedHandleError = 3;
  // What NET_DVR_GetPasswordRules answers on an open handle; none: it fails with code 4.
  std::optional<NET_DVR_PASSWORD_RULES> passwordRules;
  // Binds the fixed set alone, as a library without the functions beyond it.
  void WithoutExtras();
  // The consents the program passed on, as (handle, allow).
  const std::vector<std::pair<std::int32_t, int>> &Consents() const { return consents_; }

  // What the program asked, in order ("NET_DVR_Init", "NET_DVR_Login_V30", ...).
  std::vector<std::string> Calls() const { return calls_; }
  const std::vector<LoginCall> &Logins() const { return logins_; }
  const std::vector<std::int32_t> &Logouts() const { return logouts_; }
  const std::vector<ConfigCall> &Reads() const { return readCalls_; }
  const std::vector<ConfigCall> &Writes() const { return writeCalls_; }
  // The handles logged in and not yet logged out.
  const std::set<std::int32_t> &OpenHandles() const { return open_; }

private:
  static int Init();
  static int Cleanup();
  static std::int32_t Login(const char *address, std::uint16_t port, const char *user, const char *password,
                            void *info);
  static int Logout(std::int32_t userId);
  static int GetConfig(std::int32_t userId, std::uint32_t command, std::int32_t channel, void *buffer,
                       std::uint32_t size, std::uint32_t *returned);
  static int SetConfig(std::int32_t userId, std::uint32_t command, std::int32_t channel, const void *buffer,
                       std::uint32_t size);
  static std::uint32_t GetLastError();
  static int AllowUnencryptedSecrets(std::int32_t userId, int allow);
  static int GetPasswordRules(std::int32_t userId, NET_DVR_PASSWORD_RULES *rules);
  void Record(std::string call);

  std::vector<std::string> calls_;
  std::vector<LoginCall> logins_;
  std::vector<std::int32_t> logouts_;
  std::vector<ConfigCall> readCalls_;
  std::vector<ConfigCall> writeCalls_;
  std::vector<std::pair<std::int32_t, int>> consents_;
  // False (with lastError set) when a call on userId must fail because it is not logged in.
  bool Admits(std::int32_t userId);

  std::set<std::int32_t> open_;
  std::int32_t nextHandle_ = 0;
};

} // namespace testsupport
