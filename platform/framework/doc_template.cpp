/*
 * Keeps one document and one frame for the template's lifetime: the first open builds them from
 * the run-time classes, and later opens load into the same document. A successful open ends in the
 * frame's initial update, which makes the view load again. On the first open makeVisible has no
 * effect.
 */
#include "platform/framework/doc_template.h"

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass *documentClass,
                                       const CRuntimeClass *frameClass, const CRuntimeClass *viewClass)
    : resourceId_(resourceId), documentClass_(documentClass), frameClass_(frameClass), viewClass_(viewClass) {
}

CSingleDocTemplate::~CSingleDocTemplate() {
  // The frame's view may still use the document while it is torn down.
  frame_.reset();
  document_.reset();
}

// For "Title\nDoc\nNew", index 1 moves begin to 6, finds the next newline at 9 and returns the 3
// characters "Doc". The last part has no newline after it, and substr stops at the string's end;
// an index past the last part gives an empty string.
std::string CSingleDocTemplate::GetDocString(DocStringIndex index) const {
  const std::string all = LoadResourceString(resourceId_);
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) {
    begin = all.find('\n', begin);
    if (begin == std::string::npos)
      return {};
    ++begin;
  }
  return all.substr(begin, all.find('\n', begin) - begin);
}

CDocument *CSingleDocTemplate::OpenDocumentFile(const char *path, BOOL makeVisible) {
  const bool first = !document_;
  if (first) {
    std::unique_ptr<CObject> object(documentClass_->CreateObject());
    auto *document = dynamic_cast<CDocument *>(object.get());
    if (!document)
      return nullptr;
    // Ownership moves only after the cast has succeeded, so an object of the wrong class is
    // deleted by its unique_ptr.
    object.release();
    document_.reset(document);
    document_->m_pDocTemplate = this;

    std::unique_ptr<CObject> frameObject(frameClass_->CreateObject());
    auto *frame = dynamic_cast<CFrameWnd *>(frameObject.get());
    if (!frame)
      return nullptr;
    frameObject.release();
    frame_.reset(frame);
    CCreateContext context;
    context.m_pNewViewClass = viewClass_;
    context.m_pCurrentDoc = document_.get();
    context.m_pNewDocTemplate = this;
    if (!frame_->LoadFrame(resourceId_, &context)) {
      // Both go, frame first, so that the next call counts as a first open and builds them again.
      frame_.reset();
      document_.reset();
      return nullptr;
    }
    if (auto *app = AfxGetApp(); app && !app->m_pMainWnd)
      app->m_pMainWnd = frame_.get();
  }
  if (!path) {
    if (!document_->OnNewDocument())
      return nullptr;
  } else {
    if (!document_->OnOpenDocument(path)) {
      if (!first)
        return document_.get();
      // The frame was made for this document alone: it goes as a close takes it, view and all.
      frame_.reset();
      document_.reset();
      return nullptr;
    }
    // Reached only after a successful load, so a failed one adds nothing to the recent files.
    document_->SetPathName(path);
  }
  // Every new or opened document gets the view's initial update: the page loads again.
  frame_->InitialUpdateFrame(document_.get(), makeVisible && !first);
  return document_.get();
}
