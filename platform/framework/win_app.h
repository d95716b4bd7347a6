// CWinApp: the application object, its start, its commands (New, Open, About), the recent-file list and
// the command line.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/os/win_types.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class CSingleDocTemplate;
class CDocument;

// What the command line asks for, by the framework's rules.
class CCommandLineInfo {
public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };
  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  // --automation: WebDriver may drive the window.
  bool m_bAutomation = false;
  // A clear text when the command line cannot be carried out; empty otherwise.
  std::string m_strError;

  // Takes one argument of the command line.
  virtual void ParseParam(const std::string &argument);
  virtual ~CCommandLineInfo() = default;
};

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *controls);

class CWinApp : public CCmdTarget {
public:
  // appName null: the name comes from string AFX_IDS_APP_TITLE.
  explicit CWinApp(const char *appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  // The message loop until the main window is gone; returns the exit status.
  virtual int Run();
  virtual int ExitInstance();

  void SetRegistryKey(const char *key);
  // Reads the recent-file list, at most maxFiles entries, from the settings.
  void LoadStdProfileSettings(UINT maxFiles = 4);
  void AddDocTemplate(CSingleDocTemplate *docTemplate);
  void ParseCommandLine(CCommandLineInfo &info);
  BOOL ProcessShellCommand(CCommandLineInfo &info);

  // ID_FILE_NEW, ID_FILE_OPEN.
  BOOL OnCmdMsg(UINT id) override;
  void OnFileNew();
  void OnFileOpen();
  CDocument *OpenDocumentFile(const char *path);
  void AddToRecentFileList(const char *path);
  const std::vector<std::string> &RecentFiles() const { return recentFiles_; }

  std::string m_pszAppName;
  std::string m_pszRegistryKey;
  std::string m_pszProfileName;
  CWnd *m_pMainWnd = nullptr;
  // The command line, as the program's main received it (without the program name).
  std::vector<std::string> m_arguments;
  bool m_bAutomation = false;

protected:
  CSingleDocTemplate *DocTemplate() const { return docTemplate_.get(); }

private:
  std::unique_ptr<CSingleDocTemplate> docTemplate_;
  std::vector<std::string> recentFiles_;
  UINT maxRecentFiles_ = 0;
};

CWinApp *AfxGetApp();
CWnd *AfxGetMainWnd();
const char *AfxGetAppName();
// A message box owned by the main window, captioned with the application's name.
int AfxMessageBox(const char *text, UINT type = 0);
BOOL AfxOleInit();
void AfxEnableControlContainer();
// Starts the user interface, runs app (InitInstance, then Run) and returns the exit status: non-zero when
// the start failed.
int AfxWinMain(CWinApp &app, int argc, char **argv);

namespace platform {
// Brings up the toolkit; false when no display can be had (message boxes then go to the standard error).
bool InitUserInterface(int *argc, char ***argv);
// What SIGTERM, SIGINT and SIGHUP ask: ends every modal loop, then closes the main window as its close
// button does, so that both libraries stop and the page bridge's folder goes. Before the window exists,
// the request is kept for Run.
void RequestTermination();
} // namespace platform
