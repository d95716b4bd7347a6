// CWnd: a framework object bound to a window, with its caption and its timers.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/os/win_types.h"

#include <set>
#include <string>

class CWnd : public CCmdTarget {
public:
  CWnd() = default;
  ~CWnd() override;

  // The window, or null while none is attached.
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  void SetWindowText(const char *text);
  std::string GetWindowText() const;
  BOOL EnableWindow(BOOL enable);

  // Starts timer id with interval ms; each tick reaches OnTimer from the message loop. Arming a running
  // timer again restarts it. Returns id (0 without a window).
  UINT_PTR SetTimer(UINT_PTR id, UINT interval, void *unused);
  // Stops timer id; FALSE when it was not running.
  BOOL KillTimer(UINT_PTR id);
  // The window's timer message.
  virtual void OnTimer(UINT_PTR id);

  virtual BOOL ShowWindow(int command);
  virtual void UpdateWindow() {}
  virtual BOOL DestroyWindow();

private:
  std::set<UINT_PTR> timers_;
};
