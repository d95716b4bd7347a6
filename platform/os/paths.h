// Path questions that the program's trust decisions rest on.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The canonical form of an existing path (links resolved), or nullopt.
std::optional<std::string> CanonicalPath(const std::string &path);
// True when path, made canonical, is folder itself or lies below it (folder made canonical too).
bool IsPathInFolder(const std::string &path, const std::string &folder);
// The local file path of a file: URI (percent-decoded), or nullopt for any other URI.
std::optional<std::string> FilePathOfUri(const std::string &uri);

} // namespace platform
