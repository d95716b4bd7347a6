/*
 * Installs itself as the running process for its lifetime and collects the debug output.
 */
#include "platform/testing/fake_process.h"

#include "platform/testing/journal.h"

namespace platform::testing {

FakeProcess::FakeProcess(std::optional<std::string> path) : moduleFileName(std::move(path)) {
  InstallProcess(this);
}

FakeProcess::~FakeProcess() {
  InstallProcess(nullptr);
}

std::vector<std::string> FakeProcess::DebugLines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can read it while another thread adds lines.
  return debugLines_;
}

void FakeProcess::DebugOutput(const std::string &text) {
  TheJournal().Add("OutputDebugStringA " + text);
  std::lock_guard lock(mutex_);
  debugLines_.push_back(text);
}

} // namespace platform::testing
