// What the program asks of the desktop: message boxes, opening a document or web address with the
// program registered for it, the file choosers and simple dialogs.
#pragma once

#include "platform/os/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

using HINSTANCE = INT_PTR;

// Shows a message box with an OK button and waits until the user closes it, while the user-interface loop
// goes on dispatching. With an owner, that window is disabled meanwhile; without one, every window stays
// usable. Returns IDOK.
int MessageBoxA(HWND owner, const char *text, const char *caption, UINT type);
// Opens file (a web address, a file URI or a local path) with the desktop's program for it; verb "open"
// only; never through a shell. Above 32 when the desktop took it.
HINSTANCE ShellExecuteA(HWND owner, const char *verb, const char *file, const char *parameters,
                        const char *directory, int show);

namespace platform {

// A simple modal dialog: caption, lines of text and one button.
struct DialogContent {
  std::string caption;
  std::string iconName;
  std::vector<std::string> lines;
  std::string button;
};

// The backend of the calls above.
class Desktop {
public:
  virtual ~Desktop() = default;
  virtual int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type) = 0;
  // target is a URI (file:// for local files).
  virtual bool OpenUri(const std::string &uri) = 0;
  // Asks for a file to open, or a file name to save to; nullopt when the user cancels.
  virtual std::optional<std::string> ChooseFileToOpen(HWND owner) = 0;
  virtual std::optional<std::string> ChooseFileToSave(HWND owner, const std::string &suggestedName) = 0;
  // Shows content modally, owner disabled meanwhile.
  virtual void ShowDialog(HWND owner, const DialogContent &content) = 0;
};

Desktop &CurrentDesktop();
// Installs desktop (nullptr: the system's again).
void InstallDesktop(Desktop *desktop);

// Sets an environment variable for this process and the engine processes it starts, unless it is set
// already (the user's value stays); the programs that the desktop opens for the user do not inherit it.
void SetOwnEnvironment(const char *name, const char *value);

// Whether the engine's processes, which inherit this process's environment, need the variable name.
bool EngineNeeds(std::string_view name);
// Takes every variable the engine's processes don't need (a token or key set for the program) out of this
// process's environment, before any thread starts; the programs that the desktop opens for the user get
// them back.
void KeepOnlyEngineEnvironment();

// The URI ShellExecuteA opens for file: web addresses and other URIs unchanged, a local path (in the
// thread's code page) as a file URI. Empty when file is neither.
std::string UriForShellTarget(const std::string &file);
// The form in which address (text in the thread's code page) goes to the desktop's opener, when it is a web
// address the page may open: http or https with a host and no user info, or mailto with at most a subject,
// a body and copies; nothing that hides a character from the person (controls, whitespace, invisible
// formatting, a backslash). An internationalised host is given in its ASCII form. Anything else (a path,
// another scheme) could start a program or show the person another address than the one opened: nullopt.
std::optional<std::string> WebAddressToOpen(const std::string &address);

} // namespace platform
