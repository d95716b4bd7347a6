#include "platform/framework/win_app.h"

#include "platform/browser/browser_control.h"
#include "platform/framework/commands.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_loop.h"
#include "platform/framework/resources.h"
#include "platform/framework/settings.h"
#include "platform/os/desktop.h"
#include "platform/os/nested_loop.h"
#include "platform/os/termination.h"
#include "platform/os/user_interface.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// Set by the CWinApp constructed last and cleared by its destructor; null outside that time, which
// the Afx functions allow for.
CWinApp *theApplication = nullptr;
bool terminationRequested = false;

// Termination signals are taken on a thread of their own, so that one that comes while the user-interface
// thread blocks (the search's wait, a library call) still reaches what blocks it; the close itself runs on
// the user-interface thread, from its loop.
class TerminationSignals {
public:
  TerminationSignals() : context_(g_main_context_new()) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      GSource *source = g_unix_signal_source_new(signal);
      g_source_set_callback(source, &OnSignal, nullptr, nullptr);
      g_source_attach(source, context_);
      g_source_unref(source);
    }
    // Its own iterations rather than a GMainLoop: a quit that came before the loop ran would be lost.
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      while (!stop_)
        g_main_context_iteration(context_, TRUE);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~TerminationSignals() {
    stop_ = true;
    g_main_context_wakeup(context_);
    thread_.join();
    // Its sources go with it: the signals' default handling does not come back, as with g_source_remove.
    g_main_context_unref(context_);
  }
  TerminationSignals(const TerminationSignals &) = delete;
  TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
  static gboolean OnSignal(gpointer) {
    platform::NoteTermination();
    g_main_context_invoke(nullptr, &OnUserInterfaceThread, nullptr);
    return G_SOURCE_CONTINUE;
  }
  static gboolean OnUserInterfaceThread(gpointer) {
    platform::RequestTermination();
    return G_SOURCE_REMOVE;
  }

  GMainContext *context_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};
constexpr const char *kRecentFiles = "Recent File List";
} // namespace

