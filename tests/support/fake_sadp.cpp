/*
 * Replaces the discovery library through its function table and plays the camera side: a test
 * scripts results in public fields and pushes device events with Deliver. Start stores the
 * callback that Deliver later calls, on whichever thread the test uses. One mutex guards the
 * recorded calls and the start state, but it is never held while test or program code runs.
 */
#include "tests/support/fake_sadp.h"

#include "discovery/sadp_binding.h"
#include "platform/testing/journal.h"

#include <cstring>

namespace testsupport {

namespace {
FakeSadp *current = nullptr;
SadpFunctions previous;
} // namespace

FakeSadp::FakeSadp() {
  previous = Sadp();
  current = this;
  BindSadp({&Start, &Stop, &SendInquiry, &Modify, &GetLastError});
}

FakeSadp::~FakeSadp() {
  BindSadp(previous);
  current = nullptr;
}

void FakeSadp::Record(std::string call) {
  platform::testing::TheJournal().Add(call);
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

bool FakeSadp::Deliver(const void *record) {
  SadpDeviceCallback callback;
  void *user;
  {
    std::lock_guard lock(mutex_);
    if (!running_)
      return false;
    // Copied out so that the callback runs unlocked: it may call back into Stop or Modify, which
    // take the same non-recursive mutex.
    callback = callback_;
    user = user_;
  }
  callback(record, user);
  return true;
}

std::vector<std::string> FakeSadp::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<ModifyCall> FakeSadp::ModifyCalls() const {
  std::lock_guard lock(mutex_);
  return modifyCalls_;
}

int FakeSadp::StartOption() const {
  std::lock_guard lock(mutex_);
  return option_;
}

void *FakeSadp::StartUser() const {
  std::lock_guard lock(mutex_);
  return user_;
}

bool FakeSadp::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

int FakeSadp::Start(SadpDeviceCallback callback, int option, void *user) {
  current->Record("SADP_Start_V30");
  // Taken after Record, which locks the mutex itself; the other order would deadlock.
  std::lock_guard lock(current->mutex_);
  current->callback_ = callback;
  current->option_ = option;
  current->user_ = user;
  // A scripted 0 keeps the callback but leaves the fake stopped, so Deliver returns false.
  current->running_ = current->startResult != 0;
  return current->startResult;
}

int FakeSadp::Stop() {
  current->Record("SADP_Stop");
  std::lock_guard lock(current->mutex_);
  current->running_ = false;
  return 1;
}

int FakeSadp::SendInquiry() {
  current->Record("SADP_SendInquiry");
  // No lock is held here, so the hook may call Deliver directly.
  if (current->onInquiry)
    current->onInquiry();
  return 1;
}

int FakeSadp::Modify(const char *mac, const char *password, const void *record) {
  current->Record("SADP_ModifyDeviceNetParam");
  ModifyCall call{mac ? mac : "", password ? password : "", {}};
  // A null record stays all zero; otherwise the full 436 bytes are read, whatever the caller
  // filled in.
  if (record)
    std::memcpy(call.record.data(), record, call.record.size());
  std::lock_guard lock(current->mutex_);
  current->modifyCalls_.push_back(call);
  return current->modifyResult;
}

int FakeSadp::GetLastError() {
  current->Record("SADP_GetLastError");
  return current->lastError;
}

} // namespace testsupport
