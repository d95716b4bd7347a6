/*
 * Checks text conversion between UTF-16, UTF-8 and the Windows code pages 1252, 932 and 936, both
 * through the string helpers and through the Windows-style calls with caller-supplied buffers.
 * Tables of cases run in both directions where nothing is lost, and in one direction where a
 * replacement character appears. The last tests cover the page chosen from a charset name, which
 * is kept as state between calls, and the search for a separator in double-byte text.
 */
#include "platform/os/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FromCodePage;
using platform::ToCodePage;

// One text in both encodings; what labels the case in the trace of a failed check.
struct TextCase {
  const char *what;
  UINT codePage;
  std::u16string wide;
  std::string bytes;
};

// Texts that convert both ways unchanged.
const TextCase kRoundTrips[] = {
    {"ascii in 1252", 1252, u"Hall 1", "Hall 1"},
    {"accent in 1252", 1252, u"caf\u00e9 \u20ac", "caf\xe9 \x80"},
    {"kanji with a backslash trail byte in 932", 932, u"\u8868\\x", "\x95\x5c\\x"},
    {"kana in 932", 932, u"\u30ab\u30e1\u30e9", "\x83\x4a\x83\x81\x83\x89"},
    {"chinese in 936", 936, u"\u4e2d\u6587", "\xd6\xd0\xce\xc4"},
    {"chinese in 65001", CP_UTF8, u"\u4e2d\u6587", "\xe4\xb8\xad\xe6\x96\x87"},
    {"astral in 65001", CP_UTF8, u"\U0001F600", "\xf0\x9f\x98\x80"},
};

TEST(Utf8AndUtf16, ReplaceWhatCannotBeCarried) {
  EXPECT_EQ(platform::Utf16ToUtf8(u"A\u00e9\U0001F600"), "A\xc3\xa9\xf0\x9f\x98\x80");
  // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD, the three bytes EF BF
  // BD, and its neighbour is kept.
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xef\xbf\xbdx");
  EXPECT_EQ(platform::Utf16ToUtf8(u"x" + std::u16string(1, u'\xDC00')), "x\xef\xbf\xbd");
  EXPECT_EQ(platform::Utf8ToUtf16("A\xc3\xa9\xf0\x9f\x98\x80"), u"A\u00e9\U0001F600");
  // The literal is split because a hex escape takes every hex digit that follows, and the letter b
  // is one.
  EXPECT_EQ(platform::Utf8ToUtf16("a\xff"
                                  "b"),
            u"a\uFFFDb");
  // The explicit length of 3 carries the embedded zero through; a conversion that stopped at the
  // zero would return only the a.
  EXPECT_EQ(platform::Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(CodePages, ConvertBothWays) {
  for (const auto &c : kRoundTrips) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToCodePage(c.wide, c.codePage), c.bytes);
    EXPECT_EQ(FromCodePage(c.bytes, c.codePage), c.wide);
  }
}

// A surrogate pair is two UTF-16 units but one character, so the astral case gives one question
// mark, not two. Under 65001 the replacement is U+FFFD instead.
TEST(CodePages, WhatTheCodePageLacksBecomesItsDefaultCharacter) {
  const TextCase cases[] = {
      {"chinese in 1252", 1252, u"a\u4e2db", "a?b"},
      {"astral in 932", 932, u"\U0001F600", "?"},
      {"lone high surrogate in 1252", 1252, u"x\xd800y", "x?y"},
      {"lone surrogate in 65001", CP_UTF8, u"x\xdc00", "x\xef\xbf\xbd"},
      {"high surrogate at the end in 65001", CP_UTF8, u"x\xd800", "x\xef\xbf\xbd"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToCodePage(c.wide, c.codePage), c.bytes);
  }
  BOOL usedDefault = FALSE;
  char out[8];
  const std::u16string wide = u"\u4e2d";
  // The result 2 is the caller's # plus the terminating zero, which counts because the length is
  // -1.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, wide.c_str(), -1, out, sizeof out, "#", &usedDefault), 2);
  EXPECT_STREQ(out, "#");
  EXPECT_TRUE(usedDefault);
}

TEST(CodePages, BytesThatMapToNothing) {
  EXPECT_EQ(FromCodePage("\x81", 1252), u"\u0081"); // one of 1252's five undefined bytes keeps its value
  EXPECT_EQ(FromCodePage("a\x95", 932), u"a?");     // a lead byte without its trail byte
  EXPECT_EQ(FromCodePage("\xff\xc3", CP_UTF8), u"\xfffd\xfffd");
  EXPECT_EQ(FromCodePage("\xed\xa0\x80", CP_UTF8), u"\xfffd\xfffd\xfffd"); // an encoded surrogate
}

TEST(CodePages, SizesAndBuffersFollowThePlatformRules) {
  const std::u16string wide = u"\u4e2d\u6587";
  // With -1 the terminating zero counts and is written.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr), 7);
  // An explicit length of 2 converts just those two units, three bytes each, and adds no
  // terminating zero.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), 2, nullptr, 0, nullptr, nullptr), 6);
  char small[6];
  // Seven bytes are needed and six are there, so the call fails with 0 and does not report a
  // shortened length.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, small, sizeof small, nullptr, nullptr), 0);
  char exact[7];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, exact, sizeof exact, nullptr, nullptr), 7);
  EXPECT_STREQ(exact, "\xe4\xb8\xad\xe6\x96\x87");
  // Two bytes form one character, and the terminating zero is the second unit.
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xd6\xd0", -1, nullptr, 0), 2);
  EXPECT_EQ(WideCharToMultiByte(437, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr), 0); // unknown page
}

TEST(CodePages, ThreadCodePageFollowsTheCharset) {
  EXPECT_EQ(platform::CodePageOfCharset("UTF-8"), CP_UTF8);
  EXPECT_EQ(platform::CodePageOfCharset("ISO-8859-1"), 1252u);
  EXPECT_EQ(platform::CodePageOfCharset("SHIFT_JIS"), 932u);
  EXPECT_EQ(platform::CodePageOfCharset("GB2312"), 936u);
  // CP_ACP follows this setting as well as CP_THREAD_ACP. It outlasts the test, so 0 is set at the
  // end to keep 932 from reaching later tests.
  platform::SetThreadCodePage(932);
  EXPECT_EQ(ToCodePage(u"\u8868", CP_THREAD_ACP), "\x95\x5c");
  EXPECT_EQ(ToCodePage(u"\u8868", CP_ACP), "\x95\x5c");
  platform::SetThreadCodePage(0);
}

// In 932 and 936 the second byte of a character may be 0x5C, the backslash. In the first case byte
// 10 is such a trail byte, so the answer is the real separator at 8. The same two bytes in 1252
// are two characters, so there the one at 4 counts.
TEST(FindLastSeparator, ATrailByteThatEqualsTheSeparatorDoesNotCount) {
  struct {
    const char *what;
    std::string text;
    UINT codePage;
    std::size_t expected;
  } const cases[] = {
      {"932, trail byte last", "C:\\Setup\\\x95\x5c", 932, 8},
      {"932, trail byte inside", "C:\\\x95\x5c\\setup.exe", 932, 5},
      {"1252 has no trail bytes", "C:\\\x95\x5c", 1252, 4},
      {"936", "a\\\xd5\x5c", 936, 1},
      {"none", "setup.exe", 932, std::string::npos},
      {"lead byte at the end", "a\\\x95", 932, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::FindLastSeparator(c.text, '\\', c.codePage), c.expected);
  }
}

} // namespace
