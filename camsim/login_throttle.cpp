#include "camsim/login_throttle.h"

#include <algorithm>

namespace camsim {

std::chrono::milliseconds LoginThrottle::DelayAfter(const ThrottlePolicy &policy, unsigned failures) {
  if (failures == 0)
    return std::chrono::milliseconds(0);
  auto delay = policy.first;
  for (unsigned i = 1; i < failures && delay < policy.cap; ++i)
    delay *= 2;
  return std::min(delay, policy.cap);
}

std::chrono::milliseconds LoginThrottle::RecordFailure() {
  std::lock_guard lock(mutex_);
  if (failures_ < 64)
    ++failures_;
  return DelayAfter(policy_, failures_);
}

void LoginThrottle::RecordSuccess() {
  std::lock_guard lock(mutex_);
  failures_ = 0;
}

} // namespace camsim
