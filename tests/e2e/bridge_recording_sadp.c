/* The discovery library for the bridge's end-to-end tests: starts, accepts every address change, and finds
 * no camera; with LAUNARA_RECORDING_CAMERA set, one camera answers each inquiry. */
#include "tests/e2e/bridge_recording.h"

#include "sdk/include/sadp.h"

#include <stdlib.h>

static SadpDeviceCallback deviceCallback;
static void *deviceUser;

/* The camera 02-00-00-00-00-01 at 192.168.1.64:8000, as a record that has just appeared. */
static void AnswerInquiry(void) {
  unsigned char record[500] = {0};
  memcpy(record, "IPC", 3);
  memcpy(record + 60, "02-00-00-00-00-01", 17);
  memcpy(record + 80, "192.168.1.64", 12);
  record[116] = 8000 & 0xff;
  record[117] = 8000 >> 8;
  record[272] = 1;
  deviceCallback(record, deviceUser);
}

int SADP_Start_V30(SadpDeviceCallback callback, int option, void *user) {
  (void)option;
  deviceCallback = callback;
  deviceUser = user;
  RecordCall("SADP_Start_V30");
  return 1;
}

int SADP_Stop(void) {
  RecordCall("SADP_Stop");
  deviceCallback = NULL;
  return 1;
}

int SADP_SendInquiry(void) {
  RecordCall("SADP_SendInquiry");
  if (getenv("LAUNARA_RECORDING_CAMERA") && deviceCallback)
    AnswerInquiry();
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
