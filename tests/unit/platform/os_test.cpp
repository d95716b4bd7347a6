#include "platform/os/desktop.h"
#include "platform/os/nested_loop.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/termination.h"
#include "platform/testing/fake_desktop.h"
#include "platform/testing/fake_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(GetModuleFileNameA, CutsAPathThatDoesNotFitAndSaysSo) {
  platform::testing::FakeProcess process("/opt/launara/launara");
  char buffer[64];
  // The path has 20 characters, and the terminating zero is not counted.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 20u);
  EXPECT_STREQ(buffer, "/opt/launara/launara");
  EXPECT_EQ(GetLastError(), 0u);

  char small[8];
  // Eight bytes hold seven characters and the zero. The result equals the buffer's size, so the
  // caller must check the last error to learn that the path was cut.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 8u);
  EXPECT_STREQ(small, "/opt/la");
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  // With no path to be had the result is 0, which a cut path never gives.
  process.moduleFileName.reset();
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 0u);
}

// No fake is installed here, so the name must be that of the running test binary; renaming the
// binary breaks this test.
TEST(GetModuleFileNameA, TheSystemsPathIsThisProgram) {
  const auto path = platform::ProgramFilePath();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(std::filesystem::path(*path).filename(), "platform_unit_tests");
}

// Addresses that already have a scheme pass through unchanged. A plain path becomes a file URI
// with its dots resolved and its space written as %20.
TEST(ShellExecuteA, OpensWebAddressesAndPathsAsUris) {
  struct {
    const char *file;
    const char *uri;
  } const cases[] = {
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"/opt/launara/manual/guide one.pdf", "file:///opt/launara/manual/guide%20one.pdf"},
      {"/opt/launara/a/../b.pdf", "file:///opt/launara/b.pdf"},
  };
  platform::testing::FakeDesktop desktop;
  // ShellExecute reports success as a value above 32; 32 and below are errors.
  for (const auto &c : cases)
    EXPECT_GT(ShellExecuteA(nullptr, "open", c.file, nullptr, nullptr, SW_SHOWNORMAL), 32);
  ASSERT_EQ(desktop.openedUris.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(desktop.openedUris[i], cases[i].uri);
}

TEST(ShellExecuteA, RefusesOtherVerbsAndEmptyTargetsAndReportsFailures) {
  platform::testing::FakeDesktop desktop;
  EXPECT_LE(ShellExecuteA(nullptr, "print", "/tmp/x", nullptr, nullptr, SW_SHOWNORMAL), 32);
  EXPECT_LE(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, SW_SHOWNORMAL), 32);
  EXPECT_TRUE(desktop.openedUris.empty());
  // The request itself is valid here, so the low result comes from the desktop's failure to open
  // it.
  desktop.openSucceeds = false;
  EXPECT_LE(ShellExecuteA(nullptr, "open", "https://example.com", nullptr, nullptr, SW_SHOWNORMAL), 32);
}

