/*
 * Converts text between UTF-16 and byte encodings. The two Windows-style functions at the end do
 * the central work: they resolve the code page, convert the whole input into a temporary string
 * and let Deliver measure or copy it. UTF-8 is converted by hand, 1252, 932 and 936 go through
 * iconv, and other pages are refused. ToCodePage and FromCodePage call those functions twice, for
 * the size and then for the text. Input that cannot be converted is replaced, not rejected.
 */
#include "platform/os/code_page.h"

#include <iconv.h>
#include <langinfo.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

// The memory of char16_t strings is handed to iconv as UTF-16LE, so with another byte order each
// unit would be read swapped.
static_assert(std::endian::native == std::endian::little, "UTF-16 units are taken as UTF-16LE");

namespace platform {

namespace {

// One value for the whole process, not one per thread. 0 means that nothing was chosen and the
// locale decides.
std::atomic<UINT> threadCodePageOverride{0};

// The iconv name of a code page we convert through iconv; nullopt when unknown.
std::optional<const char *> IconvName(UINT codePage) {
  switch (codePage) {
  case 1252:
    return "CP1252";
  case 932:
    return "CP932";
  case 936:
    return "CP936";
  default:
    return std::nullopt;
  }
}

// Turns the two symbolic pages into an actual one. Other numbers pass through unchanged, known or
// not, so callers that convert check IsKnown afterwards.
UINT Resolve(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_THREAD_ACP ? ThreadCodePage() : codePage;
}

bool IsKnown(UINT codePage) {
  return codePage == CP_UTF8 || IconvName(codePage).has_value();
}

// The first byte's high bits tell the length and each further byte carries six bits: U+20AC gives
// E2 82 AC. The range is not checked, so callers must not pass surrogates or values above
// U+10FFFF.
void AppendUtf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, as the Windows platform does.
std::string WideToUtf8(std::u16string_view wide, bool &usedDefault) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is
      // U+1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
      // The flag is only ever raised here, so the caller must start it at false.
      usedDefault = true;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    // The top bits of the lead byte give the length. 0 marks a byte that can start nothing: a
    // continuation byte, or F8 and above.
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the text is invalid; testing this first also keeps the loop
    // below inside the text.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80)
        valid = false;
      else
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    if (valid) {
      // Indexed by length: the smallest code point that needs that many bytes. This refuses
      // overlong forms, such as C0 80, which decodes to 0 although two bytes start at 0x80.
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      valid = cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Only one byte is given up, so a good character after a broken start survives: E2 41 gives
      // U+FFFD and then A, while a cut-off E2 82 gives U+FFFD twice.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // The 20 bits left after taking off 0x10000 are split in halves: U+1F600 leaves 0xF600,
      // which gives D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

// Owns one conversion descriptor and closes it on every way out. iconv_open signals failure with
// -1 and not null, so ok() must be asked before get() is used.
class Iconv {
public:
  Iconv(const char *to, const char *from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok())
      iconv_close(handle_);
  }
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

private:
  iconv_t handle_;
};

// UTF-16 to a single- or double-byte code page; what it lacks becomes defaultChar.
std::optional<std::string> WideToCodePage(std::u16string_view wide, const char *name,
                                          const std::string &defaultChar, bool &usedDefault) {
  Iconv converter(name, "UTF-16LE");
  if (!converter.ok())
    return std::nullopt;
  std::string out;
  auto *in = reinterpret_cast<char *>(const_cast<char16_t *>(wide.data()));
  // iconv counts bytes, so each UTF-16 unit counts as two.
  std::size_t inLeft = wide.size() * 2;
  char buffer[256];
  while (inLeft > 0) {
    char *outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    // Appended before the result is examined, because a call that stops at a bad character has
    // still converted what came before it.
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (done != static_cast<std::size_t>(-1))
      break;
    // The buffer was full and nothing is wrong with the input; iconv has moved in and inLeft on,
    // so the next round continues from there.
    if (errno == E2BIG)
      continue;
    // EILSEQ: a character the code page lacks, or a lone surrogate; EINVAL: a high surrogate at the end.
    const char16_t unit = *reinterpret_cast<const char16_t *>(in);
    // A lacking character above U+FFFF is skipped with both its units and so gives one default
    // character, not two. A lone surrogate is skipped as a single unit.
    std::size_t skip = 2;
    if (errno == EILSEQ && unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
      const char16_t next = *reinterpret_cast<const char16_t *>(in + 2);
      if (next >= 0xDC00 && next <= 0xDFFF)
        skip = 4;
    }
    out += defaultChar;
    usedDefault = true;
    in += skip;
    inLeft -= skip;
  }
  return out;
}

// A single- or double-byte code page to UTF-16; bytes that map to nothing become '?', except the five
// bytes that 1252 leaves undefined, which keep their own value as the Windows platform does.
std::optional<std::u16string> CodePageToWide(std::string_view text, UINT codePage, const char *name) {
  Iconv converter("UTF-16LE", name);
  if (!converter.ok())
    return std::nullopt;
  std::u16string out;
  char *in = const_cast<char *>(text.data());
  std::size_t inLeft = text.size();
  char16_t buffer[256];
  while (inLeft > 0) {
    char *outPtr = reinterpret_cast<char *>(buffer);
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(reinterpret_cast<char16_t *>(outPtr) - buffer));
    if (done != static_cast<std::size_t>(-1))
      break;
    if (errno == E2BIG)
      continue;
    // iconv leaves in at the start of what it could not convert. One byte is given up, so after a
    // lead byte without a valid trail the next byte is tried by itself. In 1252 the byte 81
    // becomes U+0081.
    const unsigned char bad = static_cast<unsigned char>(*in);
    out.push_back(codePage == 1252 ? static_cast<char16_t>(bad) : u'?');
    ++in;
    --inLeft;
  }
  return out;
}

// The common end of both conversions. An outSize of 0 asks for the length needed; a buffer that is
// too small gives 0 and is left untouched. The terminator counts only if the input was passed as
// null-terminated: "abc" needs 4 with length -1 but 3 with length 3.
template <class Out>
int Deliver(const Out &converted, bool terminated, typename Out::value_type *out, int outSize) {
  const std::size_t needed = converted.size() + (terminated ? 1 : 0);
  // The length is returned as an int, so a longer result counts as a failure.
  if (needed > static_cast<std::size_t>(INT32_MAX))
    return 0;
  if (outSize == 0)
    return static_cast<int>(needed);
  if (!out || outSize < 0 || static_cast<std::size_t>(outSize) < needed)
    return 0;
  std::memcpy(out, converted.data(), converted.size() * sizeof(typename Out::value_type));
  if (terminated)
    out[converted.size()] = 0;
  return static_cast<int>(needed);
}

} // namespace

