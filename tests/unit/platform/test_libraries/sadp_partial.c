/* A discovery library that lacks SADP_SendInquiry and what follows it. */
#include "sdk/include/sadp.h"

int SADP_Start_V30(SadpDeviceCallback callback, int option, void *user) {
  (void)callback;
  (void)option;
  (void)user;
  return 1;
}
int SADP_Stop(void) {
  return 1;
}
