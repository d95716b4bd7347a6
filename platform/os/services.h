// The service control manager calls that the start-up's service removal makes. Linux has no services of
// the Windows kind: the manager opens, and every service is missing.
#pragma once

#include "platform/os/win_types.h"

#include <string>

using SC_HANDLE = void *;

constexpr DWORD SC_MANAGER_ALL_ACCESS = 0x000F003F;
constexpr DWORD SERVICE_ALL_ACCESS = 0x000F01FF;
constexpr DWORD DELETE = 0x00010000;
constexpr DWORD SERVICE_STOPPED = 1;
constexpr DWORD SERVICE_START_PENDING = 2;
constexpr DWORD SERVICE_STOP_PENDING = 3;
constexpr DWORD SERVICE_RUNNING = 4;
constexpr DWORD SERVICE_CONTROL_STOP = 1;

struct SERVICE_STATUS {
  DWORD dwServiceType = 0;
  DWORD dwCurrentState = 0;
  DWORD dwControlsAccepted = 0;
  DWORD dwWin32ExitCode = 0;
  DWORD dwServiceSpecificExitCode = 0;
  DWORD dwCheckPoint = 0;
  DWORD dwWaitHint = 0;
};

// Opens the manager of the local machine (machine and database null); null on failure.
SC_HANDLE OpenSCManagerA(const char *machine, const char *database, DWORD access);
// Opens a service by its key name; null on failure.
SC_HANDLE OpenServiceA(SC_HANDLE manager, const char *name, DWORD access);
BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS *status);
// Sends control; status receives the service's new status.
BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS *status);
BOOL DeleteService(SC_HANDLE service);
BOOL CloseServiceHandle(SC_HANDLE handle);

namespace platform {

// The backend of the calls above; handles are the backend's own.
class ServiceManager {
public:
  virtual ~ServiceManager() = default;
  virtual SC_HANDLE OpenManager(DWORD access) = 0;
  virtual SC_HANDLE OpenService(SC_HANDLE manager, const std::string &name, DWORD access) = 0;
  virtual bool QueryStatus(SC_HANDLE service, SERVICE_STATUS &status) = 0;
  virtual bool Control(SC_HANDLE service, DWORD control, SERVICE_STATUS &status) = 0;
  virtual bool Delete(SC_HANDLE service) = 0;
  virtual bool Close(SC_HANDLE handle) = 0;
};

ServiceManager &CurrentServiceManager();
// Installs manager (nullptr: the system's again).
void InstallServiceManager(ServiceManager *manager);

} // namespace platform
