// Per-user settings kept in memory.
#pragma once

#include "platform/framework/settings.h"

#include <map>
#include <string>
#include <utility>

namespace platform::testing {

class FakeSettings : public SettingsStore {
public:
  // Installs itself; the destructor restores the previous store.
  FakeSettings();
  ~FakeSettings() override;

  std::string key;
  std::string application;
  std::map<std::pair<std::string, std::string>, std::string> values;

  void Open(const std::string &openKey, const std::string &openApplication) override;
  std::optional<std::string> Read(const std::string &section, const std::string &name) override;
  void Write(const std::string &section, const std::string &name, const std::string &value) override;
};

} // namespace platform::testing
