// The nested loops of the user-interface thread: message boxes, choosers and dialogs, and the waits for
// the page. A close waits until the outermost has returned; a termination request ends those that can end.
#pragma once

#include <functional>

namespace platform {

// Open while it lives; a loop registers one for as long as it dispatches.
class NestedLoop {
public:
  // end makes the loop return soon: a box as if its OK button were pressed, a chooser as if cancelled.
  // Without one the loop ends by itself (a wait for the page). Called at once while loops are ending.
  explicit NestedLoop(std::function<void()> end = {});
  ~NestedLoop();
  NestedLoop(const NestedLoop &) = delete;
  NestedLoop &operator=(const NestedLoop &) = delete;

  // True once end was called.
  bool Ended() const { return ended_; }

  // True while any nested loop runs.
  static bool AnyOpen();
  // Runs action when no nested loop runs: now, or as the outermost one returns.
  static void WhenNoneOpen(std::function<void()> action);
  // Ends every open loop that can end, innermost first, and from now on every one that opens, until
  // StopEnding.
  static void EndAll();
  static void StopEnding();

private:
  void End();

  std::function<void()> end_;
  bool ended_ = false;
};

} // namespace platform
