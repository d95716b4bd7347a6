/*
 * Paces password checks by handing out turns on numbered schedules. ScheduleOf picks the index,
 * Claim reserves a turn before the proof is checked, and RecordSuccess resets the failure count
 * afterwards. One mutex guards the schedules; nothing here sleeps, so the caller waits for its
 * turn.
 */
#include "camsim/login_throttle.h"

#include "sdk/protocol/session_crypto.h"

#include <openssl/rand.h>

#include <algorithm>
#include <new>

namespace camsim {

std::size_t ScheduleOf(std::string_view user, std::optional<std::size_t> slot, bool provenBefore) {
  constexpr std::size_t kKind = LoginThrottle::kSchedulesPerKind;
  static_assert(LoginThrottle::kSchedules == 3 * kKind);
  // Slot 3 gives 3, or 67 once proven; names without a slot land in 32 to 63.
  if (slot)
    return provenBefore ? 2 * kKind + *slot : *slot;
  static const sdk::protocol::Bytes key = [] {
    sdk::protocol::Bytes bytes(32);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
      throw std::bad_alloc();
    return bytes;
  }();
  const auto hash =
      sdk::protocol::Sha256({key, sdk::protocol::AsBytes("throttle"), sdk::protocol::AsBytes(user)});
  return kKind + hash[0] % kKind;
}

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
  // A rejected claim writes nothing, so it doesn't lengthen the queue. With the default policy,
  // simultaneous claims get turns 100, 300, 700 and 1500 ms ahead; a fifth, at 2500, is rejected.
  if (turn - now > 2 * policy_.cap)
    return std::nullopt;
  entry.failures = failures;
  entry.lastTurn = turn;
  entry.lastDelay = DelayAfter(policy_, failures);
  return turn;
}

void LoginThrottle::RecordSuccess(std::size_t schedule, std::optional<Clock::time_point> claimed) {
  std::lock_guard lock(mutex_);
  Schedule &entry = schedules_.at(schedule);
  entry.failures = 0;
  // A later claim would have moved lastTurn, and its turn must stand.
  if (claimed && entry.lastTurn == *claimed)
    entry.lastTurn -= entry.lastDelay;
}

} // namespace camsim
