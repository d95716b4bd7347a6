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

/* Beyond the fixed set: looked up by name by whoever wants it. Allows (allow non-zero) or forbids again a
   new password or a Wi-Fi key going unencrypted to the camera of this login, which only an ONVIF camera
   without HTTPS needs; without it such a write fails with code 34 and sends nothing secret. Per login
   handle, forgotten with it; a native login never sends a secret in the clear and takes it as a no-op.
   Non-zero: done; 0 with code 3 for a handle that is not open. */
NET_DVR_API int NET_DVR_AllowUnencryptedSecrets(int32_t user_id, int allow);

#ifdef __cplusplus
}
#endif
