/*
 * Checks how CLaunaraView starts, shuts down, finds its program directory and serves as the page's
 * external object. The lifetime tests compare library calls and message boxes as one ordered list,
 * so an extra, missing or swapped call fails them. Most tests build a view through their own
 * ViewHarness and read the outcome from its fakes or the view's members. The directory test needs
 * no view: it replaces the process path and calls ProgramDirectory directly.
 */
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::testing::TheJournal;

// Keeps journal order and drops entries without one of the three prefixes, so other journalled
// activity cannot upset the exact comparisons. rfind with position 0 matches at the start of an
// entry only.
std::vector<std::string> LibraryCalls() {
  std::vector<std::string> calls;
  for (const auto &entry : TheJournal().Entries())
    if (entry.rfind("NET_DVR_", 0) == 0 || entry.rfind("SADP_", 0) == 0 || entry.rfind("MessageBoxA", 0) == 0)
      calls.push_back(entry);
  return calls;
}

TEST(LaunaraView, ConstructionStartsTheDeviceLibraryThenDiscoveryLast) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{"NET_DVR_Init", "SADP_Start_V30"}));
  EXPECT_EQ(harness.sadp.StartOption(), 1);
  EXPECT_EQ(harness.sadp.StartUser(), &view);
  EXPECT_TRUE(harness.desktop.messageBoxes.empty());
}

TEST(LaunaraView, MembersStartHarmless) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  // The trailing slash matters: the view appends names such as "HTML" straight onto m_strAppDir.
  EXPECT_EQ(view.m_strAppDir, harness.programDir.Path() + "/");
  EXPECT_TRUE(view.m_liveDevices.empty());
  EXPECT_TRUE(view.m_listedDevices.empty());
  EXPECT_EQ(view.m_lUserID, -1);
  EXPECT_EQ(view.m_nCurDeviceIndex, 0u);
  const auto zero = [](std::uint8_t b) { return b == 0; };
  EXPECT_TRUE(std::all_of(view.m_curDevice.bytes.begin(), view.m_curDevice.bytes.end(), zero));
  EXPECT_TRUE(std::all_of(view.m_apList.bytes.begin(), view.m_apList.bytes.end(), zero));
  for (const std::string *text :
       {&view.m_strCamList, &view.m_strNicList, &view.m_strUserName, &view.m_strPassword,
        &view.m_strNewPassword, &view.m_strWifiSsid, &view.m_strWifiKey, &view.m_strWifiListText,
        &view.m_strIpAddress, &view.m_strSubnetMask, &view.m_strGateway, &view.m_strDns1, &view.m_strDns2,
        &view.m_strMacAddress, &view.m_strDhcp})
    EXPECT_TRUE(text->empty());
}

TEST(LaunaraView, ADiscoveryLibraryThatDoesNotStartShowsInitOnce) {
  testsupport::ViewHarness harness;
  // Zero is the one result the constructor treats as a failed start. The call is still journalled,
  // and construction still completes after the box.
  harness.sadp.startResult = 0;
  harness.Build();
  EXPECT_EQ(LibraryCalls(),
            (std::vector<std::string>{"NET_DVR_Init", "SADP_Start_V30", "MessageBoxA Init !: Init !"}));
  ASSERT_EQ(harness.desktop.messageBoxes.size(), 1u);
  EXPECT_EQ(harness.desktop.messageBoxes[0].owner, nullptr);
}

