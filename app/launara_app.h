// CLaunaraApp: the application object and its start-up sequence.
#pragma once

#include "platform/framework/afxwin.h"

class CLaunaraApp : public CWinApp {
public:
  CLaunaraApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override;
  // ID_APP_ABOUT opens the About box; the rest goes to the framework.
  BOOL OnCmdMsg(UINT id) override;
  void OnAppAbout();
};

// The program's start: the program directory (whole), the resources, both libraries from that directory,
// then the framework's start. A failure before the framework is a message box, then status 1.
int LaunaraMain(CLaunaraApp &app, int argc, char **argv);
