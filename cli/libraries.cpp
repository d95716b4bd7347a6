/*
 * Opens the two shared libraries that lie beside the running executable and fills the caller's
 * table with their functions, looked up by name. Each step depends on the one before: the path of
 * the executable, both handles, then the functions. The first failing step leaves its reason in
 * error and returns false, and the table may then be partly filled.
 */
#include "cli/libraries.h"

#include <dlfcn.h>

#include <filesystem>

namespace cli {
namespace {

// F is deduced from the table's own member, so the cast follows its declared type. A missing name
// leaves the pointer null.
template <typename F> bool Bind(void *library, const char *name, F &function, std::string &error) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (!function)
    error = std::string("no function ") + name;
  return function != nullptr;
}

} // namespace

bool LoadLibraries(Libraries &l, std::string &error) {
  std::error_code failed;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    error = "cannot find the command's own directory: " + failed.message();
    return false;
  }
  const auto dir = exe.parent_path();
  // Kept loaded for the process's life: the discovery thread may still be in the library at exit.
  void *sadp = dlopen((dir / "libSadp.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  void *netsdk = dlopen((dir / "libHCNetSDK.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!sadp || !netsdk) {
    const char *why = dlerror();
    error = std::string("cannot load the camera libraries: ") + (why ? why : "unknown reason");
    return false;
  }
  // These two may be absent from a library: the pointer is then null and loading still succeeds,
  // so test it before a call.
  l.NET_DVR_AllowUnencryptedSecrets = reinterpret_cast<decltype(l.NET_DVR_AllowUnencryptedSecrets)>(
      dlsym(netsdk, "NET_DVR_AllowUnencryptedSecrets"));
  l.NET_DVR_GetPasswordRules =
      reinterpret_cast<decltype(l.NET_DVR_GetPasswordRules)>(dlsym(netsdk, "NET_DVR_GetPasswordRules"));
  // The && chain stops at the first missing function, so error names that one.
  return Bind(sadp, "SADP_Start_V30", l.SADP_Start_V30, error) &&
         Bind(sadp, "SADP_Stop", l.SADP_Stop, error) &&
         Bind(sadp, "SADP_SendInquiry", l.SADP_SendInquiry, error) &&
         Bind(sadp, "SADP_ModifyDeviceNetParam", l.SADP_ModifyDeviceNetParam, error) &&
         Bind(sadp, "SADP_GetLastError", l.SADP_GetLastError, error) &&
         Bind(netsdk, "NET_DVR_Init", l.NET_DVR_Init, error) &&
         Bind(netsdk, "NET_DVR_Cleanup", l.NET_DVR_Cleanup, error) &&
         Bind(netsdk, "NET_DVR_Login_V30", l.NET_DVR_Login_V30, error) &&
         Bind(netsdk, "NET_DVR_Logout_V30", l.NET_DVR_Logout_V30, error) &&
         Bind(netsdk, "NET_DVR_GetDVRConfig", l.NET_DVR_GetDVRConfig, error) &&
         Bind(netsdk, "NET_DVR_SetDVRConfig", l.NET_DVR_SetDVRConfig, error) &&
         Bind(netsdk, "NET_DVR_GetLastError", l.NET_DVR_GetLastError, error);
}

} // namespace cli
