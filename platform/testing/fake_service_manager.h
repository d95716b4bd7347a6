// A service control manager whose services a test scripts: which exist, the statuses they report in turn,
// whether they accept the stop request. Every call goes to the journal.
#pragma once

#include "platform/os/services.h"

#include <deque>
#include <map>
#include <string>

namespace platform::testing {

class FakeClock;

struct FakeService {
  // Statuses reported by QueryServiceStatus in turn; the last one repeats.
  std::deque<SERVICE_STATUS> statuses;
  bool queryFails = false;
  bool acceptsStop = true;
  // The status ControlService returns when it accepts the stop.
  SERVICE_STATUS afterStop{0, SERVICE_STOP_PENDING, 0, 0, 0, 0, 0};
  bool deleted = false;
};

class FakeServiceManager : public ServiceManager {
public:
  // Installs itself; the destructor restores the previous manager.
  FakeServiceManager();
  ~FakeServiceManager() override;

  // No rights: the manager cannot be opened with full access.
  bool managerOpens = true;
  std::map<std::string, FakeService> services;
  // Each status read moves this clock by queryCostMs, as a real read takes time.
  FakeClock *clock = nullptr;
  DWORD queryCostMs = 0;
  int openHandles() const { return openHandles_; }

  SC_HANDLE OpenManager(DWORD access) override;
  SC_HANDLE OpenService(SC_HANDLE manager, const std::string &name, DWORD access) override;
  bool QueryStatus(SC_HANDLE service, SERVICE_STATUS &status) override;
  bool Control(SC_HANDLE service, DWORD control, SERVICE_STATUS &status) override;
  bool Delete(SC_HANDLE service) override;
  bool Close(SC_HANDLE handle) override;

private:
  std::string NameOf(SC_HANDLE handle) const;
  std::map<SC_HANDLE, std::string> handles_;
  int openHandles_ = 0;
  std::size_t nextHandle_ = 1;
};

} // namespace platform::testing
