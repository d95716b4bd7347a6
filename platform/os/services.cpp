/*
 * Answers the Windows service calls on Linux. The global functions that take a handle turn null
 * away themselves, then pass the call to the current ServiceManager: the installed one, or else a
 * built-in one that opens but knows no service. The backend is looked up again on every call, so a
 * handle must be used and closed under the same backend that gave it.
 */
#include "platform/os/services.h"

#include "platform/os/replaceable.h"

namespace platform {

namespace {

// Linux has no service manager of the Windows kind: the manager opens, and no service of any name exists,
// as on a machine without them.
class SystemServiceManager : public ServiceManager {
public:
  // The address of manager_ is the handle: it is non-null and unlike any other object's, so Close
  // can recognise it. The int's value is never read.
  SC_HANDLE OpenManager(DWORD) override { return &manager_; }
  SC_HANDLE OpenService(SC_HANDLE, const std::string &, DWORD) override { return nullptr; }
  bool QueryStatus(SC_HANDLE, SERVICE_STATUS &) override { return false; }
  bool Control(SC_HANDLE, DWORD, SERVICE_STATUS &) override { return false; }
  bool Delete(SC_HANDLE) override { return false; }
  bool Close(SC_HANDLE handle) override { return handle == &manager_; }

private:
  int manager_ = 0;
};

} // namespace

ServiceManager &CurrentServiceManager() {
  return Replaceable<ServiceManager, SystemServiceManager>::Current();
}

void InstallServiceManager(ServiceManager *manager) {
  Replaceable<ServiceManager, SystemServiceManager>::Install(manager);
}

} // namespace platform

SC_HANDLE OpenSCManagerA(const char *, const char *, DWORD access) {
  return platform::CurrentServiceManager().OpenManager(access);
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, const char *name, DWORD access) {
  if (!manager || !name)
    return nullptr;
  return platform::CurrentServiceManager().OpenService(manager, name, access);
}

BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS *status) {
  // The null tests come first because status is dereferenced to make the backend's reference
  // parameter.
  return service && status && platform::CurrentServiceManager().QueryStatus(service, *status);
}

BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS *status) {
  return service && status && platform::CurrentServiceManager().Control(service, control, *status);
}

BOOL DeleteService(SC_HANDLE service) {
  return service && platform::CurrentServiceManager().Delete(service);
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
  return handle && platform::CurrentServiceManager().Close(handle);
}
