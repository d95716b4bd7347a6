// The camera's answer to password guessing: one schedule per account, shared by every connection and by
// every way of proving a password (login and discovery's address change). Each wrong password is refused
// at its own turn, a delay after the previous refusal of that schedule; the delay doubles with each
// failure in a row, up to a cap. Parallel attempts therefore queue rather than add up. A proof whose turn
// lies more than twice the cap ahead is not checked at all, so that the queue stays short and every
// refusal comes well within the library's time bound, as a wrong password and never as a time-out.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>

namespace camsim {

struct ThrottlePolicy {
  std::chrono::milliseconds first{100}; // the delay after one failure
  std::chrono::milliseconds cap{1000};  // the longest delay
};

class LoginThrottle {
public:
  using Clock = std::chrono::steady_clock;
  // One schedule per account slot, and as many again for user names the camera doesn't have (shared by
  // whichever names fall on each), so that a name's refusals look the same whether or not it exists; and
  // one more per account for the addresses that have proved its password before, so that guessing from
  // elsewhere never fills the turns of the user who holds it.
  static constexpr std::size_t kSchedulesPerKind = 32;
  static constexpr std::size_t kSchedules = 3 * kSchedulesPerKind;

  explicit LoginThrottle(ThrottlePolicy policy = {}) : policy_(policy) {}

  // Claims the turn to check one proof on schedule: the time at which its refusal may be sent, or nullopt
  // when that is too far ahead and the proof must go unchecked. A claim counts as a failure until
  // RecordSuccess says otherwise.
  std::optional<Clock::time_point> Claim(std::size_t schedule, Clock::time_point now);
  // A proven password clears its schedule's failures in a row. Given the turn its claim got, it also gives
  // that turn back when no later claim came, so that a client that proves its password with every request
  // (as ONVIF's do) is not pushed ever further ahead by its own successes.
  void RecordSuccess(std::size_t schedule, std::optional<Clock::time_point> claimed = std::nullopt);

  // The delay after n failures in a row: first, doubled for each further failure, capped.
  static std::chrono::milliseconds DelayAfter(const ThrottlePolicy &policy, unsigned failures);

private:
  struct Schedule {
    unsigned failures = 0;
    Clock::time_point lastTurn{};
    Clock::duration lastDelay{}; // what the last claim added to lastTurn
  };
  ThrottlePolicy policy_;
  std::mutex mutex_;
  std::array<Schedule, kSchedules> schedules_{};
};

// The throttle's schedule for a name: its account's own (slot; a second one of its own for an address that
// has proved that account's password before), or one of those shared by the names the camera doesn't have,
// chosen by a keyed hash so that nobody can aim many names at one schedule on purpose. Every face that
// checks a password takes its schedule from here.
std::size_t ScheduleOf(std::string_view user, std::optional<std::size_t> slot, bool provenBefore);

} // namespace camsim
