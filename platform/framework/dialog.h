// CDialog: a modal dialog built from a dialog resource.
#pragma once

#include "platform/framework/wnd.h"

class CDialog : public CWnd {
public:
  explicit CDialog(UINT templateId, CWnd *parent = nullptr) : templateId_(templateId), parent_(parent) {}
  // Shows the dialog and waits until it is closed; IDOK, or -1 when the resource is missing.
  virtual INT_PTR DoModal();

private:
  UINT templateId_;
  CWnd *parent_;
};
