#include "platform/testing/fake_network.h"
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using discoverytest::DeviceFields;
using discoverytest::MakeDevice;
using platform::testing::PageCall;

// The values are identity, MAC address, label, IP address and two network details. The camera text
// takes label, IP address and MAC address; the network text takes IP address and both details. The
// identity appears in neither.
const DeviceFields kHall{"DS-1", "02-00-00-00-00-01", "Hall", "192.168.1.64", "A1", "B1"};
const DeviceFields kYard{"DS-2", "02-00-00-00-00-02", "Yard", "192.168.1.65", "A2", "B2"};

class CameraSearch : public testing::Test {
protected:
  CameraSearch() : view(harness.BuildAndLoad()) {
    // The page needs both functions for both calls to be recorded; a test that removes one sees
    // only the other.
    harness.Page().Define("CB_ResultSearchIPCam");
    harness.Page().Define("CB_ResultNetworkCardInfo");
  }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void Deliver(const DeviceRecord &record) { ASSERT_TRUE(harness.sadp.Deliver(record.bytes.data())); }

  void Call(const std::string &method) {
    // Earlier calls are dropped first, so PageCalls() shows those of this method alone.
    harness.Page().ClearCalls();
    ASSERT_EQ(harness.Call(method), S_OK);
  }

  // The page calls of the last method, as (name, texts...).
  std::vector<std::vector<std::string>> PageCalls() {
    std::vector<std::vector<std::string>> calls;
    for (const PageCall &call : harness.Page().Calls()) {
      calls.push_back({call.name});
      calls.back().insert(calls.back().end(), call.texts.begin(), call.texts.end());
    }
    return calls;
  }

  // Has to be declared before view: members are initialized in order of declaration, and view is
  // bound to what this harness builds.
  testsupport::ViewHarness harness;
  CLaunaraView &view;
};

TEST_F(CameraSearch, ListsTheCamerasThatAnsweredTheInquiry) {
  const DeviceRecord hall = MakeDevice(kHall, kDeviceAppeared);
  const DeviceRecord yard = MakeDevice(kYard, kDeviceReappeared);
  // The cameras answer while the inquiry is being sent, so both are in the live list before the
  // second wait begins.
  harness.sadp.onInquiry = [&] {
    Deliver(hall);
    Deliver(yard);
  };
  // Removes what building and loading the view may have logged, since the journal is compared as a
  // whole below.
  platform::testing::TheJournal().Clear();
  Call("CB_SearchIPCam");

  const std::string camList = ";Hall,192.168.1.64,02-00-00-00-00-01;Yard,192.168.1.65,02-00-00-00-00-02";
  const std::string nicList = ";192.168.1.64,A1,B1;192.168.1.65,A2,B2";
  EXPECT_EQ(PageCalls(), (std::vector<std::vector<std::string>>{{"CB_ResultSearchIPCam", "1", camList},
                                                                {"CB_ResultNetworkCardInfo", nicList}}));
  EXPECT_EQ(view.m_listedDevices, (std::vector<DeviceRecord>{hall, yard}));
  EXPECT_EQ(view.m_strCamList, camList);
  EXPECT_EQ(view.m_strNicList, nicList);
  // Both waits go through the clock; the inquiry comes between them.
  EXPECT_EQ(platform::testing::TheJournal().Entries(),
            (std::vector<std::string>{"Sleep 3000", "SADP_SendInquiry", "Sleep 3000",
                                      "page CB_ResultSearchIPCam", "page CB_ResultNetworkCardInfo"}));
}

TEST_F(CameraSearch, LocalAddressesGiveThePageTheComputersOwn) {
  platform::testing::FakeNetwork network;
  harness.Page().Define("CB_ResultLocalAddresses");
  const struct {
    std::vector<platform::LocalAddress> addresses;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{{"192.168.1.10", "255.255.255.0"}}, ";192.168.1.10,255.255.255.0"},
      {{{"192.168.1.10", "255.255.255.0"}, {"10.0.0.5", "255.0.0.0"}},
       ";192.168.1.10,255.255.255.0;10.0.0.5,255.0.0.0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    network.addresses = c.addresses;
    platform::testing::TheJournal().Clear();
    Call("CB_GetLocalAddresses");
    EXPECT_EQ(PageCalls(), (std::vector<std::vector<std::string>>{{"CB_ResultLocalAddresses", c.text}}));
    // No wait, no inquiry: it answers at once.
    EXPECT_EQ(platform::testing::TheJournal().Entries(),
              std::vector<std::string>{"page CB_ResultLocalAddresses"});
  }
}

