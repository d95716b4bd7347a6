/*
 * Starts the whole program on the doubles and checks the order of its start, its answers to
 * commands and the way it closes. Start runs InitInstance from a temporary program directory.
 * Tests then act through the browser's host, its page or the timer, and read back navigations,
 * boxes and journal positions. Hooks that run while a box or chooser is open let a test ask for a
 * close in the middle of a call. Such a close is carried out later, so these tests call RunPosted
 * before they expect the teardown. Tests of library loading go through LaunaraMain instead.
 */
#include "app/launara_app.h"
#include "app/main_frame.h"
#include "config/netsdk_binding.h"
#include "discovery/sadp_binding.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/support/device_fixtures.h"
#include "tests/support/view_harness.h"
#include "view/launara_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::testing::FakeBrowser;
using platform::testing::TheJournal;

// The whole program started headless on the doubles, from a temporary program directory.
class AppTest : public ::testing::Test {
public:
  AppTest() : process(std::nullopt) {
    programDir.Write("HTML/index.html", "<html></html>");
    // The program directory is taken from this path, so it has to be set before a start looks for
    // the page or the libraries.
    process.moduleFileName = Dir() + "launara";
    platform::SetResources(&res::LaunaraResources(Dir()));
    TheJournal().Clear();
  }
  ~AppTest() override {
    // The application goes while the resources and the doubles still exist; the members are
    // destroyed only after this body.
    app.reset();
    platform::SetResources(nullptr);
  }

  std::string Dir() const { return programDir.Path() + "/"; }
  // The arguments must be in place before InitInstance, which reads them. The result is FALSE when
  // the start ends early, as with an unknown option.
  BOOL Start(std::vector<std::string> arguments = {}) {
    app = std::make_unique<CLaunaraApp>();
    app->m_arguments = std::move(arguments);
    return app->InitInstance();
  }
  // Null when there is no main window, so use it only between a successful start and the close.
  CFrameWnd *Frame() const { return dynamic_cast<CFrameWnd *>(AfxGetMainWnd()); }
  // The browser made last by the program. It is dereferenced unchecked, so a start must have
  // created the window first.
  FakeBrowser &Browser() const { return *FakeBrowser::FactoryGuard::Last(); }
  // Index of the first entry with this prefix, or the number of entries when there is none. A
  // missing entry therefore sorts after each one that is present: an order check alone does not
  // prove that the later event happened, and needs Logged beside it.
  std::size_t Position(const std::string &prefix) const {
    const auto entries = TheJournal().Entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string &entry) { return entry.rfind(prefix, 0) == 0; });
    return static_cast<std::size_t>(found - entries.begin());
  }
  bool Logged(const std::string &prefix) const { return Position(prefix) < TheJournal().Entries().size(); }
  // The address change leaves its login open for the timer.
  void OpenLogin() {
    // The device has to be discovered before the page may change its address; the page's call
    // names the same MAC address and the same IP address.
    const DeviceRecord camera = discoverytest::MakeDevice(
        {.macAddress = "02-00-00-00-00-01", .ipAddress = "192.168.1.64"}, kDeviceAppeared);
    ASSERT_TRUE(sadp.Deliver(camera.bytes.data()));
    using testsupport::Text;
    ASSERT_EQ(Browser().Page().CallExternal("CB_SetNetworkAddressInfo",
                                            {Text("192.168.1.64"), Text("255.255.255.0"), Text("192.168.1.1"),
                                             Text(""), Text(""), Text("02-00-00-00-00-01"), Text("0")}),
              S_OK);
    ASSERT_EQ(netsdk.OpenHandles().size(), 1u);
  }

  testsupport::TempDir programDir;
  platform::testing::FakeClock clock;
  platform::testing::FakeDesktop desktop;
  platform::testing::FakeProcess process;
  platform::testing::FakeMessageLoop loop;
  platform::testing::FakeServiceManager services;
  platform::testing::FakeSettings settings;
  testsupport::FakeSadp sadp;
  testsupport::FakeNetSdk netsdk;
  FakeBrowser::FactoryGuard browsers;
  std::unique_ptr<CLaunaraApp> app;
};

