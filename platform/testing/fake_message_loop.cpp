/*
 * Holds timers and posted tasks until a test runs them, all on the calling thread. Timers are
 * keyed by owner and id, so two owners may use the same id. Time plays no part: the interval is
 * only stored, and a tick comes from FireTimer.
 */
#include "platform/testing/fake_message_loop.h"

#include "platform/os/nested_loop.h"
#include "platform/testing/journal.h"

#include <stdexcept>
#include <string>

namespace platform::testing {

FakeMessageLoop::FakeMessageLoop() {
  InstallMessageLoop(this);
}

FakeMessageLoop::~FakeMessageLoop() {
  InstallMessageLoop(nullptr);
}

void FakeMessageLoop::Run() {
  // A Quit made before Run is forgotten.
  quitRequested = false;
  while (!quitRequested && !posted_.empty())
    RunPosted();
}

void FakeMessageLoop::RunNestedUntil(const std::function<bool()> &done) {
  NestedLoop nested;
  // Tested before each task, so the wait stops as soon as the condition holds and leaves later
  // tasks queued.
  while (!done()) {
    if (posted_.empty())
      throw std::logic_error("nested wait with nothing left to run");
    auto task = std::move(posted_.front());
    // Taken off the queue before it runs, since the task may post more or wait in a nested loop
    // itself.
    posted_.pop_front();
    task();
  }
}

void FakeMessageLoop::StartTimer(const void *owner, UINT_PTR id, UINT interval, std::function<void()> tick) {
  TheJournal().Add("SetTimer " + std::to_string(id) + " " + std::to_string(interval));
  // Starting an armed timer again replaces its interval and tick.
  timers_[{owner, id}] = Timer{interval, std::move(tick)};
}

bool FakeMessageLoop::StopTimer(const void *owner, UINT_PTR id) {
  const bool stopped = timers_.erase({owner, id}) > 0;
  if (stopped)
    TheJournal().Add("KillTimer " + std::to_string(id));
  return stopped;
}

bool FakeMessageLoop::IsArmed(const void *owner, UINT_PTR id) const {
  return timers_.count({owner, id}) > 0;
}

UINT FakeMessageLoop::Interval(const void *owner, UINT_PTR id) const {
  auto found = timers_.find({owner, id});
  return found == timers_.end() ? 0 : found->second.interval;
}

bool FakeMessageLoop::FireTimer(const void *owner, UINT_PTR id) {
  auto found = timers_.find({owner, id});
  if (found == timers_.end())
    return false;
  // The tick may stop or re-arm its own timer.
  auto tick = found->second.tick;
  // The timer stays armed afterwards unless the tick stops it.
  tick();
  return true;
}

void FakeMessageLoop::RunPosted() {
  while (!posted_.empty()) {
    auto task = std::move(posted_.front());
    posted_.pop_front();
    task();
  }
}

} // namespace platform::testing
