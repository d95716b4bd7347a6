#include "platform/framework/frame_wnd.h"

#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/html_view.h"
#include "platform/framework/message_loop.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/os/desktop.h"
#include "platform/os/nested_loop.h"

namespace {
// The menu that the framework loads from the frame's resource; no menu bar is ever drawn from it.
int loadedMenu = 0;
} // namespace

CFrameWnd::~CFrameWnd() {
  if (browser_ || view_)
    DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT &cs) {
  cs.style = static_cast<LONG>(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.hMenu = &loadedMenu;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, CCreateContext *context) {
  CREATESTRUCT cs;
  if (m_strTitle.empty()) {
    const std::string strings = LoadResourceString(resourceId);
    m_strTitle = strings.substr(0, strings.find('\n'));
  }
  cs.lpszName = m_strTitle;
  if (!PreCreateWindow(cs))
    return FALSE;
  parameters_.width = cs.cx == CW_USEDEFAULT ? 800 : cs.cx;
  parameters_.height = cs.cy == CW_USEDEFAULT ? 600 : cs.cy;
  parameters_.style = static_cast<DWORD>(cs.style);
  parameters_.exStyle = cs.dwExStyle;
  parameters_.caption = m_strTitle;
  if (const auto *resources = platform::Resources())
    parameters_.iconName = resources->iconFile;
  if (auto *app = AfxGetApp())
    parameters_.automation = app->m_bAutomation;
  browser_ = platform::MakeBrowserControl(parameters_);
  if (!browser_)
    return FALSE;
  m_hWnd = browser_.get();
  browser_->SetHost(this);
  if (context && context->m_pNewViewClass) {
    std::unique_ptr<CObject> object(context->m_pNewViewClass->CreateObject());
    auto *view = dynamic_cast<CView *>(object.get());
    if (!view)
      return FALSE;
    object.release();
    view_.reset(view);
    view->m_pDocument = context->m_pCurrentDoc;
    if (auto *htmlView = dynamic_cast<CHtmlView *>(view))
      htmlView->SetBrowserControl(browser_.get());
    else
      view->m_hWnd = browser_.get();
    m_pViewActive = view;
  }
  return TRUE;
}

void CFrameWnd::InitialUpdateFrame(CDocument *, BOOL makeVisible) {
  if (m_pViewActive)
    m_pViewActive->OnInitialUpdate();
  if (makeVisible)
    ShowWindow(SW_SHOW);
}

CDocument *CFrameWnd::GetActiveDocument() const {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id))
    return TRUE;
  if (auto *document = GetActiveDocument(); document && document->OnCmdMsg(id))
    return TRUE;
  if (CCmdTarget::OnCmdMsg(id))
    return TRUE;
  if (auto *app = AfxGetApp(); app && app->OnCmdMsg(id))
    return TRUE;
  return FALSE;
}

void CFrameWnd::OnCommand(UINT id) {
  OnCmdMsg(id);
}

void CFrameWnd::OnClose() {
  // While a nested loop runs (a box, a chooser, a wait for the page), whatever opened it still needs the
  // window and the view: the close waits until the outermost has returned.
  if (!platform::NestedLoop::AnyOpen()) {
    DestroyWindow();
    return;
  }
  if (closePending_)
    return;
  closePending_ = true;
  // The frame may go first (a start that fails): then there is nothing left to close.
  platform::NestedLoop::WhenNoneOpen([this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.expired())
      return;
    // From the loop, so that the caller of the outermost unwinds first; a loop opened meanwhile that
    // dispatches this is waited for in turn.
    platform::CurrentMessageLoop().Post([this, alive] {
      if (alive.expired())
        return;
      closePending_ = false;
      OnClose();
    });
  });
}

BOOL CFrameWnd::ShowWindow(int command) {
  if (!browser_ || command == SW_HIDE)
    return FALSE;
  browser_->Show();
  return TRUE;
}

HRESULT CFrameWnd::GetExternal(IDispatch **dispatch) {
  if (auto *htmlView = dynamic_cast<CHtmlView *>(m_pViewActive))
    return htmlView->OnGetExternal(dispatch);
  if (dispatch)
    *dispatch = nullptr;
  return E_NOTIMPL;
}

BOOL CFrameWnd::DestroyWindow() {
  if (!browser_ && !view_)
    return FALSE;
  if (browser_)
    browser_->SetHost(nullptr);
  // The view goes first: its teardown stops the libraries while the window still exists.
  m_pViewActive = nullptr;
  view_.reset();
  CWnd::DestroyWindow();
  if (browser_) {
    browser_->Close();
    browser_.reset();
  }
  if (auto *app = AfxGetApp(); app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    platform::CurrentMessageLoop().Quit();
    // A termination request has been carried out with this close.
    platform::NestedLoop::StopEnding();
  }
  return TRUE;
}
