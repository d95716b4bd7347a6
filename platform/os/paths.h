// Path questions that the program's trust decisions rest on.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The canonical form of an existing path (links resolved), or nullopt.
std::optional<std::string> CanonicalPath(const std::string &path);
// True when path, made canonical, is folder itself or lies below it (folder made canonical too).
bool IsPathInFolder(const std::string &path, const std::string &folder);
// The local file path of a file: URI (percent-decoded, without query or fragment), or nullopt for any
// other URI.
std::optional<std::string> FilePathOfUri(const std::string &uri);
// True when url (a file: URI or an absolute path) names a file strictly below folder, both made canonical
// so that ".." and links cannot lead out of it: the one test of the program's own page.
bool IsOwnPage(const std::string &url, const std::string &folder);

} // namespace platform
