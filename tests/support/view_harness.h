// A CLaunaraView built headless on the doubles: fake clock, desktop, process, message loop, services,
// settings, both libraries and a browser playing a page. The program directory is a fresh temporary folder
// with HTML/index.html in it.
#pragma once

#include "platform/testing/fake_browser.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_desktop.h"
#include "platform/testing/fake_message_loop.h"
#include "platform/testing/fake_process.h"
#include "platform/testing/fake_service_manager.h"
#include "platform/testing/fake_settings.h"
#include "platform/testing/journal.h"
#include "tests/support/fake_netsdk.h"
#include "tests/support/fake_sadp.h"
#include "tests/support/temp_dir.h"
#include "view/launara_view.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ViewHarness {
public:
  // The doubles, ready; the view is not built yet (Build builds it).
  ViewHarness();
  ~ViewHarness();

  // Builds the view, binds it to the browser and makes the browser the main window.
  CLaunaraView &Build();
  // Builds (if not yet), runs the initial update, so that the page is shown and has its external object.
  CLaunaraView &BuildAndLoad();
  // Destroys the view.
  void DestroyView();

  CLaunaraView &View() { return *view_; }
  platform::testing::FakePage &Page() { return browser.Page(); }
  // Calls external method name as the page would.
  HRESULT Call(const std::string &name, std::vector<VARIANT> arguments = {},
               HRESULT *exceptionCode = nullptr);

  TempDir programDir;
  platform::testing::FakeClock clock;
  platform::testing::FakeDesktop desktop;
  platform::testing::FakeProcess process;
  platform::testing::FakeMessageLoop loop;
  platform::testing::FakeServiceManager services;
  platform::testing::FakeSettings settings;
  FakeSadp sadp;
  FakeNetSdk netsdk;
  platform::testing::FakeBrowser browser;

private:
  std::unique_ptr<platform::BrowserHost> host_;
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<CWnd> mainWnd_;
  std::unique_ptr<CLaunaraView> view_;
};

// A VT_BSTR variant of UTF-8 text.
VARIANT Text(const std::string &utf8);

} // namespace testsupport