TEST_F(AppTest, StartsInTheOrderOfEvents) {
  ASSERT_TRUE(Start());
  const std::string events[] = {"OpenService NPF", "OpenService SADP_NPF", "CreateWindow",
                                "NET_DVR_Init",    "SADP_Start_V30",       "Navigate",
                                "ShowWindow"};
  // Comparing each event with the one before it fixes the whole order. The services are dealt with
  // before the window exists, and the window is shown only after the page has been asked for.
  for (std::size_t i = 0; i < std::size(events); ++i) {
    SCOPED_TRACE(events[i]);
    ASSERT_TRUE(Logged(events[i]));
    if (i > 0) {
      EXPECT_LT(Position(events[i - 1]), Position(events[i]));
    }
  }
  EXPECT_EQ(Browser().navigations, std::vector<std::string>{Dir() + "HTML/index.html"});
  EXPECT_TRUE(desktop.messageBoxes.empty());
}

TEST_F(AppTest, TheWindowIsPlainAndFixedInSize) {
  ASSERT_TRUE(Start());
  const auto parameters = FakeBrowser::FactoryGuard::LastParameters();
  EXPECT_EQ(parameters.width, 720);
  EXPECT_EQ(parameters.height, 550);
  // The style is compared whole, so one more style bit would fail here, while the extended style
  // is only checked for the client edge.
  EXPECT_EQ(parameters.style, 0x00CA0000u);
  EXPECT_EQ(parameters.exStyle & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(parameters.caption, "Kestrova LQ-5810A");
  EXPECT_EQ(Browser().Text(), "Kestrova LQ-5810A");
  EXPECT_TRUE(Browser().shown);
}

TEST_F(AppTest, PreCreateWindowReplacesTheFrameworksParameters) {
  CMainFrame frame;
  CREATESTRUCT cs;
  ASSERT_TRUE(frame.PreCreateWindow(cs));
  EXPECT_EQ(cs.cx, 720);
  EXPECT_EQ(cs.cy, 550);
  EXPECT_EQ(static_cast<DWORD>(cs.style), 0x00CA0000u);
  // With this bit MFC would add the document's name to the caption, which has to stay the plain
  // title.
  EXPECT_EQ(cs.style & FWS_ADDTOTITLE, 0);
  EXPECT_EQ(cs.hMenu, nullptr);
  EXPECT_EQ(cs.dwExStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(frame.GetTitle(), "Kestrova LQ-5810A");
}

TEST_F(AppTest, SettingsLiveUnderTheApplicationsKey) {
  // Put there before the start, because the list of recent files is read while the application
  // starts.
  settings.values[{"Recent File List", "File1"}] = "/tmp/a.lnr";
  ASSERT_TRUE(Start());
  EXPECT_EQ(settings.key, "Local AppWizard-Generated Applications");
  EXPECT_EQ(settings.application, "Launara");
  EXPECT_STREQ(AfxGetAppName(), "Launara");
  EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{"/tmp/a.lnr"});
}

TEST_F(AppTest, ADiscoveryLibraryThatDoesNotStartShowsInitOnceAndThePageStillLoads) {
  // For this library 0 means that it did not start. The user is told once, in a box without an
  // owner, and the start goes on to load the page.
  sadp.startResult = 0;
  ASSERT_TRUE(Start());
  ASSERT_EQ(desktop.messageBoxes.size(), 1u);
  EXPECT_EQ(desktop.messageBoxes[0].text, "Init !");
  EXPECT_EQ(desktop.messageBoxes[0].caption, "Init !");
  EXPECT_EQ(desktop.messageBoxes[0].owner, nullptr);
  EXPECT_EQ(Browser().navigations.size(), 1u);
}

TEST_F(AppTest, AnUnknownOptionEndsTheStart) {
  EXPECT_FALSE(Start({"--bogus"}));
}

TEST_F(AppTest, ADocumentOnTheCommandLineThatCannotBeOpenedSaysWhyAndEndsAsACloseDoes) {
  EXPECT_FALSE(Start({Dir() + "missing.lnr"}));
  ASSERT_EQ(desktop.messageBoxes.size(), 1u);
  EXPECT_EQ(desktop.messageBoxes[0].text, "Cannot open the document " + Dir() + "missing.lnr.");
  // The window and both libraries are already up when the document is opened, so a failure has to
  // take them down in the order of a normal close.
  EXPECT_LT(Position("SADP_Start_V30"), Position("NET_DVR_Cleanup"));
  EXPECT_LT(Position("NET_DVR_Cleanup"), Position("SADP_Stop"));
  EXPECT_LT(Position("SADP_Stop"), Position("CloseWindow"));
  EXPECT_TRUE(Logged("CloseWindow"));
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(AppTest, ATerminationDuringTheStartsBoxEndsTheStartOnce) {
  // Runs while the box about the missing document is open. The start fails anyway and tears
  // everything down, so the termination must not cause a second teardown.
  desktop.whileMessageBoxOpen = [](const platform::testing::ShownMessageBox &) {
    platform::RequestTermination();
  };
  EXPECT_FALSE(Start({Dir() + "missing.lnr"}));
  EXPECT_EQ(desktop.endedModals, 1);
  loop.RunPosted(); // the close asked for during the box finds the window gone
  // Read after the posted close has run, so that a second cleanup or a second CloseWindow would be
  // counted.
  const auto entries = TheJournal().Entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "NET_DVR_Cleanup"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "CloseWindow"), 1);
}

