/* Device network library: login and numbered configuration records. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NET_DVR_API __attribute__((visibility("default")))

NET_DVR_API int NET_DVR_Init(void);
/* Closes every open session. */
NET_DVR_API int NET_DVR_Cleanup(void);
/* info: an 80-byte LoginInfoBlock. Negative: failed (see NET_DVR_GetLastError). */
NET_DVR_API int32_t NET_DVR_Login_V30(const char *address, uint16_t port, const char *user, const char *password,
                                      void *info);
NET_DVR_API int NET_DVR_Logout_V30(int32_t user_id);
/* Non-zero: buffer holds the record. */
NET_DVR_API int NET_DVR_GetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, void *buffer,
                                     uint32_t size, uint32_t *returned);
/* Non-zero: the camera took the record. */
NET_DVR_API int NET_DVR_SetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, const void *buffer,
                                     uint32_t size);
/* Code of the calling thread's last failure; 1 is a wrong user name or password. */
NET_DVR_API uint32_t NET_DVR_GetLastError(void);

#ifdef __cplusplus
}
#endif
