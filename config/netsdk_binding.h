// The device network library's functions, bound by name: loaded from the program's directory at start, or
// bound to a double in tests. The program calls them as NetSdk().NET_DVR_Login_V30(...).
#pragma once

#include "sdk/include/library_functions.h"

#include <optional>
#include <string>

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
