#include "platform/os/shared_library.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string &path, std::string &error) {
  // A bare name would be looked up on the library search path; only a full path is taken.
  if (path.empty() || path.front() != '/') {
    error = "not a full path";
    return nullptr;
  }
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char *reason = dlerror();
    error = reason ? reason : "cannot be opened";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, path));
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle_);
}

void *SharedLibrary::Symbol(const char *name) const {
  return dlsym(handle_, name);
}

} // namespace platform