void CCommandLineInfo::ParseParam(const std::string &argument) {
  if (argument == "--automation") {
    m_bAutomation = true;
  } else if (!argument.empty() && argument[0] == '-') {
    m_strError = "Unknown option: " + argument;
    m_nShellCommand = FileNothing;
  } else if (m_strFileName.empty()) {
    m_strFileName = argument;
    // A file name after a bad option is stored but must not bring FileOpen back: "-x a.htm" stays
    // FileNothing with its error.
    if (m_strError.empty())
      m_nShellCommand = FileOpen;
  } else {
    m_strError = "Only one document can be opened: " + argument;
    m_nShellCommand = FileNothing;
  }
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *controls) {
  // Only checks that the caller filled in the structure's size; nothing is registered.
  return controls && controls->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

CWinApp::CWinApp(const char *appName) {
  if (appName)
    m_pszAppName = appName;
  theApplication = this;
  terminationRequested = false;
  platform::ClearTermination();
}

CWinApp::~CWinApp() {
  // The template is destroyed by hand so that it goes while the other members still exist; left to
  // member order, the recent-file list would go before it.
  docTemplate_.reset();
  if (theApplication == this)
    theApplication = nullptr;
}

BOOL CWinApp::InitInstance() {
  if (m_pszAppName.empty())
    m_pszAppName = LoadResourceString(AFX_IDS_APP_TITLE);
  return TRUE;
}

int CWinApp::Run() {
  // A termination request that came while the program started closes the window before the loop.
  if (terminationRequested)
    if (auto *frame = dynamic_cast<CFrameWnd *>(m_pMainWnd))
      frame->OnClose();
  // Without a main window nothing would be there to end the loop, so it is not entered.
  if (m_pMainWnd)
    platform::CurrentMessageLoop().Run();
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  return 0;
}

void CWinApp::SetRegistryKey(const char *key) {
  m_pszRegistryKey = key ? key : "";
  // The name is part of the settings path, so it is needed here even if InitInstance has not yet
  // filled it in.
  if (m_pszAppName.empty())
    m_pszAppName = LoadResourceString(AFX_IDS_APP_TITLE);
  m_pszProfileName = m_pszAppName;
  platform::CurrentSettings().Open(m_pszRegistryKey, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  maxRecentFiles_ = maxFiles;
  recentFiles_.clear();
  // Entries are numbered from 1 and gaps are closed up: with only File1 and File3 stored, the list
  // holds those two in that order.
  for (UINT i = 1; i <= maxFiles; ++i)
    if (auto path = platform::CurrentSettings().Read(kRecentFiles, "File" + std::to_string(i));
        path && !path->empty())
      recentFiles_.push_back(*path);
}

void CWinApp::AddToRecentFileList(const char *path) {
  // The limit is 0 until LoadStdProfileSettings has run, so nothing is recorded before that.
  if (maxRecentFiles_ == 0 || !path || !*path)
    return;
  // Removing the path first moves a known file to the front instead of listing it twice: A, B, C
  // followed by opening C gives C, A, B.
  recentFiles_.erase(std::remove(recentFiles_.begin(), recentFiles_.end(), path), recentFiles_.end());
  recentFiles_.insert(recentFiles_.begin(), path);
  if (recentFiles_.size() > maxRecentFiles_)
    recentFiles_.resize(maxRecentFiles_);
  // Slots past the end of the list are written too, so that an old entry there does not return at
  // the next start.
  for (UINT i = 0; i < maxRecentFiles_; ++i)
    platform::CurrentSettings().Write(kRecentFiles, "File" + std::to_string(i + 1),
                                      i < recentFiles_.size() ? recentFiles_[i] : "");
}

// Takes ownership; a second call destroys the template added before.
void CWinApp::AddDocTemplate(CSingleDocTemplate *docTemplate) {
  docTemplate_.reset(docTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo &info) {
  for (const auto &argument : m_arguments)
    info.ParseParam(argument);
  m_bAutomation = info.m_bAutomation;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo &info) {
  if (!info.m_strError.empty()) {
    std::fprintf(stderr, "%s\n", info.m_strError.c_str());
    return FALSE;
  }
  switch (info.m_nShellCommand) {
  case CCommandLineInfo::FileNew:
    OnFileNew();
    // OnFileNew returns nothing, so success is judged by whether a main window exists afterwards.
    return m_pMainWnd != nullptr;
  case CCommandLineInfo::FileOpen:
    return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
  case CCommandLineInfo::FileNothing:
    return TRUE;
  }
  return FALSE;
}

BOOL CWinApp::OnCmdMsg(UINT id) {
  switch (id) {
  case ID_FILE_NEW:
    OnFileNew();
    return TRUE;
  case ID_FILE_OPEN:
    OnFileOpen();
    return TRUE;
  default:
    return FALSE;
  }
}

void CWinApp::OnFileNew() {
  if (docTemplate_)
    docTemplate_->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  auto chosen = platform::CurrentDesktop().ChooseFileToOpen(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
  if (chosen)
    OpenDocumentFile(chosen->c_str());
}

CDocument *CWinApp::OpenDocumentFile(const char *path) {
  return docTemplate_ ? docTemplate_->OpenDocumentFile(path) : nullptr;
}

CWinApp *AfxGetApp() {
  return theApplication;
}

CWnd *AfxGetMainWnd() {
  return theApplication ? theApplication->m_pMainWnd : nullptr;
}

const char *AfxGetAppName() {
  return theApplication ? theApplication->m_pszAppName.c_str() : "";
}

int AfxMessageBox(const char *text, UINT type) {
  CWnd *main = AfxGetMainWnd();
  return MessageBoxA(main ? main->GetSafeHwnd() : nullptr, text, AfxGetAppName(), type);
}

BOOL AfxOleInit() {
  return TRUE;
}

void AfxEnableControlContainer() {}

namespace platform {

void RequestTermination() {
  terminationRequested = true;
  NoteTermination();
  // No one may be there to answer what waits: every box is answered with OK and every chooser cancelled,
  // also those that open on the way out, until the close has been carried out.
  NestedLoop::EndAll();
  if (auto *frame = dynamic_cast<CFrameWnd *>(AfxGetMainWnd()))
    frame->OnClose();
}

bool InitUserInterface(int *argc, char ***argv) {
  PrepareBrowserEngine();
  // Unlike gtk_init, this reports a missing display instead of ending the program.
  const bool up = gtk_init_check(argc, argv);
  SetUserInterfaceUp(up);
  return up;
}

} // namespace platform

int AfxWinMain(CWinApp &app, int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    app.m_arguments.emplace_back(argv[i]);
  TerminationSignals signals;
  int status = 1;
  if (app.InitInstance()) {
    status = app.Run();
  } else {
    // A window the failed start left is closed as its close button would close it.
    if (auto *frame = dynamic_cast<CFrameWnd *>(app.m_pMainWnd))
      frame->DestroyWindow();
    app.ExitInstance();
  }
  return status;
}
