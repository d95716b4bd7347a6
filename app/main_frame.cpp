/*
 * Clears two driver services away while the frame is constructed, then fixes the window's size,
 * title and style before it is created. For each name the constructor lets StopDriverService wait
 * a bounded time, then asks for deletion whether or not the service stopped. Failures with the
 * services are passed over and don't keep the window from opening.
 */
#include "app/main_frame.h"

#include <algorithm>

namespace {

constexpr DWORD kStopBudgetMs = 3000;
constexpr const char *kServices[] = {"NPF", "SADP_NPF"};

} // namespace

void StopDriverService(const char *name) {
  const DWORD start = GetTickCount();
  // Unsigned differences of ticks stay right across the counter's wrap.
  const auto elapsed = [start] { return GetTickCount() - start; };
  // Each sleep is the service's wait hint, but ends at the latest just past the budget.
  const auto nap = [&](DWORD waitHint) {
    const DWORD spent = elapsed();
    // With a hint of 10000 and 1000 ms spent, this sleeps 2001 ms, so the next budget check is
    // past 3000 and ends the loop.
    Sleep(std::min(waitHint, spent <= kStopBudgetMs ? kStopBudgetMs + 1 - spent : 0));
  };

  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager)
    return;
  SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS);
  if (!service) {
    CloseServiceHandle(manager);
    return;
  }
  SERVICE_STATUS status{};
  // The lambda lets each early return still reach the two closing calls below.
  [&] {
    if (!QueryServiceStatus(service, &status) || status.dwCurrentState == SERVICE_STOPPED)
      return;
    // A stop already under way is waited out first, on the same budget as the wait after our own
    // request.
    while (status.dwCurrentState == SERVICE_STOP_PENDING) {
      nap(status.dwWaitHint);
      if (!QueryServiceStatus(service, &status) || status.dwCurrentState == SERVICE_STOPPED)
        return;
      if (elapsed() > kStopBudgetMs)
        break;
    }
    if (!ControlService(service, SERVICE_CONTROL_STOP, &status) || status.dwCurrentState == SERVICE_STOPPED)
      return;
    do {
      nap(status.dwWaitHint);
      if (!QueryServiceStatus(service, &status) || status.dwCurrentState == SERVICE_STOPPED)
        return;
    } while (elapsed() <= kStopBudgetMs);
  }();
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

CMainFrame::CMainFrame() {
  // Before any library starts: the services bear the discovery library's name.
  for (const char *name : kServices) {
    StopDriverService(name);
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager)
      continue;
    if (SC_HANDLE service = OpenServiceA(manager, name, DELETE)) {
      DeleteService(service);
      CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
  }
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT &cs) {
  if (!CFrameWnd::PreCreateWindow(cs))
    return FALSE;
  cs.cx = 720;
  cs.cy = 550;
  SetTitle("Kestrova LQ-5810A");
  cs.lpszName = "Kestrova LQ-5810A";
  cs.style = static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  cs.hMenu = nullptr;
  return TRUE;
}
