// The two libraries' C functions, loaded by name from the command's own directory, as the wizard loads them:
// another implementation with the same functions can lie there instead.
#pragma once

#include "sdk/include/library_functions.h"

#include <string>

namespace cli {

// Both libraries' functions, called as libraries.SADP_SendInquiry(...).
struct Libraries : SadpFunctions, NetSdkFunctions {};

// Loads libSadp.so and libHCNetSDK.so from the directory of the running executable. Empty error: loaded.
bool LoadLibraries(Libraries &libraries, std::string &error);

} // namespace cli
