// CMainFrame: the fixed-size frame window; building it removes the services "NPF" and "SADP_NPF".
#pragma once

#include "platform/framework/afxwin.h"

class CMainFrame : public CFrameWnd {
public:
  CMainFrame();
  BOOL PreCreateWindow(CREATESTRUCT &cs) override;
};

// Stops the service name, waiting for it at most about 3000 ms; never reports a failure.
void StopDriverService(const char *name);
