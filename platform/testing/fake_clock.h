// A clock that moves only when told: Sleep advances it by the time slept and records the sleep.
#pragma once

#include "platform/os/clock.h"

#include <functional>
#include <mutex>
#include <vector>

namespace platform::testing {

class FakeClock : public Clock {
public:
  // Installs itself as the clock; the destructor restores the previous one.
  explicit FakeClock(DWORD start = 0);
  ~FakeClock() override;

  DWORD TickCount() override;
  void Sleep(DWORD milliseconds) override;
  void Advance(DWORD milliseconds);
  std::vector<DWORD> Sleeps() const;
  // Runs during each Sleep, after the clock moved (a test delivers events "meanwhile").
  std::function<void(DWORD milliseconds)> onSleep;

private:
  mutable std::mutex mutex_;
  DWORD now_;
  std::vector<DWORD> sleeps_;
};

} // namespace platform::testing
