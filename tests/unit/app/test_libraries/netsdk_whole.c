/* A device network library with every function, that does nothing. */
#include "sdk/include/hcnetsdk.h"

int NET_DVR_Init(void) {
  return 1;
}
int NET_DVR_Cleanup(void) {
  return 1;
}
int32_t NET_DVR_Login_V30(const char *address, uint16_t port, const char *user, const char *password,
                          void *info) {
  (void)address;
  (void)port;
  (void)user;
  (void)password;
  (void)info;
  /* A negative id is what NET_DVR_Logout_V30 turns down: it returns 0 for -1 and 1 for any id from
     0 up. */
  return -1;
}
int NET_DVR_Logout_V30(int32_t user_id) {
  return user_id >= 0;
}
int NET_DVR_GetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, void *buffer, uint32_t size,
                         uint32_t *returned) {
  (void)user_id;
  (void)command;
  (void)channel;
  (void)buffer;
  (void)size;
  (void)returned;
  /* Returns 0, where Init and Cleanup return 1, and writes neither the buffer nor *returned, so
     both still hold what the caller put there. */
  return 0;
}
int NET_DVR_SetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, const void *buffer,
                         uint32_t size) {
  (void)user_id;
  (void)command;
  (void)channel;
  (void)buffer;
  (void)size;
  return 0;
}
uint32_t NET_DVR_GetLastError(void) {
  return 0;
}
