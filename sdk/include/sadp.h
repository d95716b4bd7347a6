/* Discovery library: finds cameras on the segment and changes a camera's address by its MAC. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SADP_API __attribute__((visibility("default")))

/* record: a 500-byte DeviceRecord, valid during the call only. */
typedef void (*SadpDeviceCallback)(const void *record, void *user);

/* Starts the receive thread; events reach callback from it. Non-zero: started. */
SADP_API int SADP_Start_V30(SadpDeviceCallback callback, int option, void *user);
/* Returns once the thread has ended: no callback runs or follows. */
SADP_API int SADP_Stop(void);
/* Asks every camera on every IPv4 interface to answer. */
SADP_API int SADP_SendInquiry(void);
/* record: a 436-byte AddressChangeRecord. Non-zero: the camera applied the change. */
SADP_API int SADP_ModifyDeviceNetParam(const char *mac, const char *password, const void *record);
/* Code of the calling thread's last failure. */
SADP_API int SADP_GetLastError(void);

#ifdef __cplusplus
}
#endif
