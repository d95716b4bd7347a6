/*
 * Checks calls between the view and its page in both directions: CallPageFunction running page
 * functions, and page functions calling external methods back. The fixture loads the page under
 * UTF-8, and tests define page functions on the fake page, then inspect the recorded calls, debug
 * lines or event order. A call must pass the document check in GetPageScript before any function
 * is looked up. The later tests pin down re-entrancy, where a page call starts while another is
 * still running.
 */
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::testing::PageCall;
using platform::testing::PageScriptError;
using platform::testing::TheJournal;

class PageCallsTest : public ::testing::Test {
protected:
  // The code page is set before the page loads because text conversion in both directions reads
  // the thread's code page at the time of each call.
  PageCallsTest() {
    platform::SetThreadCodePage(CP_UTF8);
    harness.BuildAndLoad();
  }
  // This body runs before the harness member is destroyed, so the page can still be asked for its
  // reference count. Setting 0 afterwards keeps a test's code page from carrying over to the next
  // test on this thread.
  ~PageCallsTest() override {
    EXPECT_EQ(Page().OutstandingScriptReferences(), 0) << "a script object was not released";
    platform::SetThreadCodePage(0);
  }
  CLaunaraView &View() { return harness.View(); }
  platform::testing::FakePage &Page() { return harness.Page(); }
  std::vector<std::string> DebugLines() const { return harness.process.DebugLines(); }

  testsupport::ViewHarness harness;
};

TEST_F(PageCallsTest, TextsArriveInParameterOrder) {
  Page().Define("CB_ResultSearchIPCam");
  Page().Define("CB_ResultSendIPAddress");
  EXPECT_TRUE(View().CallPageFunction("CB_ResultSearchIPCam", "1", ";Hall,192.168.1.64,02-00-00-00-00-01"));
  EXPECT_TRUE(View().CallPageFunction("CB_ResultSendIPAddress", "1"));
  ASSERT_EQ(Page().Calls().size(), 2u);
  // CallPageFunction fills the argument array last text first, as Invoke expects. This check fails
  // if that reversal is lost or applied twice.
  EXPECT_EQ(Page().Calls()[0].texts, (std::vector<std::string>{"1", ";Hall,192.168.1.64,02-00-00-00-00-01"}));
  EXPECT_EQ(Page().Calls()[1].texts, std::vector<std::string>{"1"});
}

TEST_F(PageCallsTest, AnEmptyTextArrivesAsAnEmptyString) {
  Page().Define("CB_ResultNetworkCardInfo");
  EXPECT_TRUE(View().CallPageFunction("CB_ResultNetworkCardInfo", ""));
  ASSERT_EQ(Page().Calls().size(), 1u);
  // An empty text must still count as one argument. Widen returns early for it, without asking the
  // converter for a size.
  ASSERT_EQ(Page().Calls()[0].raw.size(), 1u);
  EXPECT_EQ(Page().Calls()[0].raw[0], std::u16string());
}

TEST_F(PageCallsTest, TextsAreWidenedFromTheThreadCodePage) {
  Page().Define("CB_ResultGetWirelessInfoList");
  EXPECT_TRUE(View().CallPageFunction("CB_ResultGetWirelessInfoList", "1", "\u5ba2\u5385,1,2,3,4,5;"));
  EXPECT_EQ(Page().Calls().at(0).raw.at(1), std::u16string(u"\u5ba2\u5385,1,2,3,4,5;"));
  // The switch happens between two calls on the same page, so the second passes only if the code
  // page is read anew. The single byte E9 becomes U+00E9 under 1252.
  platform::SetThreadCodePage(1252);
  EXPECT_TRUE(View().CallPageFunction("CB_ResultGetWirelessInfoList", "1", "caf\xe9"));
  EXPECT_EQ(Page().Calls().at(1).raw.at(1), std::u16string(u"caf\u00e9"));
}

TEST_F(PageCallsTest, AMissingOrThrowingFunctionFailsSilently) {
  // The two failures arise at different steps: the throwing function is found but its Invoke
  // fails, while the missing one already fails in GetIDsOfNames. Both give false without the debug
  // line that marks an unavailable script.
  Page().Define("CB_ResultSetAuthorInfo", [](const PageCall &) { throw PageScriptError{}; });
  EXPECT_FALSE(View().CallPageFunction("CB_ResultSetAuthorInfo", "1"));
  EXPECT_FALSE(View().CallPageFunction("CB_ResultNoSuchFunction", "1"));
  EXPECT_TRUE(DebugLines().empty());
  EXPECT_TRUE(harness.desktop.messageBoxes.empty());
}

TEST_F(PageCallsTest, WithoutADocumentItSaysCannotGetScript) {
  harness.browser.ShowDocument(std::nullopt);
  EXPECT_FALSE(View().CallPageFunction("CB_ResultSearchIPCam", "1", ""));
  EXPECT_EQ(DebugLines(), std::vector<std::string>{"Cannot GetScript"});
}

