// The plain types and window handle that the program's calls into the platform are written with.
#pragma once

#include <cstdint>
#include <string>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

namespace platform {

// A window on the screen, as message boxes, dialogs and the caption see it.
class Window {
public:
  virtual ~Window() = default;
  // Sets the caption (8-bit text in the thread's code page).
  virtual void SetText(const std::string &text) = 0;
  virtual std::string Text() const = 0;
  // Turns input to the window off or on, as a modal box does to its owner.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // The toolkit's own window object (a GtkWindow*), or null where there is none.
  virtual void *NativeHandle() const = 0;
};

} // namespace platform

// A window handle: null means no window.
using HWND = platform::Window *;
