// CDocument and CArchive: the document of the single-document framework.
#pragma once

#include "platform/framework/cmd_target.h"

#include <iosfwd>
#include <string>

class CSingleDocTemplate;

// The stream a document is loaded from or stored to.
class CArchive {
public:
  enum Mode { load = 1, store = 0 };
  CArchive(std::iostream &stream, Mode mode) : stream_(stream), mode_(mode) {}
  BOOL IsStoring() const { return mode_ == store; }
  BOOL IsLoading() const { return mode_ == load; }
  std::iostream &Stream() { return stream_; }

private:
  std::iostream &stream_;
  Mode mode_;
};

class CDocument : public CCmdTarget {
public:
  // A new, empty, unmodified document with no file.
  virtual BOOL OnNewDocument();
  // Loads path through Serialize; FALSE (with a message box) when it cannot be read.
  virtual BOOL OnOpenDocument(const char *path);
  // Stores to path through Serialize; FALSE (with a message box) when it cannot be written.
  virtual BOOL OnSaveDocument(const char *path);
  virtual void Serialize(CArchive &archive);
  virtual void DeleteContents() {}

  void SetPathName(const char *path, BOOL addToRecentFiles = TRUE);
  const std::string &GetPathName() const { return m_strPathName; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // ID_FILE_SAVE: saves to the document's file, asking for one first when it has none.
  BOOL OnCmdMsg(UINT id) override;
  void OnFileSave();

  CSingleDocTemplate *m_pDocTemplate = nullptr;

protected:
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
};
