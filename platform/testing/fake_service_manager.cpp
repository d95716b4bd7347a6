/*
 * Answers service control calls from the services map that a test fills, so code that opens,
 * polls, stops and deletes services runs without a real manager. The two open calls hand out
 * invented handles and record a name for each in handles_; the other calls turn a handle back into
 * its name and look that up in services. Each call is journalled before its result is decided, so
 * refused calls appear too.
 */
#include "platform/testing/fake_service_manager.h"

#include "platform/testing/fake_clock.h"
#include "platform/testing/journal.h"

namespace platform::testing {

namespace {
const std::string kManager = "(manager)";
}

FakeServiceManager::FakeServiceManager() {
  InstallServiceManager(this);
}

FakeServiceManager::~FakeServiceManager() {
  InstallServiceManager(nullptr);
}

std::string FakeServiceManager::NameOf(SC_HANDLE handle) const {
  auto found = handles_.find(handle);
  return found == handles_.end() ? std::string() : found->second;
}

SC_HANDLE FakeServiceManager::OpenManager(DWORD access) {
  TheJournal().Add("OpenSCManager " + std::to_string(access));
  if (!managerOpens || access != SC_MANAGER_ALL_ACCESS)
    return nullptr;
  // The counter starts at 1 and never goes back, so no handle is null and a closed one is not
  // handed out again.
  auto *handle = reinterpret_cast<SC_HANDLE>(nextHandle_++);
  handles_[handle] = kManager;
  ++openHandles_;
  return handle;
}

SC_HANDLE FakeServiceManager::OpenService(SC_HANDLE manager, const std::string &name, DWORD access) {
  TheJournal().Add("OpenService " + name + " " + std::to_string(access));
  if (NameOf(manager) != kManager || !services.count(name))
    return nullptr;
  auto *handle = reinterpret_cast<SC_HANDLE>(nextHandle_++);
  handles_[handle] = name;
  ++openHandles_;
  return handle;
}

bool FakeServiceManager::QueryStatus(SC_HANDLE handle, SERVICE_STATUS &status) {
  const std::string name = NameOf(handle);
  TheJournal().Add("QueryServiceStatus " + name);
  // Time passes before the result is decided, so a failing read costs as much as a good one.
  if (clock)
    clock->Advance(queryCostMs);
  auto found = services.find(name);
  if (found == services.end() || found->second.queryFails || found->second.statuses.empty())
    return false;
  auto &statuses = found->second.statuses;
  status = statuses.front();
  // With statuses A, B the reads give A, B, B and so on; an empty queue fails above.
  if (statuses.size() > 1)
    statuses.pop_front();
  return true;
}

bool FakeServiceManager::Control(SC_HANDLE handle, DWORD control, SERVICE_STATUS &status) {
  const std::string name = NameOf(handle);
  TheJournal().Add("ControlService " + name + " " + std::to_string(control));
  auto found = services.find(name);
  if (found == services.end() || !found->second.acceptsStop)
    return false;
  status = found->second.afterStop;
  return true;
}

bool FakeServiceManager::Delete(SC_HANDLE handle) {
  const std::string name = NameOf(handle);
  TheJournal().Add("DeleteService " + name);
  auto found = services.find(name);
  if (found == services.end())
    return false;
  // Only marked: the entry stays in services, where the test can inspect it.
  found->second.deleted = true;
  return true;
}

bool FakeServiceManager::Close(SC_HANDLE handle) {
  const std::string name = NameOf(handle);
  TheJournal().Add("CloseServiceHandle " + name);
  // A second close of the same handle erases nothing and leaves the open count alone.
  if (handles_.erase(handle) == 0)
    return false;
  --openHandles_;
  return true;
}

} // namespace platform::testing
