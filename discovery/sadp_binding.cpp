/*
 * Keeps one table of the discovery library's functions for the whole program, filled directly or
 * by name; its pointers are null until then.
 */
#include "discovery/sadp_binding.h"

#include "platform/os/shared_library.h"

namespace {

SadpFunctions bound;

} // namespace

const SadpFunctions &Sadp() {
  return bound;
}

void BindSadp(const SadpFunctions &functions) {
  bound = functions;
}

std::optional<std::string> LoadSadp(const std::string &path) {
  platform::LibraryBinder binder(path, "discovery library");
  // Names resolve into a local table, so a failed load leaves an earlier binding untouched.
  SadpFunctions functions;
  binder.Resolve("SADP_Start_V30", functions.SADP_Start_V30);
  binder.Resolve("SADP_Stop", functions.SADP_Stop);
  binder.Resolve("SADP_SendInquiry", functions.SADP_SendInquiry);
  binder.Resolve("SADP_ModifyDeviceNetParam", functions.SADP_ModifyDeviceNetParam);
  binder.Resolve("SADP_GetLastError", functions.SADP_GetLastError);
  auto error = binder.Finish();
  if (!error)
    bound = functions;
  return error;
}
