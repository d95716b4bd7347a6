#include "view/launara_view.h"

void CLaunaraView::CB_SearchIPCam() {}

void CLaunaraView::CB_GetIPCamList() {}
