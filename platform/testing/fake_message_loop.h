// A message loop that runs nothing by itself: a test sees the timers that are armed and fires them, and runs
// the posted work when it chooses.
#pragma once

#include "platform/framework/message_loop.h"

#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace platform::testing {

class FakeMessageLoop : public MessageLoop {
public:
  // Installs itself; the destructor restores the previous loop.
  FakeMessageLoop();
  ~FakeMessageLoop() override;

  void Run() override;
  void Quit() override { quitRequested = true; }
  // Runs the posted work until done() (fails the wait when nothing is left to run).
  void RunNestedUntil(const std::function<bool()> &done) override;
  void Post(std::function<void()> task) override { posted_.push_back(std::move(task)); }
  void StartTimer(const void *owner, UINT_PTR id, UINT interval, std::function<void()> tick) override;
  bool StopTimer(const void *owner, UINT_PTR id) override;

  // True while timer id of owner is armed; its interval.
  bool IsArmed(const void *owner, UINT_PTR id) const;
  UINT Interval(const void *owner, UINT_PTR id) const;
  // One tick of the armed timer id of owner; false when it is not armed.
  bool FireTimer(const void *owner, UINT_PTR id);
  // Runs the posted work, including work posted meanwhile.
  void RunPosted();

  bool quitRequested = false;

private:
  struct Timer {
    UINT interval;
    std::function<void()> tick;
  };
  std::map<std::pair<const void *, UINT_PTR>, Timer> timers_;
  std::deque<std::function<void()>> posted_;
};

} // namespace platform::testing
