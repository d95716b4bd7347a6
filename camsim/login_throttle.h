// The camera's answer to repeated failed logins: each failure in a row makes the next refusal wait longer,
// up to a cap that stays well below the library's time bound, so that a wrong password is still reported
// as a wrong password, never as a time-out. One throttle per camera, shared by every way of proving the
// admin password (login and discovery's address change).
#pragma once

#include <chrono>
#include <mutex>

namespace camsim {

struct ThrottlePolicy {
  std::chrono::milliseconds first{100}; // the delay after one failure
  std::chrono::milliseconds cap{1000};  // the longest delay
};

class LoginThrottle {
public:
  explicit LoginThrottle(ThrottlePolicy policy = {}) : policy_(policy) {}

  // Counts a failure and returns how long to wait before refusing.
  std::chrono::milliseconds RecordFailure();
  // A success clears the count.
  void RecordSuccess();

  // The delay after n failures in a row: first, doubled for each further failure, capped.
  static std::chrono::milliseconds DelayAfter(const ThrottlePolicy &policy, unsigned failures);

private:
  ThrottlePolicy policy_;
  std::mutex mutex_;
  unsigned failures_ = 0;
};

} // namespace camsim
