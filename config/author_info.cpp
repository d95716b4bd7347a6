#include "view/launara_view.h"

void CLaunaraView::CB_SetAuthorInfo(const VARIANT &, const VARIANT &, const VARIANT &, const VARIANT &,
                                    const VARIANT &) {}
