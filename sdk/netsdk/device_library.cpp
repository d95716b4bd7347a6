#include "sdk/netsdk/device_library.h"

#include "sdk/layout/config_records.h"
#include "sdk/protocol/error_codes.h"

#include <climits>

namespace sdk::netsdk {

namespace records = sdk::layout::records;

namespace {

namespace proto = sdk::protocol;

std::uint32_t CheckCommand(std::uint32_t command, records::Direction direction, const void *buffer,
                           std::uint32_t size) {
  auto info = records::FindCommand(command);
  if (!info || info->direction != direction)
    return proto::kUnknownCommand;
  if (size != info->size)
    return proto::kWrongSize;
  if (buffer == nullptr)
    return proto::kInvalidArgument;
  return proto::kNoError;
}

} // namespace

DeviceLibrary::DeviceLibrary(std::vector<std::unique_ptr<DeviceBackend>> backends)
    : backends_(std::move(backends)) {}

DeviceBackend &DeviceLibrary::Pick(const LoginTarget &target, const ClientOptions &options) {
  for (std::size_t i = 1; i < backends_.size(); ++i)
    if (backends_[i]->Claims(target, options))
      return *backends_[i];
  return *backends_.front();
}

std::int32_t DeviceLibrary::Login(const LoginTarget &target, const std::string &user,
                                  const std::string &password, const ClientOptions &options,
                                  std::uint32_t &code) {
  {
    std::lock_guard lock(mutex_);
    if (nextHandle_ == INT32_MAX) {
      code = proto::kHandlesExhausted;
      return -1;
    }
  }
  auto open = std::make_shared<OpenLogin>();
  code = Pick(target, options).Login(target, user, password, options, open->session);
  if (code != proto::kNoError)
    return -1;
  std::lock_guard lock(mutex_);
  if (nextHandle_ == INT32_MAX) {
    code = proto::kHandlesExhausted;
    return -1;
  }
  const std::int32_t handle = nextHandle_++;
  logins_.emplace(handle, std::move(open));
  return handle;
}

std::shared_ptr<DeviceLibrary::OpenLogin> DeviceLibrary::Find(std::int32_t handle) {
  std::lock_guard lock(mutex_);
  auto it = logins_.find(handle);
  return it == logins_.end() ? nullptr : it->second;
}

std::uint32_t DeviceLibrary::Logout(std::int32_t handle) {
  std::shared_ptr<OpenLogin> open;
  {
    std::lock_guard lock(mutex_);
    auto it = logins_.find(handle);
    if (it == logins_.end())
      return proto::kInvalidHandle;
    open = std::move(it->second);
    logins_.erase(it);
  }
  std::lock_guard lock(open->mutex);
  if (open->session)
    open->session->Logout();
  open->session.reset();
  return proto::kNoError;
}

template <typename Call>
std::uint32_t DeviceLibrary::OnRecord(std::int32_t handle, std::uint32_t command,
                                      records::Direction direction, const void *buffer, std::uint32_t size,
                                      Call call) {
  auto open = Find(handle);
  if (!open)
    return proto::kInvalidHandle;
  if (auto code = CheckCommand(command, direction, buffer, size); code != proto::kNoError)
    return code;
  std::lock_guard lock(open->mutex);
  if (!open->session)
    return proto::kInvalidHandle;
  return call(*open->session);
}

std::uint32_t DeviceLibrary::Get(std::int32_t handle, std::uint32_t command, void *buffer,
                                 std::uint32_t size) {
  return OnRecord(handle, command, records::Direction::kRead, buffer, size, [&](DeviceSession &session) {
    return session.Get(command, {static_cast<std::uint8_t *>(buffer), size});
  });
}

std::uint32_t DeviceLibrary::Set(std::int32_t handle, std::uint32_t command, const void *buffer,
                                 std::uint32_t size) {
  return OnRecord(handle, command, records::Direction::kWrite, buffer, size, [&](DeviceSession &session) {
    return session.Set(command, {static_cast<const std::uint8_t *>(buffer), size});
  });
}

template <typename Call> std::uint32_t DeviceLibrary::OnSession(std::int32_t handle, Call call) {
  auto open = Find(handle);
  if (!open)
    return proto::kInvalidHandle;
  std::lock_guard lock(open->mutex);
  if (!open->session)
    return proto::kInvalidHandle;
  return call(*open->session);
}

std::uint32_t DeviceLibrary::AllowPlainSecrets(std::int32_t handle, bool allow) {
  return OnSession(handle, [&](DeviceSession &session) { return session.AllowPlainSecrets(allow); });
}

std::uint32_t DeviceLibrary::GetPasswordRules(std::int32_t handle, PasswordRules &rules) {
  return OnSession(handle, [&](DeviceSession &session) { return session.GetPasswordRules(rules); });
}

void DeviceLibrary::CloseAll() {
  // A login that waits for a camera that went away ends now, not at its time-out.
  for (const auto &backend : backends_)
    backend->EndLogins();
  std::map<std::int32_t, std::shared_ptr<OpenLogin>> closing;
  {
    std::lock_guard lock(mutex_);
    closing.swap(logins_);
  }
  for (auto &[handle, open] : closing) {
    std::lock_guard lock(open->mutex);
    open->session.reset();
  }
}

} // namespace sdk::netsdk
