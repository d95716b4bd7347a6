/*
 * Brings the program up in two stages and routes the About command. LaunaraMain prepares what the
 * framework needs, then AfxWinMain takes over and reaches InitInstance, which registers the
 * document template and opens the first window from the command line. A failure in either stage
 * ends the start.
 */
#include "app/launara_app.h"

#include "app/about_dlg.h"
#include "app/launara_doc.h"
#include "app/main_frame.h"
#include "config/netsdk_binding.h"
#include "discovery/sadp_binding.h"
#include "res/resource.h"
#include "res/resources.h"
#include "view/launara_view.h"

BOOL CLaunaraApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  if (!AfxOleInit()) {
    AfxMessageBox(LoadResourceString(IDP_OLE_INIT_FAILED).c_str());
    return FALSE;
  }
  AfxEnableControlContainer();
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  auto *docTemplate = new (std::nothrow) CSingleDocTemplate(
      IDR_MAINFRAME, RUNTIME_CLASS(CLaunaraDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CLaunaraView));
  if (!docTemplate)
    return FALSE;
  // ProcessShellCommand opens the first document through this template, so it must be registered
  // before then.
  AddDocTemplate(docTemplate);
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!ProcessShellCommand(commandLine))
    return FALSE;
  // m_pMainWnd is set only once ProcessShellCommand has created the frame.
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CLaunaraApp::OnCmdMsg(UINT id) {
  if (id == ID_APP_ABOUT) {
    OnAppAbout();
    return TRUE;
  }
  return CWinApp::OnCmdMsg(id);
}

void CLaunaraApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

int LaunaraMain(CLaunaraApp &app, int argc, char **argv) {
  constexpr const char *kCaption = "Launara";
  const auto programDir = ProgramDirectory();
  if (!programDir || programDir->empty()) {
    MessageBoxA(nullptr, "Launara cannot start: the path of its own program file cannot be read whole.",
                kCaption, MB_OK | MB_ICONERROR);
    return 1;
  }
  platform::SetResources(&res::LaunaraResources(*programDir));
  // By full path in the program's own directory: the library search path cannot change which is loaded.
  for (const auto &error :
       {LoadSadp(*programDir + "libSadp.so"), LoadNetSdk(*programDir + "libHCNetSDK.so")}) {
    // Both loads have already run when the loop starts, because the list is built whole first. If
    // both fail, only the message for libSadp.so is shown.
    if (error) {
      MessageBoxA(nullptr, ("Launara cannot start. " + *error).c_str(), kCaption, MB_OK | MB_ICONERROR);
      return 1;
    }
  }
  return AfxWinMain(app, argc, argv);
}
