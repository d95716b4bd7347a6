// The seven C functions of the device network library. Handles count up from 0 and are never issued twice
// in the library's lifetime; the error code is kept per thread. No exception leaves these functions.
#include "sdk/include/hcnetsdk.h"

#include "sdk/netsdk/client_session.h"

#include "sdk/layout/config_records.h"
#include "sdk/protocol/error_codes.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

namespace proto = sdk::protocol;
namespace records = sdk::layout::records;
using sdk::netsdk::ClientOptions;
using sdk::netsdk::ClientSession;

thread_local std::uint32_t lastError = proto::kNoError;

// A session with its own lock, so that a call on one handle never waits for a call on another.
struct OpenSession {
  std::mutex mutex;
  std::unique_ptr<ClientSession> session;
};

std::mutex registryMutex;
std::map<std::int32_t, std::shared_ptr<OpenSession>> sessions;
std::int32_t nextHandle = 0;

// LAUNARA_NETSDK_TIMEOUT_MS sets both bounds (1 to 60000 ms), so that tests and slow links can choose.
ClientOptions Options() {
  ClientOptions options;
  if (const char *text = std::getenv("LAUNARA_NETSDK_TIMEOUT_MS")) {
    long value = 0;
    const char *end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec == std::errc() && ptr == end && value >= 1 && value <= 60'000)
      options.connectTimeout = options.exchangeTimeout = std::chrono::milliseconds(value);
  }
  return options;
}

int Result(std::uint32_t code) {
  lastError = code;
  return code == proto::kNoError ? 1 : 0;
}

std::shared_ptr<OpenSession> Find(std::int32_t handle) {
  std::lock_guard lock(registryMutex);
  auto it = sessions.find(handle);
  return it == sessions.end() ? nullptr : it->second;
}

// Checks a record call against the command table before anything is sent.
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

template <typename F> int Guarded(F body) {
  try {
    return body();
  } catch (...) {
    return Result(proto::kOutOfResources);
  }
}

} // namespace

extern "C" {

int NET_DVR_Init(void) {
  return Result(proto::kNoError);
}

int NET_DVR_Cleanup(void) {
  return Guarded([] {
    // A login that waits for a camera that went away ends now, not at its time-out.
    ClientSession::EndOpening();
    std::map<std::int32_t, std::shared_ptr<OpenSession>> closing;
    {
      std::lock_guard lock(registryMutex);
      closing.swap(sessions);
    }
    // Closing the connection ends the camera's session too; no goodbye is waited for.
    for (auto &[handle, open] : closing) {
      std::lock_guard lock(open->mutex);
      open->session.reset();
    }
    return Result(proto::kNoError);
  });
}

int32_t NET_DVR_Login_V30(const char *address, uint16_t port, const char *user, const char *password,
                          void *info) {
  try {
    if (address == nullptr || *address == '\0' || port == 0 || user == nullptr || password == nullptr) {
      lastError = proto::kInvalidArgument;
      return -1;
    }
    {
      std::lock_guard lock(registryMutex);
      if (nextHandle == INT32_MAX) {
        lastError = proto::kHandlesExhausted;
        return -1;
      }
    }
    std::unique_ptr<ClientSession> session;
    const auto code = ClientSession::Open(address, port, user, password, Options(), session);
    if (code != proto::kNoError) {
      lastError = code;
      return -1;
    }
    if (info != nullptr)
      std::memset(info, 0, 80); // the login block: nothing of ours to report in it
    auto open = std::make_shared<OpenSession>();
    open->session = std::move(session);
    std::lock_guard lock(registryMutex);
    if (nextHandle == INT32_MAX) {
      lastError = proto::kHandlesExhausted;
      return -1;
    }
    const std::int32_t handle = nextHandle++;
    sessions.emplace(handle, std::move(open));
    lastError = proto::kNoError;
    return handle;
  } catch (...) {
    lastError = proto::kOutOfResources;
    return -1;
  }
}

int NET_DVR_Logout_V30(int32_t user_id) {
  return Guarded([user_id] {
    std::shared_ptr<OpenSession> open;
    {
      std::lock_guard lock(registryMutex);
      auto it = sessions.find(user_id);
      if (it == sessions.end())
        return Result(proto::kInvalidHandle);
      open = std::move(it->second);
      sessions.erase(it);
    }
    std::lock_guard lock(open->mutex);
    if (open->session)
      open->session->Logout();
    open->session.reset();
    return Result(proto::kNoError);
  });
}

int NET_DVR_GetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, void *buffer, uint32_t size,
                         uint32_t *returned) {
  (void)channel; // a camera has one configuration: every channel value means it
  return Guarded([&] {
    auto open = Find(user_id);
    if (!open)
      return Result(proto::kInvalidHandle);
    if (auto code = CheckCommand(command, records::Direction::kRead, buffer, size); code != proto::kNoError)
      return Result(code);
    std::lock_guard lock(open->mutex);
    if (!open->session)
      return Result(proto::kInvalidHandle);
    const auto code = open->session->Get(command, {static_cast<std::uint8_t *>(buffer), size});
    if (code == proto::kNoError && returned != nullptr)
      *returned = size;
    return Result(code);
  });
}

int NET_DVR_SetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, const void *buffer,
                         uint32_t size) {
  (void)channel;
  return Guarded([&] {
    auto open = Find(user_id);
    if (!open)
      return Result(proto::kInvalidHandle);
    if (auto code = CheckCommand(command, records::Direction::kWrite, buffer, size); code != proto::kNoError)
      return Result(code);
    std::lock_guard lock(open->mutex);
    if (!open->session)
      return Result(proto::kInvalidHandle);
    return Result(open->session->Set(command, {static_cast<const std::uint8_t *>(buffer), size}));
  });
}

uint32_t NET_DVR_GetLastError(void) {
  return lastError;
}

} // extern "C"
