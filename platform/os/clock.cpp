/*
 * Serves the tick counter and the blocking wait through one replaceable clock, which the global
 * functions look up afresh on each call.
 */
#include "platform/os/clock.h"

#include "platform/os/replaceable.h"
#include "platform/os/termination.h"

#include <chrono>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
  // Steady time ignores changes to the system date; the cast keeps the low 32 bits, so 4294967297
  // ms reads as 1.
  DWORD TickCount() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  // A termination request cuts the wait short: the close must not wait for it.
  void Sleep(DWORD milliseconds) override { WaitUnlessTerminated(std::chrono::milliseconds(milliseconds)); }
};

} // namespace

Clock &CurrentClock() {
  return Replaceable<Clock, SystemClock>::Current();
}

void InstallClock(Clock *clock) {
  Replaceable<Clock, SystemClock>::Install(clock);
}

} // namespace platform

DWORD GetTickCount() {
  return platform::CurrentClock().TickCount();
}

// With a double installed, that double decides whether this blocks at all.
void Sleep(DWORD milliseconds) {
  platform::CurrentClock().Sleep(milliseconds);
}