TEST(LaunaraView, DestructionStopsTheDeviceLibraryThenDiscoveryWithoutLogout) {
  testsupport::ViewHarness harness;
  harness.BuildAndLoad();
  // The address change leaves its login open for the timer.
  const DeviceRecord camera = discoverytest::MakeDevice(
      {.macAddress = "02-00-00-00-00-01", .ipAddress = "192.168.1.64"}, kDeviceAppeared);
  // The camera is delivered before the address change, and its MAC and IP address match the sixth
  // and first arguments passed below.
  ASSERT_TRUE(harness.sadp.Deliver(camera.bytes.data()));
  using testsupport::Text;
  ASSERT_EQ(harness.Call("CB_SetNetworkAddressInfo",
                         {Text("192.168.1.64"), Text("255.255.255.0"), Text("192.168.1.1"), Text(""),
                          Text(""), Text("02-00-00-00-00-01"), Text("0")}),
            S_OK);
  ASSERT_EQ(harness.netsdk.OpenHandles().size(), 1u);
  // Drops the entries from construction and login, so the next comparison sees the teardown alone.
  TheJournal().Clear();
  harness.DestroyView();
  EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{"NET_DVR_Cleanup", "SADP_Stop"}));
  // The handle is still open because the destructor makes just the two calls above and logs
  // nothing out.
  EXPECT_EQ(harness.netsdk.OpenHandles().size(), 1u);
  EXPECT_FALSE(harness.sadp.Running());
}

TEST(LaunaraView, ProgramDirectoryIsThePathUpToTheLastSeparator) {
  // In the first case the last separator is at index 12, so 13 characters are kept. A bare name
  // gives an empty string, which is distinct from nullopt, the answer when no path can be had. The
  // long path has 309 characters and overflows the first 260-byte buffer, so it passes only if the
  // buffer is doubled to 520 and the read repeated.
  struct {
    std::optional<std::string> path;
    std::optional<std::string> directory;
  } const cases[] = {
      {"/opt/launara/launara", "/opt/launara/"},
      {"/launara", "/"},
      {"launara", ""},
      {"/" + std::string(300, 'd') + "/launara", "/" + std::string(300, 'd') + "/"}, // longer than 260
      {std::nullopt, std::nullopt},
  };
  for (const auto &c : cases) {
    platform::testing::FakeProcess process(c.path);
    EXPECT_EQ(ProgramDirectory(), c.directory);
  }
}

TEST(LaunaraView, InitialUpdateLoadsThePageBelowTheProgramDirectory) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.BuildAndLoad();
  EXPECT_EQ(harness.browser.navigations, std::vector<std::string>{view.m_strAppDir + "HTML/index.html"});
  EXPECT_EQ(harness.browser.pageFolder, view.m_strAppDir + "HTML");
  EXPECT_TRUE(harness.Page().external);
}

TEST(LaunaraView, EveryDocumentGetsTheSameExternalObject) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  IDispatch *first = nullptr;
  IDispatch *second = nullptr;
  ASSERT_EQ(view.OnGetExternal(&first), S_OK);
  ASSERT_EQ(view.OnGetExternal(&second), S_OK);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // FALSE adds no reference, so this pointer must not be released, unlike the two from
  // OnGetExternal.
  EXPECT_EQ(first, view.GetIDispatch(FALSE));
  // Each answer carries its own reference: dropping them leaves the view's object alive.
  first->Release();
  second->Release();
  DISPID id = 0;
  EXPECT_EQ(view.GetIDispatch(FALSE)->GetIDsOfNames(u"CB_Exit", LOCALE_USER_DEFAULT, &id), S_OK);
  // CB_Exit is the first entry of the dispatch map and ids count from 1, so moving it changes this
  // value.
  EXPECT_EQ(id, 1);
}

TEST(LaunaraView, AnExternalObjectHeldPastTheViewCallsNothing) {
  testsupport::ViewHarness harness;
  CLaunaraView &view = harness.Build();
  IDispatch *external = nullptr;
  view.OnGetExternal(&external);
  // Attach takes over the reference OnGetExternal added without adding another, so the holder's
  // release balances it. The holder keeps the object alive after the view is gone.
  auto held = ComPtr<IDispatch>::Attach(external);
  harness.DestroyView();
  DISPID id = 0;
  EXPECT_EQ(held->GetIDsOfNames(u"CB_Exit", LOCALE_USER_DEFAULT, &id), E_FAIL);
}

} // namespace
