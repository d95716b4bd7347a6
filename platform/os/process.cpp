/*
 * Answers the Windows-style calls for the program's own path, the last error and debug output,
 * from /proc/self/exe and GLib's log. The calls for path and output go through CurrentProcess(),
 * which InstallProcess can redirect.
 */
#include "platform/os/process.h"

#include "platform/os/replaceable.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// One value per thread, so a call on another thread cannot change what this one reads.
thread_local DWORD lastError = 0;

class SystemProcess : public Process {
public:
  std::optional<std::string> ModuleFileName() override {
    // readlink cuts silently: grow until the whole path fits.
    for (std::size_t size = 256; size <= (1u << 20); size *= 2) {
      std::vector<char> buffer(size);
      const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (length < 0)
        return std::nullopt;
      // A full buffer may hold a cut path, so only a shorter length counts: a path of 300 bytes
      // fills 256, then fits in 512. readlink writes no terminating zero, hence the explicit
      // length.
      if (static_cast<std::size_t>(length) < buffer.size())
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    return std::nullopt;
  }
  void DebugOutput(const std::string &text) override { g_debug("%s", text.c_str()); }
};

} // namespace

Process &CurrentProcess() {
  return Replaceable<Process, SystemProcess>::Current();
}

void InstallProcess(Process *process) {
  Replaceable<Process, SystemProcess>::Install(process);
}

std::optional<std::string> ProgramFilePath() {
  return CurrentProcess().ModuleFileName();
}

} // namespace platform

DWORD GetLastError() {
  return platform::lastError;
}

DWORD GetModuleFileNameA(HMODULE, char *buffer, DWORD size) {
  const auto path = platform::ProgramFilePath();
  if (!path || !buffer || size == 0)
    return 0;
  // Strictly less leaves room for the zero: "/a/b" with size 5 is copied whole and gives 4. With
  // size 4 the buffer gets "/a/", the result is also 4, and only lastError tells the two apart.
  if (path->size() < size) {
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    platform::lastError = 0;
    return static_cast<DWORD>(path->size());
  }
  std::memcpy(buffer, path->data(), size - 1);
  buffer[size - 1] = '\0';
  platform::lastError = ERROR_INSUFFICIENT_BUFFER;
  return size;
}

void OutputDebugStringA(const char *text) {
  platform::CurrentProcess().DebugOutput(text ? text : "");
}
