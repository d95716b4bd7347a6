// CFrameWnd: the main frame window, which holds the browser control and the view, routes the accelerator
// keys' commands and carries out closing.
#pragma once

#include "platform/browser/browser_control.h"
#include "platform/framework/wnd.h"

#include <memory>
#include <string>

class CDocument;
class CView;
class CSingleDocTemplate;
struct CRuntimeClass;

using HMENU = void *;

constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000U);

// The window's creation parameters, as PreCreateWindow may change them.
struct CREATESTRUCT {
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int cx = CW_USEDEFAULT;
  int cy = CW_USEDEFAULT;
  LONG style = 0;
  DWORD dwExStyle = 0;
  HMENU hMenu = nullptr;
  std::string lpszName;
  std::string lpszClass;
};

// What the frame needs to build its view.
struct CCreateContext {
  const CRuntimeClass *m_pNewViewClass = nullptr;
  CDocument *m_pCurrentDoc = nullptr;
  CSingleDocTemplate *m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd, public platform::BrowserHost {
public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // The base parameters: overlapped window with FWS_ADDTOTITLE, WS_EX_CLIENTEDGE, the loaded menu.
  virtual BOOL PreCreateWindow(CREATESTRUCT &cs);
  // Creates the window from resource id (menu, accelerators, icon) and the view of context.
  virtual BOOL LoadFrame(UINT resourceId, CCreateContext *context);
  // Runs the view's initial update and, if makeVisible, shows the frame.
  void InitialUpdateFrame(CDocument *document, BOOL makeVisible);

  CView *GetActiveView() const { return m_pViewActive; }
  CDocument *GetActiveDocument() const;
  void SetTitle(const char *title) { m_strTitle = title; }
  const std::string &GetTitle() const { return m_strTitle; }
  platform::BrowserControl *GetBrowserControl() const { return browser_.get(); }
  // The parameters the window was created with.
  const platform::WindowParameters &GetWindowParameters() const { return parameters_; }

  // Routes a command: the view, then the document, then the frame, then the application.
  BOOL OnCmdMsg(UINT id) override;
  // Closes the frame: at once, or once no nested loop runs.
  virtual void OnClose();
  BOOL ShowWindow(int command) override;
  // Destroys the view, then the window; for the main window the program's loop then ends.
  BOOL DestroyWindow() override;

  HRESULT GetExternal(IDispatch **dispatch) override;
  void OnCommand(UINT id) override;
  void OnCloseRequest() override { OnClose(); }

protected:
  std::string m_strTitle;
  CView *m_pViewActive = nullptr;

private:
  std::unique_ptr<platform::BrowserControl> browser_;
  std::unique_ptr<CView> view_;
  platform::WindowParameters parameters_;
  bool closePending_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
