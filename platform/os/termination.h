// A termination request as it arrives, on whatever thread takes the signal. The user-interface thread
// hears of one through its loop; what blocks that thread without dispatching (the search's wait, a library
// call that waits for a camera) must hear of it here, or the close waits for its end.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Marks the request, ends the waits of WaitUnlessTerminated and runs the interrupt of every open
// InterruptibleCall, on the calling thread.
void NoteTermination();
// True once a request was noted, until ClearTermination.
bool TerminationNoted();
// Forgets the request (a new application object starts afresh).
void ClearTermination();
// Blocks the calling thread for duration, or until a termination request; false when one ended it.
bool WaitUnlessTerminated(std::chrono::milliseconds duration);

// Open around a blocking call that a termination request must end: interrupt ends it from the requesting
// thread (for a library, its stop), at most once. A call that would open after the request is not admitted,
// and should not start.
class InterruptibleCall {
public:
  explicit InterruptibleCall(std::function<void()> interrupt);
  ~InterruptibleCall();
  InterruptibleCall(const InterruptibleCall &) = delete;
  InterruptibleCall &operator=(const InterruptibleCall &) = delete;

  // False when a termination request came before the call.
  bool Admitted() const { return admitted_; }
  // True once the interrupt has run (or the call was not admitted).
  bool Interrupted() const;

private:
  friend void NoteTermination();
  std::function<void()> interrupt_;
  bool admitted_ = true;
  bool interrupted_ = false;
};

} // namespace platform
