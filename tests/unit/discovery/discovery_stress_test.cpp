// The discovery thread fires events of every kind while the user-interface thread searches again and
// again: every snapshot must be a state that the live list really had, with texts that match its records.
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using discoverytest::DeviceFields;
using discoverytest::MakeDevice;

constexpr int kEvents = 300000;
constexpr int kMinimumSearches = 20;

// Keys that differ only in letter case, or share one half, are separate cameras.
const std::pair<const char *, const char *> kKeys[] = {
    {"cam-a", "02-00-00-00-00-0a"}, {"CAM-A", "02-00-00-00-00-0a"}, {"cam-a", "02-00-00-00-00-0A"},
    {"cam-a", "02-00-00-00-00-0b"}, {"cam-b", "02-00-00-00-00-0a"}, {"cam-c", "02-00-00-00-00-0c"},
};
constexpr std::uint32_t kKeyCount = std::size(kKeys);

// A record's serial tells its key and every field; the live list's state is its sequence of serials.
DeviceFields FieldsOf(std::uint32_t serial) {
  const auto &key = kKeys[serial % kKeyCount];
  const std::string address = "10." + std::to_string(serial >> 16) + "." + std::to_string(serial >> 8 & 255) +
                              "." + std::to_string(serial & 255);
  return {key.first,
          key.second,
          "L" + std::to_string(serial),
          address,
          "d" + std::to_string(serial % kKeyCount),
          "n" + std::to_string(serial)};
}

std::uint64_t Fingerprint(const std::vector<std::uint32_t> &serials) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint32_t serial : serials)
    hash = (hash ^ serial) * 1099511628211ull;
  return hash ^ serials.size();
}

// What the discovery thread did: the fingerprint of every state the live list went through.
struct History {
  std::unordered_set<std::uint64_t> states;
  std::vector<std::uint32_t> last;
};

History FireEvents(testsupport::FakeSadp &sadp) {
  std::mt19937 random(20261218);
  std::vector<std::uint32_t> live; // the expected list, kept alongside
  History history;
  history.states.insert(Fingerprint(live));
  std::uint32_t next = 0;
  for (int i = 0; i < kEvents; ++i) {
    const std::uint32_t key = random() % kKeyCount;
    const std::uint32_t serial = next++ * kKeyCount + key;
    const int draw = static_cast<int>(random() % 100);
    std::int32_t kind;
    if (draw < 20)
      kind = kDeviceAppeared;
    else if (draw < 30)
      kind = kDeviceReappeared;
    else if (draw < 52)
      kind = kDeviceChanged;
    else if (draw < 77)
      kind = kDeviceGone;
    else
      kind = std::array<std::int32_t, 5>{0, 5, -1, INT_MIN, 0x01010101}[draw % 5];
    DeviceRecord record = MakeDevice(FieldsOf(serial), kind);
    if (draw >= 95) { // a record that fails the validity test
      std::fill_n(record.bytes.begin(), DeviceRecord::kValidityTestSpan, 'x');
      kind = 0;
    }
    sadp.Deliver(draw == 94 ? nullptr : record.bytes.data());

    const auto sameKey = [&](std::uint32_t listed) { return listed % kKeyCount == key; };
    if (kind == kDeviceAppeared || kind == kDeviceReappeared)
      live.push_back(serial);
    else if (kind == kDeviceChanged)
      std::replace_if(live.begin(), live.end(), sameKey, serial);
    else if (kind == kDeviceGone)
      std::erase_if(live, sameKey);
    history.states.insert(Fingerprint(live));
  }
  history.last = live;
  return history;
}

std::string Entry(const std::string &a, const std::string &b, const std::string &c) {
  return ";" + a + "," + b + "," + c;
}

// Checks the snapshot's records and texts against the serials in their labels; returns the serials.
std::vector<std::uint32_t> CheckSnapshot(const CLaunaraView &view) {
  std::vector<std::uint32_t> serials;
  std::string camList;
  std::string nicList;
  for (const DeviceRecord &record : view.m_listedDevices) {
    const std::string label = record.cameraLabel();
    EXPECT_EQ(label.front(), 'L');
    const auto serial = static_cast<std::uint32_t>(std::stoul(label.substr(1)));
    const std::int32_t kind = record.resultKind();
    EXPECT_TRUE(kind == kDeviceAppeared || kind == kDeviceReappeared || kind == kDeviceChanged) << kind;
    EXPECT_EQ(record, MakeDevice(FieldsOf(serial), kind));
    const DeviceFields fields = FieldsOf(serial);
    camList += Entry(fields.cameraLabel, fields.ipAddress, fields.macAddress);
    nicList += Entry(fields.ipAddress, fields.networkDetail1, fields.networkDetail2);
    serials.push_back(serial);
  }
  EXPECT_EQ(view.m_strCamList, camList);
  EXPECT_EQ(view.m_strNicList, nicList);
  return serials;
}

TEST(DiscoveryStress, EverySnapshotIsAStateTheLiveListHad) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.BuildAndLoad();
  harness.Page().Define("CB_ResultSearchIPCam");
  harness.Page().Define("CB_ResultNetworkCardInfo");

  std::atomic<bool> firing = true;
  History history;
  std::thread discovery([&] {
    history = FireEvents(harness.sadp);
    firing = false;
  });

  std::vector<std::uint64_t> snapshots;
  std::size_t largest = 0;
  while (firing || snapshots.size() < kMinimumSearches) {
    harness.Page().ClearCalls();
    ASSERT_EQ(harness.Call("CB_SearchIPCam"), S_OK);
    const auto &calls = harness.Page().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texts, (std::vector<std::string>{"1", view.m_strCamList}));
    EXPECT_EQ(calls[1].texts, (std::vector<std::string>{view.m_strNicList}));
    const std::vector<std::uint32_t> serials = CheckSnapshot(view);
    largest = std::max(largest, serials.size());
    snapshots.push_back(Fingerprint(serials));
    if (testing::Test::HasFailure())
      break;
  }
  discovery.join();

  std::size_t unknown = 0;
  for (std::uint64_t snapshot : snapshots)
    unknown += history.states.count(snapshot) == 0;
  EXPECT_EQ(unknown, 0u) << "of " << snapshots.size() << " snapshots";
  EXPECT_GT(largest, 0u);
  // Once the events have stopped, a search lists exactly the final state.
  ASSERT_EQ(harness.Call("CB_SearchIPCam"), S_OK);
  EXPECT_EQ(CheckSnapshot(view), history.last);
  std::printf("%zu searches, up to %zu records listed\n", snapshots.size(), largest);
}

} // namespace
