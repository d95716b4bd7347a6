#include "platform/os/termination.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The signal's thread and the user-interface thread both come here.
std::mutex mutex;
std::condition_variable noted;
bool requested = false;
std::vector<InterruptibleCall *> openCalls;

} // namespace

void NoteTermination() {
  std::vector<std::function<void()>> interrupts;
  {
    std::lock_guard lock(mutex);
    requested = true;
    for (auto *call : openCalls)
      if (!call->interrupted_) {
        call->interrupted_ = true;
        interrupts.push_back(call->interrupt_);
      }
  }
  noted.notify_all();
  // Outside the lock: an interrupt ends a call, whose end takes the lock to close it.
  for (auto &interrupt : interrupts)
    if (interrupt)
      interrupt();
}

bool TerminationNoted() {
  std::lock_guard lock(mutex);
  return requested;
}

void ClearTermination() {
  std::lock_guard lock(mutex);
  requested = false;
}

bool WaitUnlessTerminated(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex);
  return !noted.wait_for(lock, duration, [] { return requested; });
}

InterruptibleCall::InterruptibleCall(std::function<void()> interrupt) : interrupt_(std::move(interrupt)) {
  std::lock_guard lock(mutex);
  if (requested) {
    admitted_ = false;
    interrupted_ = true;
    return;
  }
  openCalls.push_back(this);
}

InterruptibleCall::~InterruptibleCall() {
  std::lock_guard lock(mutex);
  std::erase(openCalls, this);
}

bool InterruptibleCall::Interrupted() const {
  std::lock_guard lock(mutex);
  return interrupted_;
}

} // namespace platform
