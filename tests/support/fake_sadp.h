// A scriptable, recording double of the discovery library's five functions; binds itself while it lives.
#pragma once

#include "sdk/include/sadp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct ModifyCall {
  std::string mac;
  std::string password;
  std::array<std::uint8_t, 436> record;
};

class FakeSadp {
public:
  // Binds the fake's functions as Sadp(); the destructor restores what was bound before.
  FakeSadp();
  ~FakeSadp();
  FakeSadp(const FakeSadp &) = delete;
  FakeSadp &operator=(const FakeSadp &) = delete;

  // Scripted answers.
  int startResult = 1;
  int modifyResult = 1;
  int lastError = 0;
  // Runs at each SADP_SendInquiry (a test delivers the answers from here or from a thread).
  std::function<void()> onInquiry;

  // Delivers one device event to the callback that SADP_Start_V30 was given; false before start or after
  // stop. Safe from any thread.
  bool Deliver(const void *record);

  // What the program asked.
  std::vector<std::string> Calls() const;
  std::vector<ModifyCall> ModifyCalls() const;
  int StartOption() const;
  void *StartUser() const;
  bool Running() const;

private:
  static int Start(SadpDeviceCallback callback, int option, void *user);
  static int Stop();
  static int SendInquiry();
  static int Modify(const char *mac, const char *password, const void *record);
  static int GetLastError();
  void Record(std::string call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<ModifyCall> modifyCalls_;
  SadpDeviceCallback callback_ = nullptr;
  void *user_ = nullptr;
  int option_ = 0;
  bool running_ = false;
};

} // namespace testsupport