UINT CodePageOfCharset(std::string_view charset) {
  std::string upper;
  // Only ASCII letters are raised, by hand, so the comparison does not depend on the locale it
  // helps to interpret.
  for (char c : charset)
    upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  if (upper == "UTF-8" || upper == "UTF8")
    return CP_UTF8;
  if (upper == "ISO-8859-1" || upper == "ISO-8859-15" || upper == "CP1252" || upper == "WINDOWS-1252")
    return 1252;
  if (upper == "SHIFT_JIS" || upper == "SJIS" || upper == "CP932" || upper == "WINDOWS-31J" ||
      upper == "MS932")
    return 932;
  if (upper == "GBK" || upper == "GB2312" || upper == "GB18030" || upper == "CP936" || upper == "EUC-CN")
    return 936;
  // The C locale (ANSI_X3.4-1968) and anything else: UTF-8, the encoding of the toolkit's texts.
  return CP_UTF8;
}

UINT ThreadCodePage() {
  if (const UINT chosen = threadCodePageOverride.load())
    return chosen;
  // This reflects what setlocale has set. A program that never called it is in the C locale and so
  // gets UTF-8.
  return CodePageOfCharset(nl_langinfo(CODESET));
}

// Passing 0 withdraws the choice. The number is not checked here; conversions through CP_ACP
// return 0 while an unknown page is set.
void SetThreadCodePage(UINT codePage) {
  threadCodePageOverride = codePage;
}

