#include "platform/framework/wnd.h"

#include "platform/automation/com.h"
#include "platform/framework/message_loop.h"

#include <glib.h>

#include <exception>

CWnd::~CWnd() {
  for (UINT_PTR id : timers_)
    platform::CurrentMessageLoop().StopTimer(this, id);
}

void CWnd::SetWindowText(const char *text) {
  if (m_hWnd)
    m_hWnd->SetText(text ? text : "");
}

std::string CWnd::GetWindowText() const {
  return m_hWnd ? m_hWnd->Text() : std::string();
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (!m_hWnd)
    return FALSE;
  const BOOL wasDisabled = !m_hWnd->IsEnabled();
  m_hWnd->SetEnabled(enable != FALSE);
  return wasDisabled;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT interval, void *) {
  if (!m_hWnd)
    return 0;
  timers_.insert(id);
  platform::CurrentMessageLoop().StartTimer(this, id, interval, [this, id] {
    // The tick comes from the loop's C frames, which no exception may cross: what the handler did not
    // catch ends the tick here, its own holders having released what they held on the way out.
    try {
      OnTimer(id);
    } catch (const ComError &error) {
      g_warning("the handler of timer %lu ended with error 0x%08x", static_cast<unsigned long>(id),
                static_cast<unsigned>(error.Code()));
    } catch (const std::exception &error) {
      g_warning("the handler of timer %lu ended with an error: %s", static_cast<unsigned long>(id),
                error.what());
    } catch (...) {
      g_warning("the handler of timer %lu ended with an error", static_cast<unsigned long>(id));
    }
  });
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  timers_.erase(id);
  return platform::CurrentMessageLoop().StopTimer(this, id) ? TRUE : FALSE;
}

void CWnd::OnTimer(UINT_PTR) {}

BOOL CWnd::ShowWindow(int) {
  return FALSE;
}

BOOL CWnd::DestroyWindow() {
  for (UINT_PTR id : timers_)
    platform::CurrentMessageLoop().StopTimer(this, id);
  timers_.clear();
  m_hWnd = nullptr;
  return TRUE;
}
