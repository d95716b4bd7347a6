// The framework's per-user settings: texts by section and name, kept under $XDG_CONFIG_HOME/<key>/<app>/.
#pragma once

#include <optional>
#include <string>

namespace platform {

class SettingsStore {
public:
  virtual ~SettingsStore() = default;
  // Chooses where the settings live: the registry-style key name and the application name.
  virtual void Open(const std::string &key, const std::string &application) = 0;
  virtual std::optional<std::string> Read(const std::string &section, const std::string &name) = 0;
  virtual void Write(const std::string &section, const std::string &name, const std::string &value) = 0;
};

SettingsStore &CurrentSettings();
// Installs store (nullptr: the file store again).
void InstallSettings(SettingsStore *store);

} // namespace platform
