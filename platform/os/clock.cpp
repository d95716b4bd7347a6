/*
 * Serves GetTickCount and Sleep from one replaceable clock, so an installed double controls both
 * together.
 */
#include "platform/os/clock.h"

#include "platform/os/replaceable.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
  DWORD TickCount() override {
    // The steady clock ignores changes to the system time. The cast below keeps the low 32 bits,
    // so 4294967295 is followed by 0.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(DWORD milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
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

void Sleep(DWORD milliseconds) {
  platform::CurrentClock().Sleep(milliseconds);
}
