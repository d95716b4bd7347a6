// A process whose file path a test chooses, and which records the debugger output.
#pragma once

#include "platform/os/process.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

class FakeProcess : public Process {
public:
  // Installs itself; the destructor restores the previous process.
  explicit FakeProcess(std::optional<std::string> moduleFileName = "/opt/launara/launara");
  ~FakeProcess() override;

  std::optional<std::string> moduleFileName;
  std::vector<std::string> DebugLines() const;

  std::optional<std::string> ModuleFileName() override { return moduleFileName; }
  void DebugOutput(const std::string &text) override;

private:
  mutable std::mutex mutex_;
  std::vector<std::string> debugLines_;
};

} // namespace platform::testing
