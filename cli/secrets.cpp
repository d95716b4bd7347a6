#include "cli/secrets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace cli {
namespace {

// Reads up to the first line end; a secret longer than this is no password the camera keeps.
constexpr std::size_t kLongestSecret = 4096;

std::optional<std::string> ReadLine(int fd) {
  std::string line;
  char c;
  while (line.size() <= kLongestSecret) {
    const auto n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 || c == '\n')
      break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

} // namespace

std::optional<std::string> ReadSecretFile(const std::string &path, std::string &error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  auto line = ReadLine(fd);
  close(fd);
  if (line && line->size() > kLongestSecret) {
    error = path + ": the first line is too long for a password or key";
    return std::nullopt;
  }
  return line;
}

std::optional<std::string> PromptSecret(const std::string &prompt) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return std::nullopt;
  termios saved;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    close(fd);
    return std::nullopt;
  }
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  quiet.c_lflag |= ECHONL;
  [[maybe_unused]] auto written = write(fd, prompt.data(), prompt.size());
  tcsetattr(fd, TCSAFLUSH, &quiet);
  auto line = ReadLine(fd);
  tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  return line;
}

} // namespace cli
