// The languages that the page sees in navigator.languages: the locale's, as language tags.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Turns locale names as the C library writes them ("de_AT.UTF-8", "sr@latin", "C") into language tags
// ("de-AT", "sr"), most wanted first, without repeats; "C" and "POSIX" name no language and are left out.
std::vector<std::string> LanguageTagsFromLocaleNames(const std::vector<std::string> &names);

// The language tags of the user's locale, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in the order in
// which gettext reads them; empty when the locale names no language.
std::vector<std::string> LocaleLanguageTags();

} // namespace platform
