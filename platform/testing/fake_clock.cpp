/*
 * Keeps a simulated tick count that Sleep and Advance move, under a mutex so that several threads
 * may use it.
 */
#include "platform/testing/fake_clock.h"

#include "platform/testing/journal.h"

#include <string>

namespace platform::testing {

FakeClock::FakeClock(DWORD start) : now_(start) {
  InstallClock(this);
}

FakeClock::~FakeClock() {
  InstallClock(nullptr);
}

DWORD FakeClock::TickCount() {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::Sleep(DWORD milliseconds) {
  {
    std::lock_guard lock(mutex_);
    // Wraps at 32 bits: 0xFFFFFFF0 plus 32 gives 16.
    now_ += milliseconds;
    sleeps_.push_back(milliseconds);
  }
  TheJournal().Add("Sleep " + std::to_string(milliseconds));
  // Called with the mutex released, because the callback may itself call TickCount or Advance.
  if (onSleep)
    onSleep(milliseconds);
}

void FakeClock::Advance(DWORD milliseconds) {
  std::lock_guard lock(mutex_);
  now_ += milliseconds;
}

std::vector<DWORD> FakeClock::Sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

} // namespace platform::testing