TEST_F(CameraSearch, EmptyLiveListReportsSuccessWithEmptyTexts) {
  Call("CB_SearchIPCam");
  EXPECT_EQ(PageCalls(), (std::vector<std::vector<std::string>>{{"CB_ResultSearchIPCam", "1", ""},
                                                                {"CB_ResultNetworkCardInfo", ""}}));
  EXPECT_TRUE(view.m_listedDevices.empty());
}

// The live list is copied as it stands, without merging: the camera delivered twice is listed
// first and third.
TEST_F(CameraSearch, DuplicatesGiveEqualEntriesInListOrder) {
  const DeviceRecord hall = MakeDevice(kHall, kDeviceAppeared);
  Deliver(hall);
  Deliver(MakeDevice(kYard, kDeviceAppeared));
  Deliver(hall);
  Call("CB_SearchIPCam");
  EXPECT_EQ(view.m_strCamList, ";Hall,192.168.1.64,02-00-00-00-00-01;Yard,192.168.1.65,02-00-00-00-00-02"
                               ";Hall,192.168.1.64,02-00-00-00-00-01");
  EXPECT_EQ(view.m_strNicList, ";192.168.1.64,A1,B1;192.168.1.65,A2,B2;192.168.1.64,A1,B1");
  EXPECT_EQ(view.m_listedDevices.size(), 3u);
}

TEST_F(CameraSearch, SnapshotIsTakenAfterTheSecondWait) {
  Deliver(MakeDevice(kHall, kDeviceAppeared));
  Call("CB_SearchIPCam");
  ASSERT_EQ(view.m_listedDevices.size(), 1u);

  std::vector<std::size_t> listedDuringWaits;
  // Installed after the first search, so it sees only the two waits of the second one. The first
  // wait still finds the old snapshot of one camera, the second finds none.
  harness.clock.onSleep = [&](DWORD) {
    listedDuringWaits.push_back(view.m_listedDevices.size());
    if (listedDuringWaits.size() == 2)
      Deliver(MakeDevice(kYard, kDeviceAppeared));
  };
  Call("CB_SearchIPCam");
  // The old snapshot is gone once the inquiry is out; what arrives during the second wait is listed.
  EXPECT_EQ(listedDuringWaits, (std::vector<std::size_t>{1, 0}));
  // The first camera was delivered once, before the first search, and is listed again: a search
  // empties the snapshot but not the live list.
  EXPECT_EQ(view.m_listedDevices.size(), 2u);
}

TEST_F(CameraSearch, RecordArrivingAfterTheSnapshotWaitsForTheNextSearch) {
  Deliver(MakeDevice(kHall, kDeviceAppeared));
  // Delivers a record in the middle of the search, between the two page calls. The size check
  // keeps the second search from delivering it again.
  harness.Page().Define("CB_ResultSearchIPCam", [&](const PageCall &) {
    if (view.m_liveDevices.size() == 1)
      Deliver(MakeDevice(kYard, kDeviceAppeared));
  });
  Call("CB_SearchIPCam");
  EXPECT_EQ(view.m_strCamList, ";Hall,192.168.1.64,02-00-00-00-00-01");
  // The network text goes out after the new record arrived and still lacks it, because it comes
  // from the snapshot and not from the live list.
  EXPECT_EQ(view.m_strNicList, ";192.168.1.64,A1,B1");
  EXPECT_EQ(view.m_listedDevices.size(), 1u);

  Call("CB_SearchIPCam");
  EXPECT_EQ(view.m_listedDevices.size(), 2u);
  EXPECT_EQ(view.m_strNicList, ";192.168.1.64,A1,B1;192.168.1.65,A2,B2");
}

TEST_F(CameraSearch, FailedPageCallStillSendsTheNetworkText) {
  Deliver(MakeDevice(kHall, kDeviceAppeared));
  // A missing function leaves no recorded call, and the search goes on to the network text.
  harness.Page().Remove("CB_ResultSearchIPCam");
  Call("CB_SearchIPCam");
  EXPECT_EQ(PageCalls(),
            (std::vector<std::vector<std::string>>{{"CB_ResultNetworkCardInfo", ";192.168.1.64,A1,B1"}}));

  // A function that throws is recorded all the same, hence two calls below, and its error doesn't
  // stop the second text either.
  harness.Page().Define("CB_ResultSearchIPCam",
                        [](const PageCall &) { throw platform::testing::PageScriptError(); });
  Call("CB_SearchIPCam");
  EXPECT_EQ(PageCalls().size(), 2u);
  EXPECT_EQ(PageCalls().back(),
            (std::vector<std::string>{"CB_ResultNetworkCardInfo", ";192.168.1.64,A1,B1"}));
}

