/*
 * Forwards what the frame asks of its web view to one borrowed browser control: navigation, the
 * page's document and the edit commands. SetBrowserControl must come first; until then, and again
 * after unbinding with null, navigation does nothing, the document is null and commands are
 * reported as unhandled.
 */
#include "platform/framework/html_view.h"

#include "platform/framework/commands.h"
#include "platform/framework/frame_wnd.h"

BOOL CView::PreCreateWindow(CREATESTRUCT &cs) {
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

void CHtmlView::SetBrowserControl(platform::BrowserControl *control) {
  browser_ = control;
  // The control doubles as the window handle, so CWnd's caption, enable and timer calls work
  // through it too.
  m_hWnd = control;
}

void CHtmlView::Navigate2(const char *url, DWORD, const char *, const char *, const void *, DWORD) {
  if (browser_ && url)
    browser_->Navigate(url);
}

ComPtr<platform::HtmlDocument> CHtmlView::GetHtmlDocument() const {
  return browser_ ? browser_->CurrentDocument() : nullptr;
}

HRESULT CHtmlView::OnGetExternal(IDispatch **dispatch) {
  if (dispatch)
    *dispatch = nullptr;
  return E_NOTIMPL;
}

BOOL CHtmlView::OnCmdMsg(UINT id) {
  if (!browser_)
    return FALSE;
  switch (id) {
  case ID_EDIT_COPY:
    browser_->ExecuteEditCommand(platform::EditCommand::Copy);
    return TRUE;
  case ID_EDIT_CUT:
    browser_->ExecuteEditCommand(platform::EditCommand::Cut);
    return TRUE;
  case ID_EDIT_PASTE:
    browser_->ExecuteEditCommand(platform::EditCommand::Paste);
    return TRUE;
  case ID_EDIT_UNDO:
    browser_->ExecuteEditCommand(platform::EditCommand::Undo);
    return TRUE;
  default:
    return FALSE;
  }
}
