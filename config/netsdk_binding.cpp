#include "config/netsdk_binding.h"

#include "platform/os/shared_library.h"

#include <memory>

namespace {

NetSdkFunctions bound;

template <class Function>
void Resolve(const platform::SharedLibrary &library, const char *name, Function &slot, std::string &missing) {
  slot = reinterpret_cast<Function>(library.Symbol(name));
  if (!slot && missing.empty())
    missing = name;
}

} // namespace

const NetSdkFunctions &NetSdk() {
  return bound;
}

void BindNetSdk(const NetSdkFunctions &functions) {
  bound = functions;
}

std::optional<std::string> LoadNetSdk(const std::string &path) {
  std::string error;
  auto library = platform::SharedLibrary::Open(path, error);
  if (!library)
    return "The device network library " + path + " cannot be loaded: " + error;
  NetSdkFunctions functions;
  std::string missing;
  Resolve(*library, "NET_DVR_Init", functions.NET_DVR_Init, missing);
  Resolve(*library, "NET_DVR_Cleanup", functions.NET_DVR_Cleanup, missing);
  Resolve(*library, "NET_DVR_Login_V30", functions.NET_DVR_Login_V30, missing);
  Resolve(*library, "NET_DVR_Logout_V30", functions.NET_DVR_Logout_V30, missing);
  Resolve(*library, "NET_DVR_GetDVRConfig", functions.NET_DVR_GetDVRConfig, missing);
  Resolve(*library, "NET_DVR_SetDVRConfig", functions.NET_DVR_SetDVRConfig, missing);
  Resolve(*library, "NET_DVR_GetLastError", functions.NET_DVR_GetLastError, missing);
  if (!missing.empty())
    return "The function " + missing + " is missing from the device network library " + path + ".";
  // The library stays loaded for the rest of the process: its functions are bound from now on.
  static std::unique_ptr<platform::SharedLibrary> kept;
  kept = std::move(library);
  bound = functions;
  return std::nullopt;
}