TEST(KeepOnlyEngineEnvironment, TheEngineGetsTheSessionAndTheSettingsButNoSecret) {
  const struct {
    const char *name;
    bool kept;
  } cases[] = {
      {"DISPLAY", true},
      {"WAYLAND_DISPLAY", true},
      {"XDG_RUNTIME_DIR", true},
      {"DBUS_SESSION_BUS_ADDRESS", true},
      {"HOME", true},
      {"PATH", true},
      {"LANG", true},
      {"LC_ALL", true},
      {"GTK_THEME", true},
      {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", true},
      {"LAUNARA_SADP_PORT", true},
      {"ASAN_OPTIONS", true},
      {"SECRET_API_TOKEN", false},
      {"AWS_SECRET_ACCESS_KEY", false},
      {"SSH_AUTH_SOCK", false},
      {"GNOME_KEYRING_CONTROL", false},
      {"http_proxy", false},
      {"PATHS", false},
      {"HOMEDIR", false},
      {"display", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EngineNeeds(c.name), c.kept);
  }
  setenv("SECRET_API_TOKEN", "s3cret", 1);
  setenv("LANG", "C.UTF-8", 1);
  platform::KeepOnlyEngineEnvironment();
  EXPECT_EQ(getenv("SECRET_API_TOKEN"), nullptr);
  EXPECT_STREQ(getenv("LANG"), "C.UTF-8");
}

TEST(IsPathInFolder, ComparesCanonicalPaths) {
  testsupport::TempDir dir;
  dir.Write("HTML/index.html");
  dir.Write("HTML/frames/inner.html");
  dir.Write("other/page.html");
  std::filesystem::create_symlink(dir.Path() + "/other", dir.Path() + "/HTML/escape");
  const std::string html = dir.Path() + "/HTML";
  EXPECT_TRUE(platform::IsPathInFolder(html + "/index.html", html));
  EXPECT_TRUE(platform::IsPathInFolder(html + "/frames/inner.html", html));
  // Dots are resolved before the comparison, so this path leaves a subfolder and still counts as
  // inside.
  EXPECT_TRUE(platform::IsPathInFolder(html + "/frames/../index.html", html));
  EXPECT_FALSE(platform::IsPathInFolder(html + "/../other/page.html", html));
  EXPECT_FALSE(platform::IsPathInFolder(html + "/escape/page.html", html)); // a link leading out
  EXPECT_FALSE(platform::IsPathInFolder(html + "/missing.html", html));
  // The text begins with the folder's full path, so a bare prefix comparison would wrongly accept
  // it.
  EXPECT_FALSE(platform::IsPathInFolder(dir.Path() + "/HTMLX", html));
}

TEST(FilePathOfUri, OnlyLocalFileUris) {
  EXPECT_EQ(platform::FilePathOfUri("file:///opt/a%20b/index.html"), "/opt/a b/index.html");
  EXPECT_EQ(platform::FilePathOfUri("file://localhost/opt/x"), "/opt/x");
  // Only an empty host or localhost means this machine; a file on another host has no local path.
  EXPECT_FALSE(platform::FilePathOfUri("file://elsewhere/opt/x"));
  EXPECT_FALSE(platform::FilePathOfUri("https://example.com/index.html"));
  // The query and the fragment are not part of the file's name and are dropped.
  EXPECT_EQ(platform::FilePathOfUri("file:///opt/index.html?lang=en#top"), "/opt/index.html");
}

// The program, the view and the web extension all ask IsOwnPage: whichever way a document's path and the
// page folder are spelt (with "..", through a link, as a URI), the answer is the canonical one.
TEST(IsOwnPage, JudgesTheCanonicalFileWhateverItsSpelling) {
  testsupport::TempDir dir;
  dir.Write("HTML/index.html");
  dir.Write("HTML/frames/inner.html");
  dir.Write("other/page.html");
  std::filesystem::create_symlink(dir.Path() + "/other", dir.Path() + "/HTML/escape");
  // This link sits outside the folder and leads into it, the reverse of escape, so a path through
  // it must count as inside.
  std::filesystem::create_symlink(dir.Path() + "/HTML", dir.Path() + "/inward");
  struct {
    const char *path;
    bool ours;
  } const cases[] = {
      {"HTML/index.html", true},
      {"HTML/frames/../index.html", true},
      {"inward/frames/inner.html", true}, // a link leading in
      {"HTML/../other/page.html", false},
      {"HTML/escape/page.html", false}, // a link leading out
      {"HTML", false},                  // the folder itself
      {"HTML/missing.html", false},
      {"HTMLX/page.html", false},
  };
  // The same folder spelt directly, with dots and through the link. Eight paths in four spellings
  // against three folders make 96 checks.
  const std::string folders[] = {dir.Path() + "/HTML", dir.Path() + "/other/../HTML", dir.Path() + "/inward"};
  for (const auto &c : cases) {
    const std::string path = dir.Path() + "/" + c.path;
    const std::string spellings[] = {path, "file://" + path, "file://" + path + "#top",
                                     "file://localhost" + path};
    for (const auto &folder : folders) {
      for (const auto &spelling : spellings) {
        SCOPED_TRACE(spelling + " in " + folder);
        EXPECT_EQ(platform::IsOwnPage(spelling, folder), c.ours);
      }
    }
  }
  EXPECT_FALSE(platform::IsOwnPage("HTML/index.html", dir.Path() + "/HTML")); // relative: no document
  EXPECT_FALSE(platform::IsOwnPage("https://example.com/index.html", dir.Path() + "/HTML"));
  // An empty folder name contains nothing, not even a page that exists.
  EXPECT_FALSE(platform::IsOwnPage(dir.Path() + "/HTML/index.html", ""));
}

using platform::NestedLoop;

// Forgets the termination request a test makes, on every path out of it.
struct TerminationScope {
  ~TerminationScope() { platform::ClearTermination(); }
};

TEST(Termination, ARequestFromAnotherThreadEndsAWaitAndEveryLaterOne) {
  TerminationScope scope;
  EXPECT_TRUE(platform::WaitUnlessTerminated(std::chrono::milliseconds(0)));
  std::thread signal([] { platform::NoteTermination(); });
  // The request ends the wait however long it was to be; without it the test would hang for the minute.
  EXPECT_FALSE(platform::WaitUnlessTerminated(std::chrono::minutes(1)));
  signal.join();
  EXPECT_FALSE(platform::WaitUnlessTerminated(std::chrono::minutes(1)));
  EXPECT_TRUE(platform::TerminationNoted());
  platform::ClearTermination();
  EXPECT_TRUE(platform::WaitUnlessTerminated(std::chrono::milliseconds(0)));
}

TEST(Termination, AnOpenCallIsInterruptedOnceOnTheRequestingThreadAndNoneOpensAfter) {
  TerminationScope scope;
  std::vector<std::thread::id> interrupts;
  {
    platform::InterruptibleCall call([&] { interrupts.push_back(std::this_thread::get_id()); });
    EXPECT_TRUE(call.Admitted());
    EXPECT_FALSE(call.Interrupted());
    std::thread signal([] { platform::NoteTermination(); });
    const auto signalThread = signal.get_id();
    signal.join();
    platform::NoteTermination(); // a second signal
    EXPECT_TRUE(call.Interrupted());
    EXPECT_EQ(interrupts, std::vector<std::thread::id>{signalThread});
  }
  platform::InterruptibleCall late([&] { interrupts.push_back(std::this_thread::get_id()); });
  EXPECT_FALSE(late.Admitted());
  EXPECT_TRUE(late.Interrupted());
  EXPECT_EQ(interrupts.size(), 1u); // a call that was not admitted has nothing to interrupt
}

// Work handed over while loops are open is held until the last one closes: closing the inner loop
// leaves the count at 1, and closing the outer one raises it to 2.
TEST(NestedLoop, WorkThatWaitsRunsAsTheOutermostReturns) {
  int runs = 0;
  NestedLoop::WhenNoneOpen([&] { ++runs; });
  EXPECT_EQ(runs, 1); // none open: at once
  {
    NestedLoop outer;
    {
      NestedLoop inner;
      NestedLoop::WhenNoneOpen([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1); // the outer loop still runs
    EXPECT_TRUE(NestedLoop::AnyOpen());
  }
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(NestedLoop::AnyOpen());
}

TEST(NestedLoop, EndingEndsEveryLoopThatCanEndAndThoseThatOpenUntilItStops) {
  // Declared outside the block because the loops' callbacks append to it and the final check reads
  // it after they are gone.
  std::vector<std::string> ended;
  {
    // It is given no callback, so EndAll has no means of ending it and it stays not ended.
    NestedLoop wait; // a wait for the page ends by itself
    NestedLoop box([&] { ended.push_back("box"); });
    NestedLoop chooser([&] { ended.push_back("chooser"); });
    NestedLoop::EndAll();
    EXPECT_EQ(ended, (std::vector<std::string>{"chooser", "box"})); // innermost first
    EXPECT_TRUE(box.Ended());
    EXPECT_FALSE(wait.Ended());
    // Ending is still in force, so a loop that opens now has its callback run at once, before
    // anything waits in it.
    NestedLoop later([&] { ended.push_back("later"); });
    EXPECT_TRUE(later.Ended());
    // This second call adds nothing: the final list holds each name once.
    NestedLoop::EndAll(); // each ends once
  }
  // Without this the ending state would persist, and the next loop would be ended as soon as it
  // opened.
  NestedLoop::StopEnding();
  NestedLoop after([&] { ended.push_back("after"); });
  EXPECT_FALSE(after.Ended());
  EXPECT_EQ(ended, (std::vector<std::string>{"chooser", "box", "later"}));
}

} // namespace
