// The browser control: the program's one window, whose whole client area is a web view showing the page,
// with the page bridge (window.external and calls into the page's script).
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/os/win_types.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// How the frame window looks, as the frame's PreCreateWindow left its parameters.
struct WindowParameters {
  int width = 0; // outer size in pixels
  int height = 0;
  DWORD style = 0; // WS_ bits; without WS_THICKFRAME/WS_MAXIMIZEBOX the window is fixed-size
  DWORD exStyle = 0;
  std::string caption;     // 8-bit text in the thread's code page
  std::string iconName;    // icon file or theme name; empty for none
  bool automation = false; // WebDriver may drive the window (--automation)
};

// The document that the control shows.
class HtmlDocument : public IUnknown {
public:
  // The document's address (file:///..., https://...).
  virtual std::string Url() const = 0;
  // The document's script object: GetIDsOfNames finds a global function by name; Invoke with
  // DISPATCH_METHOD calls it with VT_BSTR arguments (last argument first) and fails with
  // DISP_E_EXCEPTION when it throws. Gives one reference to the caller.
  virtual HRESULT get_Script(IDispatch **script) = 0;
};

// The editing commands that the window's accelerator keys send to the page.
enum class EditCommand { Copy, Cut, Paste, Undo };

// What the control asks of the program.
class BrowserHost {
public:
  virtual ~BrowserHost() = default;
  // The external object for a document of the program's page folder (one reference for the caller).
  virtual HRESULT GetExternal(IDispatch **dispatch) = 0;
  // An accelerator key with its command id (57600 New, 57601 Open, 57603 Save, 57634 Copy...).
  virtual void OnCommand(UINT id) = 0;
  // The user asked to close the window (close button, system menu, window manager).
  virtual void OnCloseRequest() = 0;
};

class BrowserControl : public Window {
public:
  // Sets who answers the control's questions; null detaches.
  virtual void SetHost(BrowserHost *host) = 0;
  // Only documents that are files below folder (compared as canonical paths, frame by frame) get
  // window.external.
  virtual void SetPageFolder(const std::string &folder) = 0;
  // Starts loading the local file at path (8-bit, thread code page); returns at once.
  virtual void Navigate(const std::string &path) = 0;
  // The document shown now, or null (one reference for the caller).
  virtual ComPtr<HtmlDocument> CurrentDocument() = 0;
  // Runs an editing command in the page's focused field.
  virtual void ExecuteEditCommand(EditCommand command) = 0;
  // Shows the window.
  virtual void Show() = 0;
  // Closes the window for good; the control asks its host nothing more.
  virtual void Close() = 0;
};

// Sets the engine up for a program that shows one small local page. Runs before the toolkit starts: the
// toolkit and the engine's processes read these settings from the environment.
void PrepareBrowserEngine();

// Creates the program's window with parameters, not yet shown.
std::unique_ptr<BrowserControl> CreateBrowserControl(const WindowParameters &parameters);

// The factory in use: the real one, unless a double is installed.
using BrowserFactory = std::unique_ptr<BrowserControl> (*)(const WindowParameters &parameters);
void InstallBrowserFactory(BrowserFactory factory);
// The window through the installed factory.
std::unique_ptr<BrowserControl> MakeBrowserControl(const WindowParameters &parameters);

} // namespace platform
