// The discovery library's event callback: keeps the view's live device list.
#pragma once

#include <cstdint>

// record: a 500-byte DeviceRecord or null; user: the CLaunaraView handed to SADP_Start_V30.
void DeviceEventCallback(const void *record, void *user);

// True when one of the record's eight validity texts ends within its first 64 bytes; reads no byte from
// offset 288 on. A record that fails is dropped before the lock is taken.
bool PassesValidityTest(const std::uint8_t *record);
