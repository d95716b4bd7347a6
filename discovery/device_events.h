// The discovery library's event callback: keeps the view's live device list.
#pragma once

// record: a 500-byte DeviceRecord or null; user: the CLaunaraView handed to SADP_Start_V30.
void DeviceEventCallback(const void *record, void *user);
