// The user-interface thread's message loop: the main loop, the nested loops of waits and message boxes,
// posted work and window timers.
#pragma once

#include "platform/os/win_types.h"

#include <functional>

namespace platform {

class MessageLoop {
public:
  virtual ~MessageLoop() = default;
  // Runs until Quit.
  virtual void Run() = 0;
  virtual void Quit() = 0;
  // Dispatches until done() is true: a nested loop, in which timers, page calls and input go on.
  virtual void RunNestedUntil(const std::function<bool()> &done) = 0;
  // Runs task from the loop soon, after the current dispatch returns.
  virtual void Post(std::function<void()> task) = 0;
  // Starts (or restarts) timer key to call tick every interval ms from the loop until StopTimer.
  virtual void StartTimer(const void *owner, UINT_PTR id, UINT interval, std::function<void()> tick) = 0;
  // False when no such timer runs.
  virtual bool StopTimer(const void *owner, UINT_PTR id) = 0;
};

MessageLoop &CurrentMessageLoop();
// Installs loop (nullptr: the GLib loop again).
void InstallMessageLoop(MessageLoop *loop);

} // namespace platform
