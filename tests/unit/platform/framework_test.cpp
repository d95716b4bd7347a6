/*
 * Exercises the window framework's timers, the GLib message loop, command-line parsing and the
 * settings store. The window tests use a fake loop that fires a timer only when told to, so no
 * real time passes. The GLib test runs the real loop, and the settings test writes a real file
 * beneath a temporary folder.
 */
#include "platform/framework/afxwin.h"
#include "platform/framework/settings.h"
#include "platform/testing/fake_browser.h"
#include "platform/testing/fake_message_loop.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the tick before it stops the timer or throws, so a tick that fails is still counted.
class TimerWindow : public CWnd {
public:
  void OnTimer(UINT_PTR id) override {
    ticks.push_back(id);
    if (stopInTick)
      KillTimer(id);
    if (throwInTick)
      throw std::bad_alloc();
  }
  std::vector<UINT_PTR> ticks;
  bool stopInTick = false;
  bool throwInTick = false;
};

TEST(WindowTimers, TicksReachOnTimer) {
  platform::testing::FakeMessageLoop loop;
  platform::testing::FakeBrowser window;
  TimerWindow wnd;
  // Without a window handle nothing is armed and the result is 0; with one, the result is the
  // timer's id.
  EXPECT_EQ(wnd.SetTimer(1, 1, nullptr), 0u); // no window yet
  wnd.m_hWnd = &window;
  EXPECT_EQ(wnd.SetTimer(1, 1, nullptr), 1u);
  EXPECT_EQ(loop.Interval(&wnd, 1), 1u);
  wnd.stopInTick = true;
  EXPECT_TRUE(loop.FireTimer(&wnd, 1));
  EXPECT_EQ(wnd.ticks, std::vector<UINT_PTR>{1});
  EXPECT_FALSE(loop.IsArmed(&wnd, 1));
  // The timer was already stopped inside its own tick, so there is nothing left to stop.
  EXPECT_FALSE(wnd.KillTimer(1));
}

TEST(WindowTimers, AnErrorOutOfTheHandlerEndsTheTickOnly) {
  platform::testing::FakeMessageLoop loop;
  platform::testing::FakeBrowser window;
  TimerWindow wnd;
  wnd.m_hWnd = &window;
  wnd.SetTimer(1, 1, nullptr);
  wnd.throwInTick = true;
  EXPECT_NO_THROW(loop.FireTimer(&wnd, 1));
  // The second firing shows that the timer stayed armed after the first error; both ticks are
  // counted below.
  EXPECT_NO_THROW(loop.FireTimer(&wnd, 1));
  EXPECT_EQ(wnd.ticks.size(), 2u);
}

TEST(WindowTimers, ArmingAgainReplacesAndDestroyingStops) {
  platform::testing::FakeMessageLoop loop;
  platform::testing::FakeBrowser window;
  TimerWindow wnd;
  wnd.m_hWnd = &window;
  wnd.SetTimer(1, 50, nullptr);
  // The same window and id name the same timer, so the interval of 50 gives way to 1.
  wnd.SetTimer(1, 1, nullptr);
  wnd.SetTimer(2, 10, nullptr);
  EXPECT_EQ(loop.Interval(&wnd, 1), 1u);
  wnd.DestroyWindow();
  EXPECT_FALSE(loop.IsArmed(&wnd, 1));
  EXPECT_FALSE(loop.IsArmed(&wnd, 2));
}

TEST(GlibMessageLoop, PostedWorkTimersAndNestedWaits) {
  auto &loop = platform::CurrentMessageLoop();
  std::vector<std::string> events;
  int ticks = 0;
  // Only the address matters: together with the id it identifies the timer.
  const int owner = 0;
  loop.StartTimer(&owner, 1, 0, [&] {
    ++ticks;
    events.push_back("tick");
    if (ticks == 2)
      loop.StopTimer(&owner, 1); // stopped from its own tick
  });
  loop.Post([&] { events.push_back("posted"); });
  // The wait ends when both ticks and the posted call have run, three events in all, whatever
  // order they came in.
  loop.RunNestedUntil([&] { return ticks == 2 && events.size() == 3; });
  EXPECT_FALSE(loop.StopTimer(&owner, 1));
  // Quit is posted before Run starts, so Run handles it and returns. The count of 2 afterwards
  // shows that the stopped timer did not fire again.
  loop.Post([&] { loop.Quit(); });
  loop.Run();
  EXPECT_EQ(ticks, 2);
}

// An unknown switch or a second file name sets an error and turns the command into FileNothing.
// The first file name is kept even then, as the last case shows.
TEST(CommandLine, TheFrameworksRules) {
  struct {
    std::vector<std::string> arguments;
    CCommandLineInfo::ShellCommand command;
    std::string file;
    bool automation;
    bool error;
  } const cases[] = {
      {{}, CCommandLineInfo::FileNew, "", false, false},
      {{"--automation"}, CCommandLineInfo::FileNew, "", true, false},
      {{"/tmp/setup.lnr"}, CCommandLineInfo::FileOpen, "/tmp/setup.lnr", false, false},
      {{"--automation", "a.lnr"}, CCommandLineInfo::FileOpen, "a.lnr", true, false},
      {{"--bogus"}, CCommandLineInfo::FileNothing, "", false, true},
      {{"a", "b"}, CCommandLineInfo::FileNothing, "a", false, true},
  };
  for (const auto &c : cases) {
    CCommandLineInfo info;
    // Arguments are fed one at a time and the outcome builds up in info, so each case needs a
    // fresh object.
    for (const auto &argument : c.arguments)
      info.ParseParam(argument);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_bAutomation, c.automation);
    EXPECT_EQ(!info.m_strError.empty(), c.error);
  }
}

TEST(FileSettings, KeptPrivatelyUnderTheUsersConfigFolder) {
  testsupport::TempDir home;
  // Read once by GLib per process; no other test of this program asks for it.
  setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  auto &store = platform::CurrentSettings();
  store.Open("Local AppWizard-Generated Applications", "Launara");
  // A key that was never written reads as no value, which differs from the empty string stored for
  // File2 below.
  EXPECT_EQ(store.Read("Recent File List", "File1"), std::nullopt);
  store.Write("Recent File List", "File1", "/tmp/a b.lnr");
  store.Write("Recent File List", "File2", "");
  EXPECT_EQ(store.Read("Recent File List", "File1"), "/tmp/a b.lnr");
  EXPECT_EQ(store.Read("Recent File List", "File2"), "");
  const std::string folder = home.Path() + "/Local AppWizard-Generated Applications/Launara";
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // Only the owner may enter, read or change the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The file is read directly while the store is still in use, so the value must already have been
  // written out and not just held in memory.
  std::ifstream file(folder + "/settings.ini");
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_NE(content.str().find("File1=/tmp/a b.lnr"), std::string::npos) << content.str();
}

} // namespace
