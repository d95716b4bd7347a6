// CAboutDlg: the About box, dialog resource 100.
#pragma once

#include "platform/framework/afxwin.h"
#include "res/resource.h"

class CAboutDlg : public CDialog {
public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
