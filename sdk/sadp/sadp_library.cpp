// libSadp.so: the five C functions over one receive thread and one backend per protocol. The thread drives
// every backend's sockets and timers, and is the only caller of the program's callback.
#include "sdk/include/sadp.h"

#include "sdk/layout/address_change_record.h"
#include "sdk/layout/record_bytes.h"
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_library.h"
#include "sdk/sadp/native_discovery.h"
#include "sdk/sadp/sadp_errors.h"
#include "sdk/sadp/ws_discovery_backend.h"

#include <memory>
#include <mutex>
#include <vector>

namespace sdk::sadp {
namespace {

// The AddressChangeRecord that the program hands over.
namespace change = sdk::layout::address_change;

thread_local std::int32_t t_lastError = kSadpNoError;

// Everything the thread uses lives on the heap. A process that exits without SADP_Stop never destroys it,
// so the thread never meets a destroyed object while the process goes down.
using Library = DiscoveryLibrary;

// The library whose receive thread this is; null on every other thread.
thread_local Library *t_ownLibrary = nullptr;

int Fail(std::int32_t code) {
  t_lastError = code;
  return 0;
}

// The protocols, our own first: it is the one whose description a camera that speaks several gets.
std::vector<std::unique_ptr<DiscoveryBackend>> MakeBackends() {
  std::vector<std::unique_ptr<DiscoveryBackend>> backends;
  backends.push_back(std::make_unique<NativeDiscovery>());
  backends.push_back(std::make_unique<WsDiscovery>());
  return backends;
}

// Start and stop are rare and come from one thread; the lock keeps a stray second caller safe. A mutex
// has nothing to destroy at exit.
std::mutex g_lifecycle;
// Held through an address change, so that SADP_Stop waits for it rather than pull the library from under it.
std::mutex g_changes;
Library *g_library = nullptr;

} // namespace
} // namespace sdk::sadp

using namespace sdk::sadp;

extern "C" int SADP_Start_V30(SadpDeviceCallback callback, int /*option*/, void *user) {
  try {
    std::lock_guard lock(g_lifecycle);
    if (!callback)
      return Fail(kSadpInvalidParameter);
    if (g_library)
      return 0; // started already; the first start stays in force
    auto library = std::make_unique<Library>(callback, user);
    if (!library->Open(MakeBackends()))
      return Fail(kSadpNetworkFailure);
    library->thread = std::thread([raw = library.get()] {
      t_ownLibrary = raw;
      try {
        raw->Run();
      } catch (...) { // the thread ends; SADP_Stop still finds it to join
      }
    });
    g_library = library.release();
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_Stop(void) {
  // The callback cannot wait for its own thread to end, nor for a lock that a stopping caller holds.
  if (t_ownLibrary)
    return Fail(kSadpInvalidParameter);
  try {
    std::lock_guard changes(g_changes);
    std::lock_guard lock(g_lifecycle);
    if (!g_library)
      return Fail(kSadpNotStarted);
    g_library->RequestStop();
    g_library->thread.join();
    delete g_library;
    g_library = nullptr;
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_SendInquiry(void) {
  // From the callback: its own library is alive, and a stopping caller may hold the lock meanwhile.
  if (t_ownLibrary) {
    t_ownLibrary->RequestInquiry();
    return 1;
  }
  std::lock_guard lock(g_lifecycle);
  if (!g_library)
    return Fail(kSadpNotStarted);
  g_library->RequestInquiry();
  return 1;
}

extern "C" int SADP_ModifyDeviceNetParam(const char *mac, const char *password, const void *record) {
  try {
    if (!mac || !password || !record)
      return Fail(kSadpInvalidParameter);
    const auto address = ParseMac(mac);
    if (!address)
      return Fail(kSadpInvalidParameter);
    std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t *>(record), change::kSize);
    AddressSettings settings;
    settings.address = record_bytes::ReadText(bytes, change::kAddress, change::kTextWidth);
    settings.mask = record_bytes::ReadText(bytes, change::kMask, change::kTextWidth);
    settings.gateway = record_bytes::ReadText(bytes, change::kGateway, change::kTextWidth);
    settings.loginPort = record_bytes::ReadU16(bytes, change::kLoginPort);
    settings.dhcp = bytes[change::kDhcp] == 1;
    settings.httpPort = record_bytes::ReadU16(bytes, change::kHttpPort);

    // The exchange takes seconds; it holds no lock that the receive thread or an inquiry needs.
    std::lock_guard changes(g_changes);
    Library *library;
    {
      std::lock_guard lock(g_lifecycle);
      library = g_library;
    }
    if (!library)
      return Fail(kSadpNotStarted);
    const auto code = library->ChangeAddress(*address, password, settings);
    if (code != kSadpNoError)
      return Fail(code);
    t_lastError = kSadpNoError;
    return 1;
  } catch (...) {
    return Fail(kSadpNetworkFailure);
  }
}

extern "C" int SADP_GetLastError(void) {
  return t_lastError;
}
