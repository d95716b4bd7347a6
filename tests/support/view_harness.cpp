/*
 * Builds and tears down a view on top of the doubles. Build makes the application and main window
 * once but a new view each time, and leaves the browser without a host. BuildAndLoad then gives
 * the browser a host that passes on the view's external object, and runs the initial update.
 */
#include "tests/support/view_harness.h"

#include "platform/os/code_page.h"

namespace testsupport {

ViewHarness::ViewHarness() : process(std::nullopt) {
  programDir.Write("HTML/index.html", "<html></html>");
  process.moduleFileName = programDir.Path() + "/launara";
  platform::testing::TheJournal().Clear();
}

ViewHarness::~ViewHarness() {
  // The view goes first, while the window and the application it was built under still exist.
  view_.reset();
  mainWnd_.reset();
  app_.reset();
}

CLaunaraView &ViewHarness::Build() {
  if (!app_) {
    app_ = std::make_unique<CWinApp>("Launara");
    mainWnd_ = std::make_unique<CWnd>();
    mainWnd_->m_hWnd = &browser;
    app_->m_pMainWnd = mainWnd_.get();
  }
  view_ = std::make_unique<CLaunaraView>();
  view_->SetBrowserControl(&browser);
  browser.SetHost(nullptr);
  return *view_;
}

namespace {
// Answers the browser's request for the external object as the frame does.
class ViewHost : public platform::BrowserHost {
public:
  explicit ViewHost(std::unique_ptr<CLaunaraView> &view) : view_(view) {}
  HRESULT GetExternal(IDispatch **dispatch) override {
    if (!view_)
      return E_FAIL;
    return view_->OnGetExternal(dispatch);
  }
  void OnCommand(UINT) override {}
  void OnCloseRequest() override {}

private:
  // Refers to the harness's pointer, not to one view, so that a host made once also serves a view
  // built later.
  std::unique_ptr<CLaunaraView> &view_;
};
} // namespace

CLaunaraView &ViewHarness::BuildAndLoad() {
  if (!view_)
    Build();
  if (!host_)
    host_ = std::make_unique<ViewHost>(view_);
  browser.SetHost(host_.get());
  view_->OnInitialUpdate();
  return *view_;
}

void ViewHarness::DestroyView() {
  // The page lets go of the external object before the view that handed it out is destroyed.
  browser.Page().external.Reset();
  browser.SetHost(nullptr);
  view_.reset();
}

HRESULT ViewHarness::Call(const std::string &name, std::vector<VARIANT> arguments, HRESULT *exceptionCode) {
  return Page().CallExternal(name, std::move(arguments), exceptionCode);
}

VARIANT Text(const std::string &utf8) {
  return VariantFromString(platform::FromCodePage(utf8, CP_UTF8));
}

} // namespace testsupport
