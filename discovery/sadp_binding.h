// The discovery library's functions, bound by name: loaded from the program's directory at start, or
// bound to a double in tests. The program calls them as Sadp().SADP_SendInquiry().
#pragma once

#include "sdk/include/sadp.h"

#include <optional>
#include <string>

struct SadpFunctions {
  decltype(&::SADP_Start_V30) SADP_Start_V30 = nullptr;
  decltype(&::SADP_Stop) SADP_Stop = nullptr;
  decltype(&::SADP_SendInquiry) SADP_SendInquiry = nullptr;
  decltype(&::SADP_ModifyDeviceNetParam) SADP_ModifyDeviceNetParam = nullptr;
  decltype(&::SADP_GetLastError) SADP_GetLastError = nullptr;
};

// The bound functions.
const SadpFunctions &Sadp();
// Binds functions directly (every one must be set).
void BindSadp(const SadpFunctions &functions);
// Loads the library at path (a full path) and binds every function; the library stays loaded. On failure
// nothing is bound and the result is a text naming the file or the missing function.
std::optional<std::string> LoadSadp(const std::string &path);
