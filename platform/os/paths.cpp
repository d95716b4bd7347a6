#include "platform/os/paths.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::optional<std::string> CanonicalPath(const std::string &path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved)
    return std::nullopt;
  return std::string(resolved.get());
}

bool IsPathInFolder(const std::string &path, const std::string &folder) {
  const auto canonicalPath = CanonicalPath(path);
  const auto canonicalFolder = CanonicalPath(folder);
  if (!canonicalPath || !canonicalFolder)
    return false;
  if (*canonicalPath == *canonicalFolder)
    return true;
  const std::string prefix = *canonicalFolder == "/" ? "/" : *canonicalFolder + "/";
  return canonicalPath->compare(0, prefix.size(), prefix) == 0;
}

std::optional<std::string> FilePathOfUri(const std::string &uri) {
  GError *error = nullptr;
  gchar *hostname = nullptr;
  gchar *path = g_filename_from_uri(uri.c_str(), &hostname, &error);
  if (error)
    g_error_free(error);
  const bool local = path && (!hostname || g_strcmp0(hostname, "localhost") == 0);
  std::optional<std::string> result;
  if (local)
    result = std::string(path);
  g_free(path);
  g_free(hostname);
  return result;
}

} // namespace platform
