// Exhausted memory while the live list grows or the search copies it: the lock is left, the lists stay
// whole, and the search ends with the out-of-memory error. This binary replaces the allocation functions
// so that a test can make large allocations fail.
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Allocations of at least this many bytes fail; zero lets every one through.
std::atomic<std::size_t> failFrom{0};

void *Allocate(std::size_t size) {
  const std::size_t limit = failFrom.load();
  if (limit != 0 && size >= limit)
    throw std::bad_alloc();
  if (void *memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size) {
  return Allocate(size);
}
void *operator new[](std::size_t size) {
  return Allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void *memory) noexcept {
  std::free(memory);
}
void operator delete[](void *memory) noexcept {
  std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}

namespace {

using discoverytest::DeviceFields;
using discoverytest::MakeDevice;

const DeviceRecord kHall = MakeDevice({"DS-1", "02-00-00-00-00-01", "Hall", "192.168.1.64", "A1", "B1"}, 1);
const DeviceRecord kYard = MakeDevice({"DS-2", "02-00-00-00-00-02", "Yard", "192.168.1.65", "A2", "B2"}, 1);

struct FailingAllocations {
  explicit FailingAllocations(std::size_t from) { failFrom = from; }
  ~FailingAllocations() { failFrom = 0; }
};

// Delivers from a thread of its own, as the library does; it would wait forever on a lock left taken, and
// the test's time limit ends it.
void DeliverFromLibraryThread(testsupport::FakeSadp &sadp, const DeviceRecord &record) {
  std::thread([&] { sadp.Deliver(record.bytes.data()); }).join();
}

TEST(DiscoveryMemory, AppendThatFindsNoMemoryDropsTheEventAndLeavesTheLock) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  {
    FailingAllocations failing(DeviceRecord::kSize);
    harness.sadp.Deliver(kHall.bytes.data());
  }
  EXPECT_TRUE(view.m_liveDevices.empty());
  DeliverFromLibraryThread(harness.sadp, kYard);
  EXPECT_EQ(view.m_liveDevices, std::vector<DeviceRecord>{kYard});
}

TEST(DiscoveryMemory, SearchThatFindsNoMemoryEndsWithTheErrorAndListsNothing) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.BuildAndLoad();
  harness.Page().Define("CB_ResultSearchIPCam");
  harness.Page().Define("CB_ResultNetworkCardInfo");
  harness.sadp.Deliver(kHall.bytes.data());
  ASSERT_EQ(harness.Call("CB_SearchIPCam"), S_OK);
  harness.sadp.Deliver(kYard.bytes.data());
  harness.sadp.Deliver(kHall.bytes.data());
  harness.Page().ClearCalls();

  // The copy of three records is the search's only allocation that large.
  harness.clock.onSleep = [&](DWORD) {
    if (harness.clock.Sleeps().size() == 4)
      failFrom = 2 * DeviceRecord::kSize;
  };
  HRESULT error = S_OK;
  EXPECT_EQ(harness.Call("CB_SearchIPCam", {}, &error), DISP_E_EXCEPTION);
  failFrom = 0;
  EXPECT_EQ(error, E_OUTOFMEMORY);
  EXPECT_TRUE(harness.Page().Calls().empty());
  // The last search's list and texts went together; nothing of it points at a camera any more.
  EXPECT_TRUE(view.m_listedDevices.empty());
  EXPECT_EQ(view.m_strCamList, "");
  EXPECT_EQ(view.m_strNicList, "");

  harness.clock.onSleep = nullptr;
  DeliverFromLibraryThread(harness.sadp, MakeDevice({"DS-3", "02-00-00-00-00-03"}, 1));
  ASSERT_EQ(harness.Call("CB_SearchIPCam"), S_OK);
  EXPECT_EQ(view.m_listedDevices.size(), 4u);
}

} // namespace
