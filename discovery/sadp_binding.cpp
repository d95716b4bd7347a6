#include "discovery/sadp_binding.h"

#include "platform/os/shared_library.h"

#include <memory>

namespace {

SadpFunctions bound;

template <class Function>
void Resolve(const platform::SharedLibrary &library, const char *name, Function &slot, std::string &missing) {
  slot = reinterpret_cast<Function>(library.Symbol(name));
  if (!slot && missing.empty())
    missing = name;
}

} // namespace

const SadpFunctions &Sadp() {
  return bound;
}

void BindSadp(const SadpFunctions &functions) {
  bound = functions;
}

std::optional<std::string> LoadSadp(const std::string &path) {
  std::string error;
  auto library = platform::SharedLibrary::Open(path, error);
  if (!library)
    return "The discovery library " + path + " cannot be loaded: " + error;
  SadpFunctions functions;
  std::string missing;
  Resolve(*library, "SADP_Start_V30", functions.SADP_Start_V30, missing);
  Resolve(*library, "SADP_Stop", functions.SADP_Stop, missing);
  Resolve(*library, "SADP_SendInquiry", functions.SADP_SendInquiry, missing);
  Resolve(*library, "SADP_ModifyDeviceNetParam", functions.SADP_ModifyDeviceNetParam, missing);
  Resolve(*library, "SADP_GetLastError", functions.SADP_GetLastError, missing);
  if (!missing.empty())
    return "The function " + missing + " is missing from the discovery library " + path + ".";
  // The library stays loaded for the rest of the process: its functions are bound from now on.
  static std::unique_ptr<platform::SharedLibrary> kept;
  kept = std::move(library);
  bound = functions;
  return std::nullopt;
}
