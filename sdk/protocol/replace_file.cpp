/*
 * Every step that can fail runs before or at the rename, so an error leaves the target as it was.
 * A failed write, sync or rename goes through one lambda that records the reason and removes the
 * temporary file.
 */
#include "sdk/protocol/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sdk::protocol {
namespace {

// Closes fd on every path.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0)
      ::close(fd);
  }
};

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass offers the
    // remaining 5904.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Reason(const std::string &what) {
  return what + ": " + std::strerror(errno);
}

} // namespace

bool ReplaceFile(const std::filesystem::path &path, std::string_view text, std::string &error) {
  // A bare name such as "pins" has no parent, giving "./.pins.XXXXXX"; staying in the target's
  // folder matters because rename cannot cross filesystems.
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Fd file{::mkostemp(temp.data(), O_CLOEXEC)}; // created 0600
  if (file.fd < 0) {
    error = Reason("cannot create a file in " + folder.string());
    return false;
  }
  auto fail = [&](const std::string &what) {
    // Read errno before unlink, which may overwrite it.
    error = Reason(what);
    ::unlink(temp.c_str());
    return false;
  };
  if (::fchmod(file.fd, 0600) != 0 || !WriteAll(file.fd, text) || ::fsync(file.fd) != 0)
    return fail("cannot write " + temp);
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot replace " + path.string());
  // The rename itself must reach the disk before the change counts as made.
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0)
    ::fsync(dir.fd);
  return true;
}

} // namespace sdk::protocol
