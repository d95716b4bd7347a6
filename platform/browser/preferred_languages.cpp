// The locale's languages for the engine, which otherwise reads only the C library's locale and so misses
// LANGUAGE.
#include "platform/browser/preferred_languages.h"

#include <glib.h>

#include <algorithm>

namespace platform {

std::vector<std::string> LanguageTagsFromLocaleNames(const std::vector<std::string> &names) {
  std::vector<std::string> tags;
  for (const std::string &name : names) {
    std::string tag = name.substr(0, name.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX")
      continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (std::find(tags.begin(), tags.end(), tag) == tags.end())
      tags.push_back(std::move(tag));
  }
  return tags;
}

std::vector<std::string> LocaleLanguageTags() {
  std::vector<std::string> names;
  for (const gchar *const *name = g_get_language_names(); *name; ++name)
    names.emplace_back(*name);
  return LanguageTagsFromLocaleNames(names);
}

} // namespace platform