TEST_F(AppTest, NewReloadsThePageAndKeepsTheCaption) {
  ASSERT_TRUE(Start());
  // Differs from the program's own caption, so a reload that set the caption again would be
  // noticed.
  Browser().SetText("Set by the page");
  Browser().Host()->OnCommand(ID_FILE_NEW);
  // One navigation from the start and one from the command.
  EXPECT_EQ(Browser().navigations.size(), 2u);
  EXPECT_EQ(Browser().Text(), "Set by the page");
  EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), "");
}

TEST_F(AppTest, OpenMakesTheChosenFileTheDocumentAndRemembersIt) {
  ASSERT_TRUE(Start());
  programDir.Write("setup.lnr", "anything");
  // An empty choice stands for a cancelled chooser.
  desktop.fileToOpen.reset();
  Browser().Host()->OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(Browser().navigations.size(), 1u); // cancelled: nothing happens

  desktop.fileToOpen = programDir.Path() + "/setup.lnr";
  Browser().Host()->OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(Browser().navigations.size(), 2u);
  EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), *desktop.fileToOpen);
  EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{*desktop.fileToOpen});
  EXPECT_EQ((settings.values[{"Recent File List", "File1"}]), *desktop.fileToOpen);
}

TEST_F(AppTest, OpenOfAnUnreadableFileSaysSoAndKeepsThePage) {
  ASSERT_TRUE(Start());
  desktop.fileToOpen = programDir.Path() + "/missing.lnr";
  Browser().Host()->OnCommand(ID_FILE_OPEN);
  // Only the navigation of the start: the file is tried before the page is reloaded, and a failed
  // one is not remembered.
  EXPECT_EQ(Browser().navigations.size(), 1u);
  ASSERT_EQ(desktop.messageBoxes.size(), 1u);
  EXPECT_NE(desktop.messageBoxes[0].text.find("missing.lnr"), std::string::npos);
  EXPECT_TRUE(app->RecentFiles().empty());
}

TEST_F(AppTest, SaveWritesTheEmptyDocumentWhereTheUserChooses) {
  ASSERT_TRUE(Start());
  desktop.fileToSave = programDir.Path() + "/saved.lnr";
  Browser().Host()->OnCommand(ID_FILE_SAVE);
  // Has to hold before the next line, as file_size throws for a file that does not exist.
  ASSERT_TRUE(std::filesystem::exists(*desktop.fileToSave));
  EXPECT_EQ(std::filesystem::file_size(*desktop.fileToSave), 0u);
  EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{*desktop.fileToSave});
  EXPECT_TRUE(Logged("ChooseFileToSave Launara"));
}