TEST_F(PageCallsTest, AForeignDocumentIsToldNothing) {
  harness.programDir.Write("elsewhere/index.html");
  harness.programDir.Write("HTML/frames/inner.html");
  const std::string dir = harness.programDir.Path();
  // One link leads from inside the page folder to a folder outside it, the other from outside into
  // it. They show that the place a path resolves to decides, not its spelling.
  std::filesystem::create_symlink(dir + "/elsewhere", dir + "/HTML/escape");
  std::filesystem::create_symlink(dir + "/HTML", dir + "/inward");
  Page().Define("CB_ResultSearchIPCam");
  // The "HTML/../elsewhere" case begins with the page folder's own text yet resolves outside it,
  // so a plain prefix comparison would wrongly accept it. The missing file is refused although it
  // would lie inside. The last case is accepted after its link and ".." are resolved, with "#top"
  // not counted as part of the file name.
  struct {
    std::string url;
    bool ours;
  } const cases[] = {
      {"https://example.com/index.html", false},
      {"file://" + harness.programDir.Path() + "/elsewhere/index.html", false},
      {harness.programDir.Path() + "/HTML/../elsewhere/index.html", false},
      {harness.programDir.Path() + "/HTML/missing.html", false},
      {"file://" + harness.programDir.Path() + "/HTML/frames/inner.html", true},
      {harness.programDir.Path() + "/HTML/index.html", true},
      {dir + "/HTML/escape/index.html", false}, // a link leading out
      {"file://" + dir + "/HTML", false},       // the folder itself
      {"file://" + dir + "/inward/frames/../index.html#top", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.url);
    harness.browser.ShowDocument(c.url);
    EXPECT_EQ(View().CallPageFunction("CB_ResultSearchIPCam", "1", ";Hall"), c.ours);
    EXPECT_EQ(static_cast<bool>(View().GetPageScript()), c.ours);
  }
  // Three cases are marked ours, and each makes one call. GetPageScript only fetches the script
  // object and adds none.
  EXPECT_EQ(Page().Calls().size(), 3u);
}

TEST_F(PageCallsTest, NestedCallsRunToTheirEndBeforeTheirCallersReturn) {
  // The timer's handler reports while a page function waits in an external method's message box.
  std::vector<std::string> order;
  Page().Define("CB_ResultSendIPAddress", [&](const PageCall &) {
    order.push_back("outer page function begins");
    EXPECT_EQ(Page().CallExternal("CB_PopupTextOut", {testsupport::Text("Note"), testsupport::Text("Wait")}),
              S_OK);
    order.push_back("outer page function ends");
  });
  Page().Define("CB_ResultAddCameraToWifi", [&](const PageCall &call) {
    order.push_back("inner page function " + call.texts.at(0));
    EXPECT_EQ(Page().CallExternal("CB_SetTitle", {testsupport::Text("nested")}), S_OK);
  });
  // Runs while the outer page function is blocked in CB_PopupTextOut, standing in for a timer
  // message handled by the box's message loop.
  harness.desktop.whileMessageBoxOpen = [&](const platform::testing::ShownMessageBox &) {
    order.push_back("box open");
    EXPECT_TRUE(View().CallPageFunction("CB_ResultAddCameraToWifi", "1", "Success"));
  };
  EXPECT_TRUE(View().CallPageFunction("CB_ResultSendIPAddress", "1"));
  order.push_back("outer call returned");
  // The inner function must finish before the box returns and lets the outer function end. Any
  // queuing of page calls would change this order.
  EXPECT_EQ(order,
            (std::vector<std::string>{"outer page function begins", "box open", "inner page function 1",
                                      "outer page function ends", "outer call returned"}));
  EXPECT_EQ(harness.browser.Text(), "nested");
}

TEST_F(PageCallsTest, AnExternalMethodsPageCallRunsNestedInsideTheOuterMethod) {
  View().m_strCamList = ";Hall,192.168.1.64,02-00-00-00-00-01";
  std::vector<std::string> order;
  int depth = 0;
  Page().Define("CB_ResultSearchIPCam", [&](const PageCall &call) {
    // The level is copied because depth is already 2 when the first function resumes, and its
    // closing entry must still say 1.
    const int level = ++depth;
    order.push_back("page function " + std::to_string(level) + " begins with " + call.texts.at(1));
    // Only the first level calls back. Without this condition each page function would start
    // another one without end.
    if (level == 1) {
      EXPECT_EQ(Page().CallExternal("CB_GetIPCamList"), S_OK); // the inner method makes its own page call
    }
    order.push_back("page function " + std::to_string(level) + " ends");
  });
  EXPECT_EQ(harness.Call("CB_GetIPCamList"), S_OK);
  order.push_back("outer method returned");
  const std::string list = ";Hall,192.168.1.64,02-00-00-00-00-01";
  EXPECT_EQ(order, (std::vector<std::string>{"page function 1 begins with " + list,
                                             "page function 2 begins with " + list, "page function 2 ends",
                                             "page function 1 ends", "outer method returned"}));
}

TEST_F(PageCallsTest, APageFunctionMayCallBackIntoTheView) {
  Page().Define("CB_ResultSearchIPCam", [&](const PageCall &) {
    EXPECT_EQ(Page().CallExternal("CB_SetTitle", {testsupport::Text("from the page")}), S_OK);
  });
  EXPECT_TRUE(View().CallPageFunction("CB_ResultSearchIPCam", "1", ""));
  EXPECT_EQ(harness.browser.Text(), "from the page");
}

} // namespace
