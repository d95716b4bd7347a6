/*
 * Loads and saves by wrapping a file stream in an archive and passing it to the virtual Serialize,
 * which stores nothing until a derived class overrides it. OnOpenDocument and OnSaveDocument leave
 * the path alone; their callers set it with SetPathName after success.
 */
#include "platform/framework/document.h"

#include "platform/framework/commands.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
#include "platform/os/desktop.h"

#include <fstream>
#include <sstream>

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char *path) {
  std::fstream file(path, std::ios::in | std::ios::binary);
  if (!file) {
    AfxMessageBox(("Cannot open the document " + std::string(path) + ".").c_str(), MB_ICONERROR);
    return FALSE;
  }
  // The old contents are dropped only once the file is open, so a path that cannot be opened
  // leaves the document as it was.
  DeleteContents();
  CArchive archive(file, CArchive::load);
  Serialize(archive);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char *path) {
  std::fstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file) {
    AfxMessageBox(("Cannot save the document " + std::string(path) + ".").c_str(), MB_ICONERROR);
    return FALSE;
  }
  CArchive archive(file, CArchive::store);
  Serialize(archive);
  // Forces buffered bytes out now, so that a write error such as a full disk shows in the stream's
  // state before the document is marked unmodified.
  file.flush();
  if (!file) {
    AfxMessageBox(("Cannot save the document " + std::string(path) + ".").c_str(), MB_ICONERROR);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::Serialize(CArchive &) {}

void CDocument::SetPathName(const char *path, BOOL addToRecentFiles) {
  m_strPathName = path ? path : "";
  if (addToRecentFiles && !m_strPathName.empty())
    if (auto *app = AfxGetApp())
      app->AddToRecentFileList(m_strPathName.c_str());
}

BOOL CDocument::OnCmdMsg(UINT id) {
  if (id != ID_FILE_SAVE)
    return FALSE;
  OnFileSave();
  // TRUE even when the chooser was cancelled or the save failed: the command was handled, and the
  // frame stops offering it to other targets.
  return TRUE;
}

void CDocument::OnFileSave() {
  std::string path = m_strPathName;
  if (path.empty()) {
    std::string suggested =
        m_pDocTemplate ? m_pDocTemplate->GetDocString(CSingleDocTemplate::fileNewName) : "";
    auto *app = AfxGetApp();
    auto chosen = platform::CurrentDesktop().ChooseFileToSave(
        app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr, suggested);
    if (!chosen)
      return;
    path = *chosen;
  }
  // The path is taken over only after a successful save, so a failed first save asks for a file
  // again next time.
  if (OnSaveDocument(path.c_str()))
    SetPathName(path.c_str());
}
