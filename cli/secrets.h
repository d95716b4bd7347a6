// Passwords and keys come from a file (or /dev/fd/N), or from a prompt without echo on the terminal; never
// from the command line or the environment, where other users and logs can see them.
#pragma once

#include <optional>
#include <string>

namespace cli {

// The first line of the file, without its line end; nullopt with error set when it cannot be read.
std::optional<std::string> ReadSecretFile(const std::string &path, std::string &error);
// Asks on the controlling terminal with echo off; nullopt when there is no terminal.
std::optional<std::string> PromptSecret(const std::string &prompt);

} // namespace cli
