// CLaunaraDoc: the empty document; it holds no data and is never modified.
#pragma once

#include "platform/framework/afxwin.h"

class CLaunaraDoc : public CDocument {
public:
  BOOL OnNewDocument() override;
  void Serialize(CArchive &archive) override;
};
