#include "view/launara_view.h"

void CLaunaraView::OnTimer(UINT_PTR) {}

void CLaunaraView::FillWirelessConfig(WirelessConfigRecord &) const {}
