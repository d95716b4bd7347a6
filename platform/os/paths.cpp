/*
 * Decides whether a path or file: URI lies inside a folder, by resolving both sides on disk with
 * realpath and then comparing them as text. Whatever cannot be parsed or resolved counts as
 * outside, so a file has to exist before it can pass.
 */
#include "platform/os/paths.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::optional<std::string> CanonicalPath(const std::string &path) {
  // realpath allocates the result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved)
    return std::nullopt;
  return std::string(resolved.get());
}

namespace {

// Both paths canonical already.
bool IsCanonicalPathInFolder(const std::string &path, const std::string &folder) {
  if (path == folder)
    return true;
  // The closing slash keeps "/a/bc" out of "/a/b". The root already ends in one; adding another
  // would give "//", which no canonical path starts with.
  const std::string prefix = folder == "/" ? "/" : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool IsPathInFolder(const std::string &path, const std::string &folder) {
  const auto canonicalPath = CanonicalPath(path);
  const auto canonicalFolder = CanonicalPath(folder);
  return canonicalPath && canonicalFolder && IsCanonicalPathInFolder(*canonicalPath, *canonicalFolder);
}

std::optional<std::string> FilePathOfUri(const std::string &uri) {
  g_autoptr(GUri) parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed)
    return std::nullopt;
  const char *host = g_uri_get_host(parsed);
  // A file: URI may name a host; only an empty one or localhost means this machine.
  const bool local = g_ascii_strcasecmp(g_uri_get_scheme(parsed), "file") == 0 &&
                     (!host || !*host || g_ascii_strcasecmp(host, "localhost") == 0);
  if (!local || !*g_uri_get_path(parsed))
    return std::nullopt;
  return std::string(g_uri_get_path(parsed));
}

bool IsOwnPage(const std::string &url, const std::string &folder) {
  // A plain path is taken literally, so "%20" in it stays three characters, while in a URI it
  // becomes a space.
  const auto path = url.starts_with('/') ? std::optional<std::string>(url) : FilePathOfUri(url);
  const auto canonical = path ? CanonicalPath(*path) : std::nullopt;
  const auto canonicalFolder = CanonicalPath(folder);
  // The folder itself is no page.
  return canonical && canonicalFolder && *canonical != *canonicalFolder &&
         IsCanonicalPathInFolder(*canonical, *canonicalFolder);
}

} // namespace platform
