#include "platform/os/nested_loop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Only the user-interface thread opens loops, so no lock.
std::vector<NestedLoop *> openLoops; // innermost last
std::vector<std::function<void()>> whenNoneOpen;
bool ending = false;

} // namespace

NestedLoop::NestedLoop(std::function<void()> end) : end_(std::move(end)) {
  openLoops.push_back(this);
  if (ending)
    End();
}

NestedLoop::~NestedLoop() {
  std::erase(openLoops, this);
  if (!openLoops.empty())
    return;
  for (auto &action : std::exchange(whenNoneOpen, {}))
    action();
}

void NestedLoop::End() {
  if (ended_ || !end_)
    return;
  ended_ = true;
  end_();
}

bool NestedLoop::AnyOpen() {
  return !openLoops.empty();
}

void NestedLoop::WhenNoneOpen(std::function<void()> action) {
  if (openLoops.empty())
    action();
  else
    whenNoneOpen.push_back(std::move(action));
}

void NestedLoop::EndAll() {
  ending = true;
  // Ending one may close it, or open another (which ends as it opens): walk a copy.
  const auto loops = openLoops;
  for (auto it = loops.rbegin(); it != loops.rend(); ++it)
    if (std::find(openLoops.begin(), openLoops.end(), *it) != openLoops.end())
      (*it)->End();
}

void NestedLoop::StopEnding() {
  ending = false;
}

} // namespace platform
