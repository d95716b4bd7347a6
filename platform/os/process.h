// The running program: its own file, its debugger output and its end.
#pragma once

#include "platform/os/win_types.h"

#include <optional>
#include <string>

using HMODULE = void *;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

// Writes the program file's full path (module null) into buffer as the Windows platform does: when it does
// not fit, the first size-1 bytes and a zero, the result is size and GetLastError gives
// ERROR_INSUFFICIENT_BUFFER. 0 when the path cannot be had.
DWORD GetModuleFileNameA(HMODULE module, char *buffer, DWORD size);
DWORD GetLastError();
// Writes text to the debug log (GLib's, domain "launara-os"; G_MESSAGES_DEBUG=all shows it).
void OutputDebugStringA(const char *text);

namespace platform {

// The whole path of the program file, or nullopt when it cannot be had whole.
std::optional<std::string> ProgramFilePath();

class Process {
public:
  virtual ~Process() = default;
  // The program file's full path; nullopt when it cannot be read.
  virtual std::optional<std::string> ModuleFileName() = 0;
  virtual void DebugOutput(const std::string &text) = 0;
};

Process &CurrentProcess();
// Installs process (nullptr: the system's again).
void InstallProcess(Process *process);

} // namespace platform
