#include "discovery/device_events.h"

#include "view/launara_view.h"

void DeviceEventCallback(const void *record, void *user) {
  (void)record;
  (void)user;
}
