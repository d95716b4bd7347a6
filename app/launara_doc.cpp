/*
 * Leaves new documents to the framework and reads or writes nothing.
 */
#include "app/launara_doc.h"

BOOL CLaunaraDoc::OnNewDocument() {
  return CDocument::OnNewDocument();
}

void CLaunaraDoc::Serialize(CArchive &) {}
