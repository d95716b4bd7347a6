// The discovery library's functions, bound by name: loaded from the program's directory at start, or
// bound to a double in tests. The program calls them as Sadp().SADP_SendInquiry().
#pragma once

#include "sdk/include/library_functions.h"

#include <optional>
#include <string>

// The bound functions.
const SadpFunctions &Sadp();
// Binds functions directly (every one must be set).
void BindSadp(const SadpFunctions &functions);
// Loads the library at path (a full path) and binds every function; the library stays loaded. On failure
// nothing is bound and the result is a text naming the file or the missing function.
std::optional<std::string> LoadSadp(const std::string &path);
