// Loading a shared library by its full path and finding its functions.
#pragma once

#include <memory>
#include <optional>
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

// Binds a library's functions: opens it, resolves each name into its slot, and keeps it loaded for the rest
// of the process once every function was found.
class LibraryBinder {
public:
  // description names the library in the error texts ("discovery library").
  LibraryBinder(const std::string &path, std::string description);
  ~LibraryBinder();

  // Looks name up into slot (left null when the library is missing or lacks it).
  template <class Function> void Resolve(const char *name, Function &slot) {
    slot = library_ ? reinterpret_cast<Function>(library_->Symbol(name)) : nullptr;
    if (library_ && !slot && missing_.empty())
      missing_ = name;
  }
  // Looks name up into slot, left null when the library lacks it: for a function beyond the fixed set,
  // which an implementation may not have.
  template <class Function> void ResolveOptional(const char *name, Function &slot) {
    slot = library_ ? reinterpret_cast<Function>(library_->Symbol(name)) : nullptr;
  }
  // Nothing when the library opened and had every function; else the error that names what is missing.
  std::optional<std::string> Finish();

private:
  std::string path_;
  std::string description_;
  std::string openError_;
  std::string missing_;
  std::unique_ptr<SharedLibrary> library_;
};

} // namespace platform
