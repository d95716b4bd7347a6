#include "platform/os/shared_library.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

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

LibraryBinder::LibraryBinder(const std::string &path, std::string description)
    : path_(path), description_(std::move(description)), library_(SharedLibrary::Open(path, openError_)) {}

LibraryBinder::~LibraryBinder() = default;

std::optional<std::string> LibraryBinder::Finish() {
  if (!library_)
    return "The " + description_ + " " + path_ + " cannot be loaded: " + openError_;
  if (!missing_.empty())
    return "The function " + missing_ + " is missing from the " + description_ + " " + path_ + ".";
  // Bound functions point into the library from now on.
  static std::vector<std::unique_ptr<SharedLibrary>> kept;
  kept.push_back(std::move(library_));
  return std::nullopt;
}

} // namespace platform
