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

/* Beyond the fixed set, looked up by name: the rules a new password must keep on the camera of this login,
   as the camera states them, so that a person told that a password was refused (code 33) is told why. */
typedef struct {
  int32_t minLength;         /* characters at least */
  int32_t upperCase;         /* upper-case letters at least */
  int32_t digits;            /* digits at least */
  int32_t specialCharacters; /* printable characters that are neither letters nor digits, at least */
  int32_t noUserName;        /* non-zero: the password may not contain the account's name */
} NET_DVR_PASSWORD_RULES;
/* Non-zero: rules filled. 0 with code 3 for a handle that is not open, 4 where the camera states no rules
   (our own protocol's cameras take any password of 1 to 16 bytes). */
NET_DVR_API int NET_DVR_GetPasswordRules(int32_t user_id, NET_DVR_PASSWORD_RULES *rules);

#ifdef __cplusplus
}
#endif
