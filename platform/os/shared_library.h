// Loading a shared library by its full path and finding its functions.
#pragma once

#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
public:
  // Opens the library at path (a full path: never looked up on the library search path). Null on failure,
  // with the reason in error.
  static std::unique_ptr<SharedLibrary> Open(const std::string &path, std::string &error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary &) = delete;
  SharedLibrary &operator=(const SharedLibrary &) = delete;

  // The address of the exported function name, or null.
  void *Symbol(const char *name) const;
  const std::string &Path() const { return path_; }

private:
  SharedLibrary(void *handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void *handle_;
  std::string path_;
};

} // namespace platform
