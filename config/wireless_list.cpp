#include "view/launara_view.h"

void CLaunaraView::CB_GetWirelessInfoList(const VARIANT &) {}

std::string CLaunaraView::FormatWirelessList(const WirelessNetworkList &) const {
  return {};
}
