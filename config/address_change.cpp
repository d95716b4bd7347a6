#include "view/launara_view.h"

void CLaunaraView::CB_SetNetworkAddressInfo(const VARIANT &, const VARIANT &, const VARIANT &,
                                            const VARIANT &, const VARIANT &, const VARIANT &,
                                            const VARIANT &) {}
