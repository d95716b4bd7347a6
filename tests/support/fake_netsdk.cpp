#include "tests/support/fake_netsdk.h"

#include "config/netsdk_binding.h"
#include "platform/testing/journal.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {
// The bound functions carry no context argument, so this is their only way to the object; it
// allows one fake at a time.
FakeNetSdk *current = nullptr;
NetSdkFunctions previous;
} // namespace

FakeNetSdk::FakeNetSdk() {
  previous = NetSdk();
  current = this;
  BindNetSdk({&Init, &Cleanup, &Login, &Logout, &GetConfig, &SetConfig, &GetLastError,
              &AllowUnencryptedSecrets, &GetPasswordRules});
}

void FakeNetSdk::WithoutExtras() {
  BindNetSdk({&Init, &Cleanup, &Login, &Logout, &GetConfig, &SetConfig, &GetLastError});
}

FakeNetSdk::~FakeNetSdk() {
  BindNetSdk(previous);
  current = nullptr;
}

void FakeNetSdk::Record(std::string call) {
  platform::testing::TheJournal().Add(call);
  calls_.push_back(std::move(call));
}

int FakeNetSdk::Init() {
  current->Record("NET_DVR_Init");
  return 1;
}

int FakeNetSdk::Cleanup() {
  current->Record("NET_DVR_Cleanup");
  return 1;
}

std::int32_t FakeNetSdk::Login(const char *address, std::uint16_t port, const char *user,
                               const char *password, void *info) {
  current->Record("NET_DVR_Login_V30");
  const auto *block = static_cast<const std::uint8_t *>(info);
  LoginCall call{address ? address : "", port, user ? user : "", password ? password : "",
                 block && std::all_of(block, block + 80, [](std::uint8_t b) { return b == 0; })};
  current->logins_.push_back(call);
  // Unscripted logins yield 0, 1, 2; a scripted -1 is kept in logins_ but opens no handle.
  const std::int32_t handle = current->onLogin ? current->onLogin(call) : current->nextHandle_++;
  if (handle >= 0)
    current->open_.insert(handle);
  return handle;
}

int FakeNetSdk::Logout(std::int32_t userId) {
  current->Record("NET_DVR_Logout_V30");
  current->logouts_.push_back(userId);
  // A second logout of the same handle returns 0 even with refuseClosedHandles off, because erase
  // then finds nothing; lastError changes only when Admits refuses.
  return current->Admits(userId) && current->open_.erase(userId) ? 1 : 0;
}

bool FakeNetSdk::Admits(std::int32_t userId) {
  if (!refuseClosedHandles || open_.count(userId))
    return true;
  lastError = closedHandleError;
  return false;
}

int FakeNetSdk::GetConfig(std::int32_t userId, std::uint32_t command, std::int32_t channel, void *buffer,
                          std::uint32_t size, std::uint32_t *returned) {
  current->Record("NET_DVR_GetDVRConfig " + std::to_string(command));
  auto *bytes = static_cast<std::uint8_t *>(buffer);
  // Copied before the answer overwrites it, so all size bytes must be readable on entry.
  current->readCalls_.push_back(
      {userId, command, channel, size, std::vector<std::uint8_t>(bytes, bytes + size)});
  if (!current->Admits(userId))
    return 0;
  auto answer = current->reads.find(command);
  if (answer == current->reads.end())
    return 0;
  // The shorter length wins: 40 scripted bytes for a size of 100 leave the caller's last 60
  // untouched.
  std::memcpy(buffer, answer->second.bytes.data(), std::min<std::size_t>(size, answer->second.bytes.size()));
  if (!answer->second.succeeds)
    return 0;
  if (returned)
    *returned = size;
  return 1;
}

int FakeNetSdk::SetConfig(std::int32_t userId, std::uint32_t command, std::int32_t channel,
                          const void *buffer, std::uint32_t size) {
  current->Record("NET_DVR_SetDVRConfig " + std::to_string(command));
  const auto *bytes = static_cast<const std::uint8_t *>(buffer);
  current->writeCalls_.push_back(
      {userId, command, channel, size, std::vector<std::uint8_t>(bytes, bytes + size)});
  if (!current->Admits(userId))
    return 0;
  // A closed handle has been refused by now, so onWrite sees admitted writes only.
  if (current->onWrite)
    return current->onWrite(current->writeCalls_.back()) ? 1 : 0;
  auto result = current->writeResults.find(command);
  return result == current->writeResults.end() || result->second ? 1 : 0;
}

int FakeNetSdk::AllowUnencryptedSecrets(std::int32_t userId, int allow) {
  current->Record("NET_DVR_AllowUnencryptedSecrets");
  current->consents_.emplace_back(userId, allow);
  return current->Admits(userId) ? 1 : 0;
}

int FakeNetSdk::GetPasswordRules(std::int32_t userId, NET_DVR_PASSWORD_RULES *rules) {
  current->Record("NET_DVR_GetPasswordRules");
  if (!current->Admits(userId))
    return 0;
  if (!current->passwordRules) {
    current->lastError = 4;
    return 0;
  }
  *rules = *current->passwordRules;
  return 1;
}

std::uint32_t FakeNetSdk::GetLastError() {
  current->Record("NET_DVR_GetLastError");
  return current->lastError;
}

} // namespace testsupport
