/*
 * Turns password guesses into a queue of refusal times: a claim reserves the next turn under the
 * mutex, and a success resets only the failure count, so turns already reserved still hold back
 * later claims.
 */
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

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::Claim(std::size_t schedule,
                                                                     Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Schedule &entry = schedules_.at(schedule);
  const unsigned failures = std::min(entry.failures + 1, 64u);
  const auto turn = std::max(now, entry.lastTurn) + DelayAfter(policy_, failures);
  // Returning before the entry is written keeps an unchecked proof out of both the count and the
  // queue.
  if (turn - now > 2 * policy_.cap)
    return std::nullopt;
  entry.failures = failures;
  entry.lastTurn = turn;
  return turn;
}

void LoginThrottle::RecordSuccess(std::size_t schedule) {
  std::lock_guard lock(mutex_);
  schedules_.at(schedule).failures = 0;
}

} // namespace camsim
