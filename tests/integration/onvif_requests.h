// The requests that a library sends to simulated ONVIF cameras, collected into a folder and checked by
// xmllint against the ONVIF schemas (tests/onvif/validate_messages.js), as the judges check the
// simulator's answers. The test's ctest entry names node and the script (LAUNARA_NODE,
// LAUNARA_VALIDATE_MESSAGES); without them, or without the schemas, the check is unavailable.
#pragma once

#include "camsim/onvif/device_service.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

class CollectedRequests {
public:
  enum class Verdict { kValid, kInvalid, kUnavailable };

  explicit CollectedRequests(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
  }
  ~CollectedRequests() { Stop(); }
  CollectedRequests(const CollectedRequests &) = delete;
  CollectedRequests &operator=(const CollectedRequests &) = delete;

  // Whether the check can run at all; a test skips before it sends anything when it can't.
  static bool Available() {
    const char *node = std::getenv("LAUNARA_NODE");
    return node && *node && std::getenv("LAUNARA_VALIDATE_MESSAGES");
  }

  // Every request the device service takes from now on, until Stop.
  void From(camsim::DeviceService &device) {
    devices_.push_back(&device);
    device.CollectRequests([this](const std::string &body) {
      std::lock_guard lock(mutex_);
      char name[32];
      std::snprintf(name, sizeof name, "/request-%03d.xml", ++count_);
      std::ofstream(folder_ + name) << body;
    });
  }
  void Stop() {
    for (auto *device : devices_)
      device->CollectRequests(nullptr);
    devices_.clear();
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

  // Stops collecting and checks every request collected; command is what ran.
  Verdict Validate(std::string &command) {
    Stop();
    if (!Available())
      return Verdict::kUnavailable;
    command = std::string(std::getenv("LAUNARA_NODE")) + " " + std::getenv("LAUNARA_VALIDATE_MESSAGES") +
              " " + folder_;
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status))
      return Verdict::kInvalid;
    if (WEXITSTATUS(status) == 77)
      return Verdict::kUnavailable;
    return WEXITSTATUS(status) == 0 ? Verdict::kValid : Verdict::kInvalid;
  }

private:
  std::string folder_;
  std::vector<camsim::DeviceService *> devices_;
  std::mutex mutex_;
  int count_ = 0;
};

// A test's last step: every request collected passes the schemas. Skips the test where the check is
// unavailable.
inline void ExpectValidRequests(CollectedRequests &requests) {
  std::string command;
  switch (requests.Validate(command)) {
  case CollectedRequests::Verdict::kUnavailable:
    GTEST_SKIP() << "the schema check needs node, its script and the ONVIF schemas";
  case CollectedRequests::Verdict::kInvalid:
    ADD_FAILURE() << requests.Count() << " requests, checked by " << command;
    return;
  case CollectedRequests::Verdict::kValid:
    EXPECT_GT(requests.Count(), 0);
    return;
  }
}
