/*
 * Stores per-user settings in a GLib key file that is loaded afresh for each read and write, so no
 * values are cached between calls. Open must run first, since it fixes the folder and the file
 * path; before it, reads give nothing and writes are dropped.
 */
#include "platform/framework/settings.h"

#include "platform/os/replaceable.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <memory>

namespace platform {

namespace {

// A key file at $XDG_CONFIG_HOME/<key>/<application>/settings.ini.
class FileSettings : public SettingsStore {
public:
  void Open(const std::string &key, const std::string &application) override {
    gchar *folder = g_build_filename(g_get_user_config_dir(), key.c_str(), application.c_str(), nullptr);
    folder_ = folder;
    g_free(folder);
    gchar *file = g_build_filename(folder_.c_str(), "settings.ini", nullptr);
    path_ = file;
    g_free(file);
  }
  std::optional<std::string> Read(const std::string &section, const std::string &name) override {
    if (path_.empty())
      return std::nullopt;
    GKeyFile *keys = g_key_file_new();
    std::optional<std::string> value;
    // A file that is missing or cannot be parsed, and a section or name it lacks, all end as
    // nullopt.
    if (g_key_file_load_from_file(keys, path_.c_str(), G_KEY_FILE_NONE, nullptr)) {
      if (gchar *text = g_key_file_get_string(keys, section.c_str(), name.c_str(), nullptr)) {
        value = text;
        g_free(text);
      }
    }
    g_key_file_free(keys);
    return value;
  }
  void Write(const std::string &section, const std::string &name, const std::string &value) override {
    if (path_.empty())
      return;
    GKeyFile *keys = g_key_file_new();
    // Loading first keeps the other entries and the comments when the whole file is saved again.
    // The result is not checked because a first write has no file yet and starts from an empty key
    // file.
    g_key_file_load_from_file(keys, path_.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    g_key_file_set_string(keys, section.c_str(), name.c_str(), value.c_str());
    // The settings are the user's own: the folder is private to them.
    if (g_mkdir_with_parents(folder_.c_str(), 0700) == 0) {
      // A failed save goes to the debug log only; the caller is not told.
      GError *error = nullptr;
      if (!g_key_file_save_to_file(keys, path_.c_str(), &error)) {
        g_debug("settings not saved: %s", error->message);
        g_error_free(error);
      }
    }
    g_key_file_free(keys);
  }

private:
  std::string folder_;
  std::string path_;
};

} // namespace

SettingsStore &CurrentSettings() {
  return Replaceable<SettingsStore, FileSettings>::Current();
}

void InstallSettings(SettingsStore *store) {
  Replaceable<SettingsStore, FileSettings>::Install(store);
}

} // namespace platform
