// A file replaced whole, owner-only (0600), so that a reader sees the old content or the new one and never
// a part: a temporary file "." name ".XXXXXX" beside it, written and synced, renamed over it, and the folder
// synced. Shared by the simulator's state file and the libraries' certificate pins.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sdk::protocol {

// Replaces path with text; false with error (what failed and the system's reason) when it could not, and
// path is then unchanged.
bool ReplaceFile(const std::filesystem::path &path, std::string_view text, std::string &error);

} // namespace sdk::protocol
