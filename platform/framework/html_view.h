// CView and CHtmlView: the frame's client view, here a web browser view that shows the page.
#pragma once

#include "platform/browser/browser_control.h"
#include "platform/framework/wnd.h"

class CDocument;
struct CREATESTRUCT;

class CView : public CWnd {
public:
  CDocument *GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate() {}
  virtual BOOL PreCreateWindow(CREATESTRUCT &cs);

  CDocument *m_pDocument = nullptr;
};

constexpr DWORD navNoHistory = 0x00000002;

class CHtmlView : public CView {
public:
  // Binds the view to the browser control that shows its page (the frame does this; tests bind a
  // double). Null unbinds.
  void SetBrowserControl(platform::BrowserControl *control);
  platform::BrowserControl *GetBrowserControl() const { return browser_; }

  // Starts loading url, a plain local file path; flags, target, headers and post data must be empty.
  void Navigate2(const char *url, DWORD flags = 0, const char *targetFrame = nullptr,
                 const char *headers = nullptr, const void *postData = nullptr, DWORD postDataLength = 0);
  // The document the control shows now, or null.
  ComPtr<platform::HtmlDocument> GetHtmlDocument() const;
  // The page's external object; the base has none.
  virtual HRESULT OnGetExternal(IDispatch **dispatch);
  // The edit commands go to the page's focused field.
  BOOL OnCmdMsg(UINT id) override;

private:
  platform::BrowserControl *browser_ = nullptr;
};
