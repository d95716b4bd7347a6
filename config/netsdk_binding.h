// The device network library's functions, bound by name: loaded from the program's directory at start, or
// bound to a double in tests. The program calls them as NetSdk().NET_DVR_Login_V30(...).
#pragma once

#include "sdk/include/hcnetsdk.h"

#include <optional>
#include <string>

struct NetSdkFunctions {
  decltype(&::NET_DVR_Init) NET_DVR_Init = nullptr;
  decltype(&::NET_DVR_Cleanup) NET_DVR_Cleanup = nullptr;
  decltype(&::NET_DVR_Login_V30) NET_DVR_Login_V30 = nullptr;
  decltype(&::NET_DVR_Logout_V30) NET_DVR_Logout_V30 = nullptr;
  decltype(&::NET_DVR_GetDVRConfig) NET_DVR_GetDVRConfig = nullptr;
  decltype(&::NET_DVR_SetDVRConfig) NET_DVR_SetDVRConfig = nullptr;
  decltype(&::NET_DVR_GetLastError) NET_DVR_GetLastError = nullptr;
  // Beyond the fixed set, null where the library lacks them.
  decltype(&::NET_DVR_AllowUnencryptedSecrets) NET_DVR_AllowUnencryptedSecrets = nullptr;
  decltype(&::NET_DVR_GetPasswordRules) NET_DVR_GetPasswordRules = nullptr;
};

// The bound functions.
const NetSdkFunctions &NetSdk();
// Binds functions directly (every one of the fixed set must be set).
void BindNetSdk(const NetSdkFunctions &functions);
// Starts the library (NET_DVR_Init); from then on CleanupNetSdk stops it once.
void InitNetSdk();
// Stops the library (NET_DVR_Cleanup) unless it was stopped since InitNetSdk. Any thread: a termination
// request stops it early to end a login that waits, and the view's teardown then stops nothing twice.
void CleanupNetSdk();
// True once CleanupNetSdk has stopped the library: nothing may call it any more.
bool NetSdkCleanedUp();
// Loads the library at path (a full path) and binds every function; the library stays loaded. On failure
// nothing is bound and the result is a text naming the file or the missing function.
std::optional<std::string> LoadNetSdk(const std::string &path);
