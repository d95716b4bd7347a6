/*
 * Keeps settings in a map keyed by section and name, so Read returns what Write last stored there,
 * or nullopt. Open only records its two arguments; values a test put in the map beforehand survive
 * it.
 */
#include "platform/testing/fake_settings.h"

namespace platform::testing {

FakeSettings::FakeSettings() {
  InstallSettings(this);
}

FakeSettings::~FakeSettings() {
  InstallSettings(nullptr);
}

void FakeSettings::Open(const std::string &openKey, const std::string &openApplication) {
  key = openKey;
  application = openApplication;
}

std::optional<std::string> FakeSettings::Read(const std::string &section, const std::string &name) {
  auto found = values.find({section, name});
  if (found == values.end())
    return std::nullopt;
  return found->second;
}

void FakeSettings::Write(const std::string &section, const std::string &name, const std::string &value) {
  values[{section, name}] = value;
}

} // namespace platform::testing