TEST_F(CameraSearch, FieldsGoInUpToTheRecordsEnd) {
  DeviceRecord odd = MakeDevice({"DS-9", "02-00-00-00-00-09", "", "", "", ""}, kDeviceAppeared);
  // No zero from the address on: the validity test passes on the first text, and each text from there is
  // what lies up to the record's end.
  std::fill(odd.bytes.begin() + DeviceRecord::kIpAddressOffset, odd.bytes.end(), 'x');
  // Put straight into the live list, so this test covers the building of the texts and not the
  // callback.
  view.m_liveDevices.push_back(odd);
  Call("CB_SearchIPCam");
  const auto x = [](std::size_t count) { return std::string(count, 'x'); };
  // Each length is the record's 500 bytes less the field's offset: 500 - 276 = 224 for the label
  // and 500 - 80 = 420 for the address. The MAC address lies before the filled part and keeps its
  // own zero.
  EXPECT_EQ(view.m_strCamList, ";" + x(224) + "," + x(420) + ",02-00-00-00-00-09");
  // The details start at 96 and 324, which leaves 404 and 176 bytes.
  EXPECT_EQ(view.m_strNicList, ";" + x(420) + "," + x(404) + "," + x(176));
}

TEST_F(CameraSearch, NoFieldACameraSendsCanAddAnEntry) {
  // A label that spells a second camera, and separators in every other field the texts carry.
  const DeviceFields ghost{"DS-9",         "02-4C;51,00", "Ghost,127.0.0.9,02-4C-51-00-00-09;LQ-5810A 2",
                           "10.0.0.9,x;y", "255.0.0.0;z", "10.0.0.1,w"};
  view.m_liveDevices = {MakeDevice(kHall, kDeviceAppeared), MakeDevice(ghost, kDeviceAppeared)};
  Call("CB_SearchIPCam");
  // Two semicolons for two cameras: the one inside the label became a question mark and so opens
  // no third entry. Signs are replaced one for one, and the separators between the fields stay.
  EXPECT_EQ(view.m_strCamList, ";Hall,192.168.1.64,02-00-00-00-00-01"
                               ";Ghost?127.0.0.9?02-4C-51-00-00-09?LQ-5810A 2,10.0.0.9?x?y,02-4C?51?00");
  EXPECT_EQ(view.m_strNicList, ";192.168.1.64,A1,B1;10.0.0.9?x?y,255.0.0.0?z,10.0.0.1?w");
  // The records are the camera's as it sent them; only the texts change.
  EXPECT_EQ(view.m_listedDevices[1].cameraLabel(), ghost.cameraLabel);
}

TEST_F(CameraSearch, GetIPCamListRepeatsTheLastCameraText) {
  // Before any search the kept text is empty, and the status is "1" even so.
  Call("CB_GetIPCamList");
  EXPECT_EQ(PageCalls(), (std::vector<std::vector<std::string>>{{"CB_ResultSearchIPCam", "1", ""}}));

  Deliver(MakeDevice(kHall, kDeviceAppeared));
  Call("CB_SearchIPCam");
  // These two events change only the live list: one camera joins and the listed one goes. The
  // repeated text must still show the camera of the last search.
  Deliver(MakeDevice(kYard, kDeviceAppeared));
  Deliver(MakeDevice(kHall, kDeviceGone));
  // Drops the entries of the search above, whose waits and inquiry would otherwise be counted
  // against CB_GetIPCamList.
  platform::testing::TheJournal().Clear();
  Call("CB_GetIPCamList");
  EXPECT_EQ(PageCalls(), (std::vector<std::vector<std::string>>{
                             {"CB_ResultSearchIPCam", "1", ";Hall,192.168.1.64,02-00-00-00-00-01"}}));
  // No wait, no inquiry.
  EXPECT_EQ(platform::testing::TheJournal().Entries(),
            (std::vector<std::string>{"page CB_ResultSearchIPCam"}));
  EXPECT_EQ(view.m_listedDevices.size(), 1u);
}

} // namespace
