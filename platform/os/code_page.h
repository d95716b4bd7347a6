// Text conversion between UTF-16 and the 8-bit code pages, by the rules of the Windows platform.
#pragma once

#include "platform/os/win_types.h"

#include <cstddef>
#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

// Converts wide (wideLength units, or up to its terminating zero when -1) into code page codePage.
// With outSize 0 it returns the bytes needed; otherwise the bytes written, 0 when out is too small or the
// code page is unknown. Characters the code page lacks become defaultChar, or the code page's own default
// character when defaultChar is null; *usedDefault tells whether that happened. A length of -1 counts and
// writes the terminating zero.
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t *wide, int wideLength, char *out,
                        int outSize, const char *defaultChar, BOOL *usedDefault);
// Converts text (textLength bytes, or up to its terminating zero when -1) to UTF-16; the same size rules.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char *text, int textLength, char16_t *out,
                        int outSize);

namespace platform {

// The code page that CP_THREAD_ACP and CP_ACP mean: the locale's character set (UTF-8 gives 65001).
UINT ThreadCodePage();
// Replaces the thread code page (0 returns to the locale's); for tests and for the program's start.
void SetThreadCodePage(UINT codePage);
// The code page of a character set name as the C library names it ("UTF-8", "CP932", "GBK"...).
UINT CodePageOfCharset(std::string_view charset);

// True when byte starts a two-byte character in codePage.
bool IsLeadByte(UINT codePage, unsigned char byte);
// Position of the last separator in text, read as multibyte text of codePage: a trail byte that equals
// separator inside a double-byte character does not count. npos when there is none.
std::size_t FindLastSeparator(std::string_view text, char separator, UINT codePage);

// Whole-string conversions through the two functions above (code page CP_THREAD_ACP unless given).
std::string ToCodePage(std::u16string_view text, UINT codePage = CP_THREAD_ACP);
std::u16string FromCodePage(std::string_view text, UINT codePage = CP_THREAD_ACP);

// UTF-16 to UTF-8, with U+FFFD for a lone surrogate.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16, with U+FFFD for each byte that starts no valid sequence.
std::u16string Utf8ToUtf16(std::string_view text);
// A text of the thread code page as UTF-8, the toolkit's encoding, and back.
std::string ToUtf8(const std::string &text);
std::string FromUtf8(const std::string &text);

} // namespace platform
