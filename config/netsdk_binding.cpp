#include "config/netsdk_binding.h"

#include "platform/os/shared_library.h"

#include <atomic>

namespace {

NetSdkFunctions bound;
std::atomic<bool> cleanedUp = false;

} // namespace

const NetSdkFunctions &NetSdk() {
  return bound;
}

void BindNetSdk(const NetSdkFunctions &functions) {
  bound = functions;
}

void InitNetSdk() {
  cleanedUp = false;
  bound.NET_DVR_Init();
}

void CleanupNetSdk() {
  if (!cleanedUp.exchange(true))
    bound.NET_DVR_Cleanup();
}

bool NetSdkCleanedUp() {
  return cleanedUp;
}

std::optional<std::string> LoadNetSdk(const std::string &path) {
  platform::LibraryBinder binder(path, "device network library");
  NetSdkFunctions functions;
  binder.Resolve("NET_DVR_Init", functions.NET_DVR_Init);
  binder.Resolve("NET_DVR_Cleanup", functions.NET_DVR_Cleanup);
  binder.Resolve("NET_DVR_Login_V30", functions.NET_DVR_Login_V30);
  binder.Resolve("NET_DVR_Logout_V30", functions.NET_DVR_Logout_V30);
  binder.Resolve("NET_DVR_GetDVRConfig", functions.NET_DVR_GetDVRConfig);
  binder.Resolve("NET_DVR_SetDVRConfig", functions.NET_DVR_SetDVRConfig);
  binder.Resolve("NET_DVR_GetLastError", functions.NET_DVR_GetLastError);
  binder.ResolveOptional("NET_DVR_AllowUnencryptedSecrets", functions.NET_DVR_AllowUnencryptedSecrets);
  binder.ResolveOptional("NET_DVR_GetPasswordRules", functions.NET_DVR_GetPasswordRules);
  auto error = binder.Finish();
  if (!error)
    bound = functions;
  return error;
}