bool IsLeadByte(UINT codePage, unsigned char byte) {
  switch (Resolve(codePage)) {
  case 932:
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  case 936:
    return byte >= 0x81 && byte <= 0xFE;
  // UTF-8 belongs here too: its multibyte characters hold no byte below 0x80, so a search for an
  // ASCII separator cannot hit inside one.
  default:
    return false;
  }
}

// In a double-byte page a trail byte can equal the separator: in 932 the bytes 95 5C are one
// character, not a backslash at the end. The scan has to run from the front, because from the back
// a trail byte cannot be told from a character of its own. A lead byte at the very end is compared
// as it stands.
std::size_t FindLastSeparator(std::string_view text, char separator, UINT codePage) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(codePage, static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      ++i; // the trail byte belongs to the character
      continue;
    }
    if (text[i] == separator)
      found = i;
  }
  return found;
}

// The first call measures and the second fills a string of exactly that size. A failed conversion
// measures as 0 and so comes back as an empty string.
std::string ToCodePage(std::u16string_view text, UINT codePage) {
  if (text.empty())
    return {};
  const int needed = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  if (needed > 0)
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), needed, nullptr,
                        nullptr);
  return out;
}

std::u16string FromCodePage(std::string_view text, UINT codePage) {
  if (text.empty())
    return {};
  const int needed = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  if (needed > 0)
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), needed);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  bool replaced = false;
  return WideToUtf8(text, replaced);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return Utf8ToWide(text);
}

// Goes by way of UTF-16, which is one side of each conversion here. Faulty bytes are replaced on
// the way, so converting back need not restore them.
std::string ToUtf8(const std::string &text) {
  return ToCodePage(FromCodePage(text), CP_UTF8);
}

std::string FromUtf8(const std::string &text) {
  return ToCodePage(FromCodePage(text, CP_UTF8));
}

} // namespace platform

// A negative wideLength means that the input ends at its null, and the result then includes the
// terminator. The flags argument is ignored.
int WideCharToMultiByte(UINT codePage, DWORD, const char16_t *wide, int wideLength, char *out, int outSize,
                        const char *defaultChar, BOOL *usedDefault) {
  const UINT page = platform::Resolve(codePage);
  if (!wide || !platform::IsKnown(page) || outSize < 0)
    return 0;
  const bool terminated = wideLength < 0;
  const std::u16string_view text = terminated
                                       ? std::u16string_view(wide)
                                       : std::u16string_view(wide, static_cast<std::size_t>(wideLength));
  bool defaulted = false;
  std::optional<std::string> converted;
  if (page == CP_UTF8) {
    converted = platform::WideToUtf8(text, defaulted);
  } else {
    // One byte of defaultChar is used, even if it points to a longer text.
    const std::string fallback = defaultChar ? std::string(defaultChar, 1) : std::string("?");
    converted = platform::WideToCodePage(text, *platform::IconvName(page), fallback, defaulted);
  }
  if (!converted)
    return 0;
  // Also set when only the size was asked for or the buffer proves too small; a call refused
  // earlier leaves it unchanged.
  if (usedDefault)
    *usedDefault = defaulted ? TRUE : FALSE;
  return platform::Deliver(*converted, terminated, out, outSize);
}

// textLength counts bytes, while outSize and the result count UTF-16 units: in 932 the two bytes
// 95 5C need one unit.
int MultiByteToWideChar(UINT codePage, DWORD, const char *text, int textLength, char16_t *out, int outSize) {
  const UINT page = platform::Resolve(codePage);
  if (!text || !platform::IsKnown(page) || outSize < 0)
    return 0;
  const bool terminated = textLength < 0;
  const std::string_view bytes =
      terminated ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(textLength));
  // IconvName can be dereferenced because IsKnown has let through only UTF-8 and the pages it
  // names.
  std::optional<std::u16string> converted =
      page == CP_UTF8 ? std::optional<std::u16string>(platform::Utf8ToWide(bytes))
                      : platform::CodePageToWide(bytes, page, *platform::IconvName(page));
  if (!converted)
    return 0;
  return platform::Deliver(*converted, terminated, out, outSize);
}
