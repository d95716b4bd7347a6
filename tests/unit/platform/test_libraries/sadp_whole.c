/* A discovery library with every function, that does nothing. */
#include "sdk/include/sadp.h"

int SADP_Start_V30(SadpDeviceCallback callback, int option, void *user) {
  (void)callback;
  (void)user;
  return option == 1 ? 7 : 0;
}
int SADP_Stop(void) {
  return 1;
}
int SADP_SendInquiry(void) {
  return 1;
}
int SADP_ModifyDeviceNetParam(const char *mac, const char *password, const void *record) {
  (void)mac;
  (void)password;
  (void)record;
  return 1;
}
int SADP_GetLastError(void) {
  return 0;
}
