// The seven C functions of the device network library, and the two beyond them, over one DeviceLibrary;
// the error code is kept per thread. No exception leaves these functions.
#include "sdk/include/hcnetsdk.h"

#include "sdk/netsdk/client_session.h"
#include "sdk/netsdk/device_library.h"
#include "sdk/netsdk/onvif/onvif_backend.h"

#include "sdk/protocol/error_codes.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

namespace proto = sdk::protocol;
using sdk::netsdk::ClientOptions;
using sdk::netsdk::DeviceLibrary;

thread_local std::uint32_t lastError = proto::kNoError;

// The protocols, our own first.
DeviceLibrary &Library() {
  static DeviceLibrary library = [] {
    std::vector<std::unique_ptr<sdk::netsdk::DeviceBackend>> backends;
    backends.push_back(std::make_unique<sdk::netsdk::NativeBackend>());
    backends.push_back(std::make_unique<sdk::netsdk::onvif::OnvifBackend>());
    return DeviceLibrary(std::move(backends));
  }();
  return library;
}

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
    Library().CloseAll();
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
    std::uint32_t code = proto::kNoError;
    const auto handle = Library().Login({address, port}, user, password, Options(), code);
    if (handle >= 0 && info != nullptr)
      std::memset(info, 0, 80); // the login block: nothing of ours to report in it
    lastError = code;
    return handle;
  } catch (...) {
    lastError = proto::kOutOfResources;
    return -1;
  }
}

int NET_DVR_Logout_V30(int32_t user_id) {
  return Guarded([user_id] { return Result(Library().Logout(user_id)); });
}

int NET_DVR_GetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, void *buffer, uint32_t size,
                         uint32_t *returned) {
  (void)channel; // a camera has one configuration: every channel value means it
  return Guarded([&] {
    const auto code = Library().Get(user_id, command, buffer, size);
    if (code == proto::kNoError && returned != nullptr)
      *returned = size;
    return Result(code);
  });
}

int NET_DVR_SetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, const void *buffer,
                         uint32_t size) {
  (void)channel;
  return Guarded([&] { return Result(Library().Set(user_id, command, buffer, size)); });
}

int NET_DVR_AllowUnencryptedSecrets(int32_t user_id, int allow) {
  return Guarded([&] { return Result(Library().AllowPlainSecrets(user_id, allow != 0)); });
}

int NET_DVR_GetPasswordRules(int32_t user_id, NET_DVR_PASSWORD_RULES *rules) {
  return Guarded([&] {
    if (rules == nullptr)
      return Result(proto::kInvalidArgument);
    sdk::netsdk::PasswordRules read;
    const auto code = Library().GetPasswordRules(user_id, read);
    if (code == proto::kNoError)
      *rules = {read.minLength, read.upperCase, read.digits, read.specialCharacters, read.noUserName ? 1 : 0};
    return Result(code);
  });
}

uint32_t NET_DVR_GetLastError(void) {
  return lastError;
}

} // extern "C"
