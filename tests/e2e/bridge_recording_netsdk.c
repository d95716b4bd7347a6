/* The device network library for the bridge's end-to-end tests: starts, refuses every login (with
 * LAUNARA_RECORDING_LOGIN set, accepts it), reads nothing and refuses every write. With
 * LAUNARA_RECORDING_LOGIN_WAITS set, a login waits as for a camera that went away, until the library is
 * stopped (or half a minute has passed). */
#include "tests/e2e/bridge_recording.h"

#include "sdk/include/hcnetsdk.h"

#include <pthread.h>
#include <stdlib.h>
#include <time.h>

static pthread_mutex_t stopMutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t stopped = PTHREAD_COND_INITIALIZER;
static int cleanedUp;

/* Each function logs its own name through RecordCall and returns a fixed result, without looking
   at its arguments. Nothing is remembered between calls, so they may come in any order, and a
   logout or read needs no earlier login. */
int NET_DVR_Init(void) {
  RecordCall("NET_DVR_Init");
  return 1;
}

int NET_DVR_Cleanup(void) {
  RecordCall("NET_DVR_Cleanup");
  pthread_mutex_lock(&stopMutex);
  cleanedUp = 1;
  pthread_cond_broadcast(&stopped);
  pthread_mutex_unlock(&stopMutex);
  return 1;
}

static void WaitForStop(void) {
  struct timespec until;
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += 30;
  pthread_mutex_lock(&stopMutex);
  while (!cleanedUp && pthread_cond_timedwait(&stopped, &stopMutex, &until) == 0) {
  }
  pthread_mutex_unlock(&stopMutex);
}

int32_t NET_DVR_Login_V30(const char *address, uint16_t port, const char *user, const char *password,
                          void *info) {
  (void)address;
  (void)port;
  (void)user;
  (void)password;
  (void)info;
  RecordCall("NET_DVR_Login_V30");
  if (getenv("LAUNARA_RECORDING_LOGIN_WAITS")) {
    WaitForStop();
    return -1;
  }
  return getenv("LAUNARA_RECORDING_LOGIN") ? 0 : -1;
}

int NET_DVR_Logout_V30(int32_t user_id) {
  (void)user_id;
  RecordCall("NET_DVR_Logout_V30");
  return 1;
}

int NET_DVR_GetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, void *buffer, uint32_t size,
                         uint32_t *returned) {
  (void)user_id;
  (void)command;
  (void)channel;
  (void)buffer;
  (void)size;
  (void)returned;
  RecordCall("NET_DVR_GetDVRConfig");
  /* The buffer and the returned size stay untouched, so the caller must not read them after this
     0. */
  return 0;
}

int NET_DVR_SetDVRConfig(int32_t user_id, uint32_t command, int32_t channel, const void *buffer,
                         uint32_t size) {
  (void)user_id;
  (void)command;
  (void)channel;
  (void)buffer;
  (void)size;
  RecordCall("NET_DVR_SetDVRConfig");
  return 0;
}

uint32_t NET_DVR_GetLastError(void) {
  RecordCall("NET_DVR_GetLastError");
  return 1;
}
