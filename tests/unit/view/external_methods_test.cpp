/*
 * Calls the view's external methods by name, as the page does, and checks the result code together
 * with what reached the window, the desktop, the settings or the page's own functions. Many
 * refusals still return S_OK, so for those the recorded effects are the only evidence. Text passes
 * through the thread's code page on its way in, which is why the fixture sets that page before
 * loading the view and some tests change it midway.
 */
#include "tests/support/view_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

using testsupport::Text;

class ExternalMethodsTest : public ::testing::Test {
protected:
  ExternalMethodsTest() {
    platform::SetThreadCodePage(CP_UTF8);
    harness.BuildAndLoad();
  }
  // Undoes the constructor's choice and also the 1252 or 932 that a test may have set, so that no
  // later test inherits it.
  ~ExternalMethodsTest() override { platform::SetThreadCodePage(0); }
  CLaunaraView &View() { return harness.View(); }
  std::string Caption() { return harness.browser.Text(); }

  testsupport::ViewHarness harness;
};

// One argument with the results of both conversions: text from VariantToText, strict from
// VariantToTextStrict.
struct TextCase {
  const char *what;
  VARIANT argument;
  std::string text;
  std::string strict;
};

TEST_F(ExternalMethodsTest, VariantToTextAndStrict) {
  // The two conversions part only at the null string, which one shows as "(null)" and the other as
  // empty text. True becomes "-1" because that is the numeric value of VARIANT_TRUE, and an
  // undefined argument converts to an empty string, not a null one.
  const TextCase cases[] = {
      {"string", Text("Hall"), "Hall", "Hall"},
      {"chinese needs three bytes a unit", Text("\u6444\u50cf\u673a"), "\u6444\u50cf\u673a",
       "\u6444\u50cf\u673a"},
      {"japanese", Text("\u30ab\u30e1\u30e9\u8a2d\u5b9a"), "\u30ab\u30e1\u30e9\u8a2d\u5b9a",
       "\u30ab\u30e1\u30e9\u8a2d\u5b9a"},
      {"empty", Text(""), "", ""},
      {"int", VariantFromInt(42), "42", "42"},
      {"double", VariantFromDouble(3.5), "3.5", "3.5"},
      {"bool", VariantFromBool(true), "-1", "-1"},
      {"undefined", VARIANT{}, "", ""},
      {"null string", VariantFromNullString(), "(null)", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(View().VariantToText(c.argument), c.text);
    EXPECT_EQ(View().VariantToTextStrict(c.argument), c.strict);
  }
}

// Neither value can be converted to a string. VariantToText replaces the failed conversion with a
// null string, while the strict form throws the conversion's own error code.
TEST_F(ExternalMethodsTest, AValueWithoutStringFormIsNullForOneAndAnErrorForTheOther) {
  for (const VARIANT &argument : {VariantNull(), VariantFromError(DISP_E_PARAMNOTFOUND)}) {
    EXPECT_EQ(View().VariantToText(argument), "(null)");
    try {
      View().VariantToTextStrict(argument);
      // Reached only if nothing was thrown; without it a silent success would pass.
      ADD_FAILURE() << "no error";
    } catch (const ComError &error) {
      EXPECT_EQ(error.Code(), DISP_E_TYPEMISMATCH);
    }
  }
}

TEST_F(ExternalMethodsTest, CharactersTheCodePageLacksBecomeItsDefault) {
  // 1252 has the accented letter as the single byte 0xE9 but lacks the Chinese character, which
  // the converter replaces with a question mark.
  platform::SetThreadCodePage(1252);
  EXPECT_EQ(View().VariantToText(Text("caf\u00e9 \u6444")), "caf\xe9 ?");
  // In 932 this character takes two bytes, the second of which equals a backslash.
  platform::SetThreadCodePage(932);
  EXPECT_EQ(View().VariantToText(Text("\u8868")), "\x95\x5c");
}

TEST_F(ExternalMethodsTest, SetTitleSetsTheMainWindowsCaption) {
  struct {
    VARIANT argument;
    std::string caption;
  } const cases[] = {
      {Text("Camera setup"), "Camera setup"}, {VariantFromInt(42), "42"}, {VariantNull(), "(null)"}};
  for (const auto &c : cases) {
    EXPECT_EQ(harness.Call("CB_SetTitle", {c.argument}), S_OK);
    EXPECT_EQ(Caption(), c.caption);
  }
}

TEST_F(ExternalMethodsTest, NamesAreMatchedWithoutRegardToCase) {
  EXPECT_EQ(harness.Call("cb_settitle", {Text("lower")}), S_OK);
  EXPECT_EQ(Caption(), "lower");
  EXPECT_EQ(harness.Call("CB_SETTITLE", {Text("upper")}), S_OK);
  EXPECT_EQ(Caption(), "upper");
  EXPECT_EQ(harness.Call("CB_NoSuchMethod"), DISP_E_UNKNOWNNAME);
}

TEST_F(ExternalMethodsTest, ASurplusArgumentIsRefusedAndChangesNothing) {
  // Gives the caption a known value, so that a method run in spite of the wrong count would show.
  harness.Call("CB_SetTitle", {Text("before")});
  EXPECT_EQ(harness.Call("CB_SetTitle", {Text("after"), Text("surplus")}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Caption(), "before");
  // The count is checked for methods without parameters and with empty bodies too.
  EXPECT_EQ(harness.Call("CB_GetOrignalIPSetting", {Text("x")}), DISP_E_BADPARAMCOUNT);
}

TEST_F(ExternalMethodsTest, AMissingArgumentArrivesAsNull) {
  EXPECT_EQ(harness.Call("CB_SetTitle"), S_OK);
  // An omitted argument is treated like an explicit null, so the caption becomes "(null)" and not
  // an empty text.
  EXPECT_EQ(Caption(), "(null)");
}

TEST_F(ExternalMethodsTest, PopupTextOutShowsCaptionAndTextWithoutOwner) {
  EXPECT_EQ(harness.Call("CB_PopupTextOut", {Text("A"), Text("B")}), S_OK);
  ASSERT_EQ(harness.desktop.messageBoxes.size(), 1u);
  const auto &box = harness.desktop.messageBoxes[0];
  EXPECT_EQ(box.caption, "A");
  EXPECT_EQ(box.text, "B");
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.type, MB_OK);
}

TEST_F(ExternalMethodsTest, LinkWebHandsTheTextToTheDesktop) {
  EXPECT_EQ(harness.Call("CB_LinkWeb", {Text("https://example.com/help")}), S_OK);
  EXPECT_EQ(harness.desktop.openedUris, std::vector<std::string>{"https://example.com/help"});
  // CB_LinkWeb ignores the opener's result, so the page gets S_OK even when the desktop could not
  // open the address.
  harness.desktop.openSucceeds = false;
  EXPECT_EQ(harness.Call("CB_LinkWeb", {Text("https://example.com/other")}), S_OK); // failure not reported
}

TEST_F(ExternalMethodsTest, LinkWebOpensOnlyWebAndMailAddresses) {
  // Every row returns S_OK, so only the list of opened addresses tells an accepted target from a
  // refused one. In the rows with an internationalised host, only the host changes to its ASCII
  // form; port, path, query and fragment stay as given.
  const struct {
    const char8_t *target;
    const char *opened; // null: nothing is opened; "=": the target as it is
  } cases[] = {
      {u8"http://example.com", "="},
      {u8"HTTPS://Example.com/help?page=2#top", "="},
      {u8"https://192.168.1.64:8443/", "="},
      {u8"https://[fe80::1]/", "="},
      {u8"mailto:support@example.com?subject=Camera", "="},
      {u8"mailto:support@example.com?Subject=Camera&body=Hello%20there&cc=desk@example.com", "="},
      {u8"/etc/shadow", nullptr},
      {u8"../../etc/passwd", nullptr},
      {u8"passwd", nullptr},
      {u8"file:///etc/shadow", nullptr},
      {u8"smb://server/share", nullptr},
      {u8"ssh://root@example.com", nullptr},
      {u8"javascript:alert(1)", nullptr},
      {u8"JavaScript:alert(1)", nullptr},
      {u8"data:text/html,<b>x</b>", nullptr},
      {u8"ftp://example.com/", nullptr},
      {u8"https:///etc/shadow", nullptr}, // no host
      {u8"https:/etc/shadow", nullptr},
      {u8"http:help", nullptr},
      {u8"mailto:", nullptr},
      {u8" https://example.com", nullptr},
      {u8"https://example.com/\nx", nullptr},
      {u8"https://example.com/%zz", nullptr},
      {u8"", nullptr},
      // A mail header that makes the mail program do more than write: attach a file, set a sender.
      {u8"mailto:a@example.com?attach=/home/user/.ssh/id_rsa", nullptr},
      {u8"mailto:a@example.com?subject=x&%61ttach=/etc/passwd", nullptr},
      {u8"mailto:a@example.com?bcc=b@example.com", nullptr},
      {u8"mailto:a@example.com?from=boss@example.com", nullptr},
      {u8"mailto:a@example.com%3Fattach=/etc/passwd", nullptr},
      // What hides a character from the person, or ends the address early for another reader.
      {u8"https://example.com/\u0085x", nullptr},
      {u8"https://exa mple.com/", nullptr},
      {u8"https://exa\tmple.com/", nullptr},
      {u8"https://example.com/ ", nullptr},
      {u8"https://example.com/\u00a0", nullptr},
      {u8"https://example.com/\u202ecod.exe", nullptr},
      {u8"https://example.com/\u2066x", nullptr},
      {u8"https://%e2%80%ae.example.com/", nullptr},
      // User info shows another host than the one opened.
      {u8"http://user@host/", nullptr},
      {u8"https://user:pw@192.168.1.64:8443/", nullptr},
      {u8"http://good.example\\@evil.example/", nullptr},
      {u8"http://good.example\\evil.example/", nullptr},
      // An internationalised host goes on as the opener will reach it.
      {u8"https://b\u00fccher.example/katalog?x=1#top", "https://xn--bcher-kva.example/katalog?x=1#top"},
      {u8"http://\u4f8b\u3048.jp:8080/", "http://xn--r8jz45g.jp:8080/"},
  };
  for (const auto &c : cases) {
    // In C++20 u8 literals consist of char8_t, which std::string doesn't accept; the cast keeps
    // the UTF-8 bytes as they are, matching the code page the fixture set.
    const std::string target(reinterpret_cast<const char *>(c.target));
    SCOPED_TRACE(target);
    // The desktop appends to this list, so entries from the previous row must go first.
    harness.desktop.openedUris.clear();
    EXPECT_EQ(harness.Call("CB_LinkWeb", {Text(target)}), S_OK);
    // The null check has to come first, since building a std::string from a null pointer is
    // undefined.
    const std::string opened = c.opened && std::string(c.opened) == "=" ? target : c.opened ? c.opened : "";
    EXPECT_EQ(harness.desktop.openedUris,
              c.opened ? std::vector<std::string>{opened} : std::vector<std::string>{});
  }
}

TEST_F(ExternalMethodsTest, LinkFileOpensOnlyThePagesOwnDocuments) {
  const auto &dir = harness.programDir;
  // Split into two literals because E is a hexadecimal digit: written together, "\x7fE" would be
  // read as one longer escape.
  const std::string elf = std::string("\x7f") + "ELF\x02\x01";
  // Each refused file below HTML isolates one rule of IsPageDocument: copy-of-launara its first
  // four bytes, setup.sh the "#!" start, run.desktop and plain.so their extensions, and tool the
  // execute permission alone.
  const std::pair<const char *, std::string> files[] = {
      {"launara", elf},
      {"libSadp.so", elf},
      {"readme.txt", "the program folder's own"},
      {"HTML/manual/guide.pdf", "%PDF-1.7"},
      {"HTML/a b.pdf", "%PDF-1.7"},
      {"HTML/notes.txt", "notes"},
      {"HTML/copy-of-launara", elf},
      {"HTML/setup.sh", "#!/bin/sh\n"},
      {"HTML/run.desktop", "[Desktop Entry]\nExec=sh\n"},
      {"HTML/plain.so", "not really"},
      {"HTML/tool", "harmless text, but runnable"},
  };
  for (const auto &[path, content] : files)
    dir.Write(path, content);
  // perm_options::add leaves the other permission bits in place; the default would replace them
  // all and make the file unreadable.
  std::filesystem::permissions(dir.Path() + "/HTML/tool", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  // Links are judged by where they end: link-out resolves to a file above HTML and is refused,
  // link-in resolves to notes.txt inside it. The accepted link is opened under its own name, not
  // its target's.
  std::filesystem::create_symlink("../launara", dir.Path() + "/HTML/link-out");
  std::filesystem::create_symlink("notes.txt", dir.Path() + "/HTML/link-in");
  const std::string pageUri = "file://" + dir.Path() + "/HTML";
  // Two checks share the work. RelativePathBelow counts folder depth, so "HTML/../../secret" goes
  // 1, 0, -1 and is refused at once. "HTML/../launara" goes 1, 0, 1 and passes that check, but its
  // canonical path lies outside HTML, which IsPageDocument refuses. "HTML" itself fails because
  // nothing remains after the folder's own path.
  struct {
    std::string name;
    std::string uri; // empty: nothing is opened
  } const cases[] = {
      {"HTML\\manual\\guide.pdf", pageUri + "/manual/guide.pdf"},
      {"HTML/manual/guide.pdf", pageUri + "/manual/guide.pdf"},
      {"HTML\\manual\\..\\notes.txt", pageUri + "/notes.txt"},
      {"HTML/a b.pdf", pageUri + "/a%20b.pdf"},
      {"HTML/link-in", pageUri + "/link-in"},
      // The program's own files, however named.
      {"launara", ""},
      {"libSadp.so", ""},
      {"HTML/../launara", ""},
      {"HTML\\..\\libSadp.so", ""},
      {"HTML/link-out", ""},
      {"readme.txt", ""},
      {"", ""},
      {"HTML", ""},
      {"HTML/", ""},
      {"HTML/missing.pdf", ""},
      // Programs, scripts and launchers inside the page's folder.
      {"HTML/copy-of-launara", ""},
      {"HTML/setup.sh", ""},
      {"HTML/run.desktop", ""},
      {"HTML/plain.so", ""},
      {"HTML/tool", ""},
      // Outside the program directory.
      {"..\\secret", ""},
      {"HTML/../../secret", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {"C:\\Windows\\notepad.exe", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    harness.desktop.openedUris.clear();
    EXPECT_EQ(harness.Call("CB_LinkFile", {Text(c.name)}), S_OK);
    if (c.uri.empty())
      EXPECT_TRUE(harness.desktop.openedUris.empty());
    else
      EXPECT_EQ(harness.desktop.openedUris, std::vector<std::string>{c.uri});
  }
}

TEST_F(ExternalMethodsTest, LinkFileNeverTakesATrailByteForASeparator) {
  harness.programDir.Write("HTML/\u8868.pdf", "%PDF-1.7");
  // The name now arrives as the bytes 0x95 0x5C. RelativePathBelow has to skip the byte after a
  // lead byte; otherwise the name would be split in two and the file not found.
  platform::SetThreadCodePage(932);
  // U+8868 is 0x95 0x5C in 932: its trail byte is a backslash, which must stay part of the name.
  harness.Call("CB_LinkFile", {VariantFromString(u"HTML\\\u8868.pdf")});
  ASSERT_EQ(harness.desktop.openedUris.size(), 1u);
  // The URI carries the character's UTF-8 bytes E8 A1 A8, not its two bytes in 932.
  EXPECT_EQ(harness.desktop.openedUris[0], "file://" + harness.programDir.Path() + "/HTML/%E8%A1%A8.pdf");
}

TEST_F(ExternalMethodsTest, TheTwoEmptyMethodsDoNothing) {
  // A snapshot of the platform's journal; an equal one afterwards shows that neither method left
  // an entry.
  const auto before = platform::testing::TheJournal().Entries();
  EXPECT_EQ(harness.Call("CB_GetOrignalIPSetting"), S_OK);
  EXPECT_EQ(harness.Call("CB_GetNowEnAlgorithmMode"), S_OK);
  EXPECT_EQ(platform::testing::TheJournal().Entries(), before);
}

TEST_F(ExternalMethodsTest, TheCameraMethodsAreReachable) {
  // Each method, called with as many arguments as it takes, is known by the page functions it calls.
  const struct {
    // pageCalls lists the page functions in the order the method calls them. A new row that
    // expects another page function needs that name defined below as well.
    const char *name;
    std::size_t params;
    std::vector<std::string> pageCalls;
  } methods[] = {
      {"CB_SearchIPCam", 0, {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo"}},
      {"CB_GetIPCamList", 0, {"CB_ResultSearchIPCam"}},
      {"CB_SetNetworkAddressInfo",
       7,
       {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo", "CB_ResultSendIPAddress"}},
      {"CB_SetAuthorInfo", 5, {"CB_ResultSetAuthorInfo"}},
      {"CB_GetWirelessInfoList", 1, {"CB_ResultGetWirelessInfoList"}},
      {"CB_AddCameraToWifi", 3, {"CB_ResultAddCameraToWifi"}},
  };
  for (const char *function :
       {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo", "CB_ResultSendIPAddress",
        "CB_ResultSetAuthorInfo", "CB_ResultGetWirelessInfoList", "CB_ResultAddCameraToWifi"})
    harness.Page().Define(function);
  for (const auto &method : methods) {
    SCOPED_TRACE(method.name);
    harness.Page().ClearCalls();
    // Every argument is the text "x", which is no usable address, name or index. The methods still
    // answer the page, and only the names of the calls are compared, not their contents.
    EXPECT_EQ(harness.Call(method.name, std::vector<VARIANT>(method.params, Text("x"))), S_OK);
    std::vector<std::string> called;
    for (const auto &call : harness.Page().Calls())
      called.push_back(call.name);
    EXPECT_EQ(called, method.pageCalls);
    // One argument more is refused before the method runs.
    harness.Page().ClearCalls();
    // The cleared list must stay empty, which shows that the refusal happens before any page
    // function is called.
    EXPECT_EQ(harness.Call(method.name, std::vector<VARIANT>(method.params + 1, Text("x"))),
              DISP_E_BADPARAMCOUNT);
    EXPECT_TRUE(harness.Page().Calls().empty());
  }
}

// The language choice beyond the fixed set: only a tag of the page's languages reaches the settings, and
// only such a tag comes back.
TEST_F(ExternalMethodsTest, TheLanguageSettingHoldsOnlyThePagesLanguages) {
  harness.Page().Define("CB_ResultGetLanguage");
  // Asks for the language the way the page does and returns the answer's text. No answer, or
  // several, gives a marker instead of an empty string, since an empty string is the valid answer
  // for "nothing stored".
  const auto stored = [&]() -> std::string {
    harness.Page().ClearCalls();
    EXPECT_EQ(harness.Call("CB_GetLanguage"), S_OK);
    const auto calls = harness.Page().CallsOf("CB_ResultGetLanguage");
    return calls.size() == 1 && calls[0].texts.size() == 1 ? calls[0].texts[0] : "(no answer)";
  };
  // Section and entry, the same pair that CB_SetLanguage writes to.
  const std::pair<std::string, std::string> kSettingsKey{"Settings", "Language"};
  EXPECT_EQ(stored(), "");

  // The rows build on each other: after is what the setting holds once the row has run, so a
  // refused tag shows the previous value. Matching is exact, so "zh-cn", "ja " with its trailing
  // space and the empty text are not taken. The final "ja" shows that a good tag is still stored
  // after the refusals.
  const struct {
    VARIANT tag;
    std::string after;
  } cases[] = {
      {Text("de"), "de"},   {Text("zh-CN"), "zh-CN"},   {Text("zh-cn"), "zh-CN"}, {Text("xx"), "zh-CN"},
      {Text(""), "zh-CN"},  {Text("de\nx=1"), "zh-CN"}, {Text("../ja"), "zh-CN"}, {Text("ja "), "zh-CN"},
      {VARIANT{}, "zh-CN"}, {Text("ja"), "ja"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(harness.Call("CB_SetLanguage", {c.tag}), S_OK);
    EXPECT_EQ(stored(), c.after);
    // Looks at the stored value directly, because CB_GetLanguage filters what it reads and would
    // hide a bad tag that had been written.
    EXPECT_EQ(harness.settings.values[kSettingsKey], c.after);
  }
  // A file edited by hand is read by the same rule.
  harness.settings.values[kSettingsKey] = "klingon";
  // The odd value is reported to the page as no language.
  EXPECT_EQ(stored(), "");
}

using ExternalMethodsDeathTest = ExternalMethodsTest;

TEST_F(ExternalMethodsDeathTest, ExitEndsTheProcessWithStatusZeroAtOnce) {
  // The threadsafe style starts the test program anew for the child process instead of going on
  // from a bare fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child, so the exit doesn't end the test run. Status 3 tells a CB_Exit
  // that returned from one that ended the process with 0, and the empty pattern accepts any error
  // output.
  EXPECT_EXIT(
      {
        harness.Page().Define("CB_ResultSearchIPCam");
        harness.Call("CB_Exit");
        std::_Exit(3); // reached only if CB_Exit returned
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
