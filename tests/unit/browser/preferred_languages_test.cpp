/*
 * Checks how locale names become browser language tags, first from given lists and then from the
 * process environment as GLib reads it.
 */
#include "platform/browser/preferred_languages.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>

namespace {

using platform::LanguageTagsFromLocaleNames;
using platform::LocaleLanguageTags;
using Tags = std::vector<std::string>;

TEST(LanguageTagsFromLocaleNames, LocaleNamesBecomeLanguageTagsInOrder) {
  // Codeset and modifier are dropped, and a tag that then repeats is kept once: de_DE.UTF-8 and
  // de_DE both give de-DE, and de.UTF-8 and de both give de. C, POSIX and names with nothing
  // before the dot give no tag.
  const struct {
    Tags names;
    Tags tags;
  } cases[] = {
      {{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}, {"de-DE", "de"}},
      {{"ja_JP.eucJP", "ja_JP", "ja", "C"}, {"ja-JP", "ja"}},
      {{"zh_CN.UTF-8", "zh_CN", "zh", "en", "C"}, {"zh-CN", "zh", "en"}},
      {{"sr_RS@latin", "sr@latin", "sr"}, {"sr-RS", "sr"}},
      {{"C.UTF-8", "C", "POSIX"}, {}},
      {{"", ".UTF-8"}, {}},
      {{}, {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(LanguageTagsFromLocaleNames(c.names), c.tags) << (c.names.empty() ? "" : c.names[0]);
}

// GLib keeps the language names of the environment it last saw, so each case sets all of it.
TEST(LocaleLanguageTags, LanguageComesBeforeTheLocale) {
  const struct {
    const char *language;
    const char *lang;
    Tags tags;
  } cases[] = {
      {"de", "C.UTF-8", {"de"}},
      {"ja:fr", "en_US.UTF-8", {"ja", "fr"}},
      {nullptr, "fr_CA.UTF-8", {"fr-CA", "fr"}},
      {nullptr, "C", {}},
  };
  for (const auto &c : cases) {
    if (c.language)
      g_setenv("LANGUAGE", c.language, TRUE);
    else
      g_unsetenv("LANGUAGE");
    // Both outrank LANG, so a value inherited from the machine running the test would hide the
    // case's own.
    g_unsetenv("LC_ALL");
    g_unsetenv("LC_MESSAGES");
    g_setenv("LANG", c.lang, TRUE);
    EXPECT_EQ(LocaleLanguageTags(), c.tags) << c.lang;
  }
}

} // namespace
