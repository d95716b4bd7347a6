/*
 * Routes window creation through one replaceable function pointer; while it is null, including
 * after installing null, CreateBrowserControl is used.
 */
#include "platform/browser/browser_control.h"

namespace platform {

namespace {
BrowserFactory installed = nullptr;
} // namespace

void InstallBrowserFactory(BrowserFactory factory) {
  installed = factory;
}

std::unique_ptr<BrowserControl> MakeBrowserControl(const WindowParameters &parameters) {
  return installed ? installed(parameters) : CreateBrowserControl(parameters);
}

} // namespace platform
