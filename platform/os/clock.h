// Time: the millisecond tick counter and the blocking wait.
#pragma once

#include "platform/os/win_types.h"

// Milliseconds since an arbitrary start; wraps after 49.7 days, so compare ticks as unsigned differences.
DWORD GetTickCount();
// Blocks the calling thread for milliseconds, or less once a termination request has come; dispatches
// nothing meanwhile.
void Sleep(DWORD milliseconds);

namespace platform {

class Clock {
public:
  virtual ~Clock() = default;
  virtual DWORD TickCount() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};

// The clock in use: the system's, unless a double is installed.
Clock &CurrentClock();
// Installs clock (nullptr: the system's again).
void InstallClock(Clock *clock);

} // namespace platform
