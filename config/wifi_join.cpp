#include "view/launara_view.h"

void CLaunaraView::CB_AddCameraToWifi(const VARIANT &, const VARIANT &, const VARIANT &) {}

bool CLaunaraView::IsNetworkListed(const std::string &) const {
  return false;
}

bool CLaunaraView::IsKeyLengthInvalid(const std::string &, const std::string &) const {
  return false;
}
