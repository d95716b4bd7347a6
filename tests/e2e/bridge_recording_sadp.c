/* The discovery library for the bridge's end-to-end tests: starts, finds no camera, accepts every address
 * change. */
#include "tests/e2e/bridge_recording.h"

#include "sdk/include/sadp.h"

int SADP_Start_V30(SadpDeviceCallback callback, int option, void *user) {
  (void)callback;
  (void)option;
  (void)user;
  RecordCall("SADP_Start_V30");
  return 1;
}

int SADP_Stop(void) {
  RecordCall("SADP_Stop");
  return 1;
}

int SADP_SendInquiry(void) {
  RecordCall("SADP_SendInquiry");
  return 1;
}

int SADP_ModifyDeviceNetParam(const char *mac, const char *password, const void *record) {
  (void)mac;
  (void)password;
  (void)record;
  RecordCall("SADP_ModifyDeviceNetParam");
  return 1;
}

int SADP_GetLastError(void) {
  RecordCall("SADP_GetLastError");
  return 0;
}
