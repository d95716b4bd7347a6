// CSingleDocTemplate: makes the one document, frame and view of a single-document program.
#pragma once

#include "platform/framework/cmd_target.h"

#include <memory>
#include <string>

class CDocument;
class CFrameWnd;

class CSingleDocTemplate : public CCmdTarget {
public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  CSingleDocTemplate(UINT resourceId, const CRuntimeClass *documentClass, const CRuntimeClass *frameClass,
                     const CRuntimeClass *viewClass);
  ~CSingleDocTemplate() override;

  // With path null: a new empty document (the first time with its frame and view); else the file at
  // path. The view's initial update runs each time. Null on failure.
  CDocument *OpenDocumentFile(const char *path, BOOL makeVisible = TRUE);
  // Part index of string resource id, newline-separated.
  std::string GetDocString(DocStringIndex index) const;

  UINT ResourceId() const { return resourceId_; }
  CDocument *Document() const { return document_.get(); }
  CFrameWnd *Frame() const { return frame_.get(); }

private:
  UINT resourceId_;
  const CRuntimeClass *documentClass_;
  const CRuntimeClass *frameClass_;
  const CRuntimeClass *viewClass_;
  std::unique_ptr<CDocument> document_;
  std::unique_ptr<CFrameWnd> frame_;
};