TEST_F(AppTest, EditKeysReachThePagesFieldsAndThePaneKeysDoNothing) {
  ASSERT_TRUE(Start());
  // Six commands are sent but four edit commands are expected, in the order sent; the two pane
  // commands leave no trace.
  for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_NEXT_PANE, ID_PREV_PANE})
    Browser().Host()->OnCommand(id);
  using platform::EditCommand;
  EXPECT_EQ(Browser().editCommands, (std::vector<EditCommand>{EditCommand::Copy, EditCommand::Cut,
                                                              EditCommand::Paste, EditCommand::Undo}));
  EXPECT_EQ(Browser().navigations.size(), 1u);
}

TEST_F(AppTest, AboutShowsDialog100) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->OnCmdMsg(ID_APP_ABOUT));
  ASSERT_EQ(desktop.dialogs.size(), 1u);
  EXPECT_EQ(desktop.dialogs[0].caption, "About Launara");
  EXPECT_EQ(desktop.dialogs[0].lines.at(0), "Launara, Version 1.0");
  EXPECT_EQ(desktop.dialogs[0].button, "OK");
}

TEST_F(AppTest, ClosingStopsBothLibrariesWithoutLogoutOrPrompt) {
  ASSERT_TRUE(Start());
  // An open login makes the check below meaningful: closing cleans up the library without logging
  // out first.
  OpenLogin();
  Browser().Host()->OnCloseRequest();
  EXPECT_LT(Position("NET_DVR_Cleanup"), Position("SADP_Stop"));
  EXPECT_LT(Position("SADP_Stop"), Position("CloseWindow"));
  EXPECT_FALSE(Logged("NET_DVR_Logout_V30"));
  EXPECT_TRUE(desktop.messageBoxes.empty());
  EXPECT_TRUE(loop.quitRequested);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(AppTest, ClosingDuringAnExternalCallWaitsForItsEnd) {
  ASSERT_TRUE(Start());
  FakeBrowser &browser = Browser();
  // Starts as true so that the test fails if the box never opens and the hook never runs.
  bool cleanedUpDuringCall = true;
  desktop.whileMessageBoxOpen = [&](const platform::testing::ShownMessageBox &) {
    browser.Host()->OnCloseRequest();
    cleanedUpDuringCall = Logged("NET_DVR_Cleanup");
  };
  EXPECT_EQ(browser.Page().CallExternal("CB_PopupTextOut", {testsupport::Text("A"), testsupport::Text("B")}),
            S_OK);
  EXPECT_FALSE(cleanedUpDuringCall);
  // The call has returned but the close is still waiting in the message loop; RunPosted lets it
  // happen.
  EXPECT_FALSE(Logged("NET_DVR_Cleanup"));
  loop.RunPosted();
  EXPECT_TRUE(Logged("NET_DVR_Cleanup"));
  EXPECT_TRUE(Logged("CloseWindow")); // the frame has destroyed the window with it
}

// Each modal loop that the window can open, and what it leaves behind when a termination request ends it.
struct ModalCase {
  // Also the last part of the test's name, so it may hold only letters, digits and underscores.
  const char *what;
  // Takes the fixture as an argument because the cases are made before any fixture exists.
  std::function<void(AppTest &test)> open;
};

// Runs the same termination check on each way of opening a box or chooser, with a freshly started
// program for each case.
class ModalTermination : public AppTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTermination, EndsTheLoopThenClosesAsTheCloseButtonDoes) {
  ASSERT_TRUE(Start());
  // A file that exists, so a chooser that was not cancelled would open it and add a second
  // navigation.
  desktop.fileToOpen = Dir() + "HTML/index.html";
  desktop.fileToSave = Dir() + "saved.lnr";
  bool cleanedUpInside = false;
  const auto terminate = [&] {
    platform::RequestTermination();
    // Looked at right after the request, to tell whether the cleanup ran inside the modal loop.
    cleanedUpInside = Logged("NET_DVR_Cleanup");
  };
  // Both hooks are set because a case may open a message box or a dialog.
  desktop.whileMessageBoxOpen = [&](const platform::testing::ShownMessageBox &) { terminate(); };
  desktop.whileDialogOpen = terminate;
  GetParam().open(*this);
  EXPECT_EQ(desktop.endedModals, 1);
  // The chooser was cancelled: nothing was opened or saved.
  EXPECT_EQ(Browser().navigations.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(*desktop.fileToSave));
  // The close waits until whatever opened the loop has returned.
  EXPECT_FALSE(cleanedUpInside);
  EXPECT_FALSE(Logged("CloseWindow"));
  loop.RunPosted();
  ASSERT_TRUE(Logged("CloseWindow"));
  EXPECT_LT(Position("NET_DVR_Cleanup"), Position("SADP_Stop"));
  EXPECT_LT(Position("SADP_Stop"), Position("CloseWindow"));
  EXPECT_TRUE(loop.quitRequested);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// Lets GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const ModalCase &c, std::ostream *os) {
  *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    AppTest, ModalTermination,
    ::testing::Values(
        ModalCase{"PopupTextOut",
                  [](AppTest &t) {
                    t.Browser().Page().CallExternal("CB_PopupTextOut",
                                                    {testsupport::Text("A"), testsupport::Text("B")});
                  }},
        ModalCase{"OpenChooser", [](AppTest &t) { t.Browser().Host()->OnCommand(ID_FILE_OPEN); }},
        ModalCase{"SaveChooser", [](AppTest &t) { t.Browser().Host()->OnCommand(ID_FILE_SAVE); }},
        ModalCase{"CannotOpenBox",
                  [](AppTest &t) {
                    // The chooser must answer with a missing file for the error box to appear. Its
                    // hook is therefore removed, and the termination comes from the box alone,
                    // which keeps the count of ended loops at 1.
                    t.desktop.fileToOpen = t.Dir() + "missing.lnr";
                    t.desktop.whileDialogOpen = nullptr;
                    t.Browser().Host()->OnCommand(ID_FILE_OPEN);
                  }},
        ModalCase{"AboutBox", [](AppTest &t) { t.app->OnCmdMsg(ID_APP_ABOUT); }}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(AppTest, ACloseDuringAChooserWaitsForItsAnswer) {
  ASSERT_TRUE(Start());
  desktop.fileToOpen = Dir() + "HTML/index.html";
  // A close request, unlike a termination, does not end the chooser. The chosen file is opened,
  // giving the second navigation, and the close follows once the command has returned.
  desktop.whileDialogOpen = [&] { Browser().Host()->OnCloseRequest(); };
  Browser().Host()->OnCommand(ID_FILE_OPEN);
  EXPECT_EQ(desktop.endedModals, 0);
  EXPECT_EQ(Browser().navigations.size(), 2u); // the chosen file was opened
  EXPECT_FALSE(Logged("CloseWindow"));
  loop.RunPosted();
  EXPECT_TRUE(Logged("CloseWindow"));
}

TEST_F(AppTest, ATerminationDuringTheTimersErrorBoxTellsThePageThenCloses) {
  ASSERT_TRUE(Start());
  OpenLogin();
  // Makes the timer's write fail with error 23, so that it shows an error box while the login is
  // still open.
  netsdk.writeResults[306] = false;
  netsdk.lastError = 23;
  // A page that answers with a box of its own: it opens on the way out, and ends at once.
  Browser().Page().Define("CB_ResultAddCameraToWifi", [&](const platform::testing::PageCall &) {
    Browser().Page().CallExternal("CB_PopupTextOut", {testsupport::Text("A"), testsupport::Text("B")});
  });
  desktop.whileMessageBoxOpen = [](const platform::testing::ShownMessageBox &) {
    platform::RequestTermination();
  };
  // Drops what the start and the login wrote, so the positions below count from the timer on.
  TheJournal().Clear();
  ASSERT_TRUE(loop.FireTimer(Frame()->GetActiveView(), 1));
  ASSERT_EQ(desktop.messageBoxes.size(), 2u);
  EXPECT_EQ(desktop.messageBoxes[0].text, "Error Code is 23");
  EXPECT_EQ(desktop.endedModals, 2);
  const auto calls = Browser().Page().CallsOf("CB_ResultAddCameraToWifi");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texts, (std::vector<std::string>{"-4", "Set wifi info error."}));
  loop.RunPosted();
  // The timer's work finishes with its own logout before the posted close runs, so here a logout
  // does come before the cleanup.
  EXPECT_LT(Position("NET_DVR_Logout_V30"), Position("NET_DVR_Cleanup"));
  EXPECT_LT(Position("NET_DVR_Cleanup"), Position("SADP_Stop"));
  EXPECT_LT(Position("SADP_Stop"), Position("CloseWindow"));
}

TEST_F(AppTest, TheResourcesAreTheShellsOwn) {
  EXPECT_EQ(LoadResourceString(IDP_OLE_INIT_FAILED),
            "OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
  // The parts are separated by line breaks and told apart by position, so the empty ones have to
  // stay.
  EXPECT_EQ(LoadResourceString(IDR_MAINFRAME), "Launara\n\nLaunara\n\n\nLaunara.Document\nLaunara.Document");
  EXPECT_EQ(LoadResourceString(AFX_IDS_APP_TITLE), "Launara");
  EXPECT_STREQ(res::Version().fileVersion, "1.0.0.1");
  EXPECT_STREQ(res::Version().originalFilename, "Launara.exe");
  const auto *resources = platform::Resources();
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources->acceleratorId, IDR_MAINFRAME);
  EXPECT_EQ(resources->accelerators.size(), 13u);
}

TEST_F(AppTest, AProgramPathThatCannotBeHadWholeRefusesTheStart) {
  // Stands for a program path that could not be read. LaunaraMain then shows a box and returns 1.
  process.moduleFileName.reset();
  CLaunaraApp refused;
  EXPECT_EQ(LaunaraMain(refused, 0, nullptr), 1);
  ASSERT_EQ(desktop.messageBoxes.size(), 1u);
  EXPECT_NE(desktop.messageBoxes[0].text.find("cannot be read whole"), std::string::npos);
}

TEST_F(AppTest, AMissingLibraryIsNamedAndTheStartEnds) {
  // The program directory holds only the page, so loading stops at the first library, before a
  // window is made.
  CLaunaraApp refused;
  EXPECT_EQ(LaunaraMain(refused, 0, nullptr), 1);
  ASSERT_EQ(desktop.messageBoxes.size(), 1u);
  EXPECT_NE(desktop.messageBoxes[0].text.find(Dir() + "libSadp.so"), std::string::npos);
  EXPECT_FALSE(Logged("CreateWindow"));
}

TEST_F(AppTest, BothLibrariesLoadFromTheProgramDirectoryAndTheProgramRuns) {
  // LaunaraMain puts the loaded libraries' functions in place of the doubles'. The old tables are
  // kept here and bound again at the end, so that later code gets the doubles back.
  const SadpFunctions previousSadp = Sadp();
  const NetSdkFunctions previousNetSdk = NetSdk();
  // Copied under the names that the program looks for in its own directory.
  std::filesystem::copy_file(TEST_SADP_WHOLE, Dir() + "libSadp.so");
  std::filesystem::copy_file(TEST_NETSDK_WHOLE, Dir() + "libHCNetSDK.so");
  CLaunaraApp started;
  // The fake loop has nothing to run: the program ends as soon as it is up.
  EXPECT_EQ(LaunaraMain(started, 0, nullptr), 0);
  EXPECT_TRUE(desktop.messageBoxes.empty()); // the loaded library's start answered 7, not 0
  // An answer of 7 shows that the table now leads to the loaded library.
  EXPECT_EQ(Sadp().SADP_Start_V30(nullptr, 1, nullptr), 7);
  EXPECT_TRUE(Logged("ShowWindow"));
  BindSadp(previousSadp);
  BindNetSdk(previousNetSdk);
}

} // namespace
