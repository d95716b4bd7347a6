/*
 * Keeps a text file that ties each identity to one certificate fingerprint, one line apiece.
 * Nothing is cached: a lookup and a pin each parse the file afresh, and one malformed line makes
 * the whole file unreadable. Pinning holds a lock on the folder from before the read until the new
 * file is written, while lookups take no lock and rely on the file being replaced whole. A stored
 * pin is not overwritten here: another fingerprint for the same identity is a conflict.
 */
#include "sdk/onvif/certificate_pins.h"

#include "sdk/protocol/replace_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>

namespace sdk::onvif {
namespace {

constexpr std::size_t kMaxIdentitySize = 256;
// A file far larger than any user's cameras need is not ours.
constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;

// Closes the descriptor on every return path, which in Pin also releases the folder's lock.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0)
      ::close(fd);
  }
};

using Pins = std::map<std::string, Fingerprint, std::less<>>;

std::string Hex(const Fingerprint &fingerprint) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (auto byte : fingerprint) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

// Accepts just the form Hex writes: uppercase digits, a wrong length or a trailing carriage return
// give nullopt.
std::optional<Fingerprint> ParseHex(std::string_view text) {
  Fingerprint fingerprint{};
  if (text.size() != 2 * fingerprint.size())
    return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < fingerprint.size(); ++i) {
    const int high = nibble(text[2 * i]), low = nibble(text[2 * i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    // The digits "a7" give high 10 and low 7, so 10 << 4 | 7 is 0xa7.
    fingerprint[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return fingerprint;
}

// Every pin in the file; empty when there is no file yet, nullopt when it cannot be read or any line is not
// a pin.
std::optional<Pins> Load(const std::filesystem::path &file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // Other errors must not pass for an empty list, or Pin would go on to save a file holding only
  // the new pin.
  if (error)
    return error == std::errc::no_such_file_or_directory ? std::optional<Pins>(Pins{}) : std::nullopt;
  if (size > kMaxFileSize)
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  Pins pins;
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos)
      return std::nullopt;
    const auto identity = line.substr(0, space);
    auto fingerprint = ParseHex(std::string_view(line).substr(space + 1));
    // A repeated identity makes emplace report false, so the file is refused rather than one of
    // its two fingerprints chosen.
    if (!IsPinnableIdentity(identity) || !fingerprint || !pins.emplace(identity, *fingerprint).second)
      return std::nullopt;
  }
  // getline stops alike at the end of the file and on a read error; without this check a partial
  // list would count as complete.
  if (in.bad())
    return std::nullopt;
  return pins;
}

// Replaces the file whole: a reader sees the old pins or the new ones, never a part.
bool Save(const std::filesystem::path &file, const Pins &pins) {
  std::string text;
  for (const auto &[identity, fingerprint] : pins)
    text += identity + ' ' + Hex(fingerprint) + '\n';
  std::string error;
  return sdk::protocol::ReplaceFile(file, text, error);
}

} // namespace

std::filesystem::path DefaultPinFile() {
  std::filesystem::path state;
  // A relative value is not a state folder: it would follow the working directory.
  if (const char *value = std::getenv("XDG_STATE_HOME"); value && value[0] == '/') {
    state = value;
  } else {
    // An unset or empty HOME falls back to the password database, then to the root folder.
    const char *home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd *entry = ::getpwuid(::getuid());
      home = entry ? entry->pw_dir : "/";
    }
    state = std::filesystem::path(home) / ".local" / "state";
  }
  return state / "launara" / "certificate-pins";
}

// A space separates the fields and a newline ends the record, so neither may occur in an identity.
bool IsPinnableIdentity(std::string_view identity) {
  if (identity.empty() || identity.size() > kMaxIdentitySize)
    return false;
  for (unsigned char c : identity)
    if (c <= ' ' || c >= 0x7f)
      return false;
  return true;
}

CertificatePins::CertificatePins(std::filesystem::path file) : file_(std::move(file)) {}

// Sets fingerprint only when it returns kPinned.
CertificatePins::Lookup CertificatePins::Find(std::string_view identity, Fingerprint &fingerprint) const {
  const auto pins = Load(file_);
  if (!pins)
    return Lookup::kUnreadable;
  const auto pin = pins->find(identity);
  if (pin == pins->end())
    return Lookup::kNotPinned;
  fingerprint = pin->second;
  return Lookup::kPinned;
}

CertificatePins::Outcome CertificatePins::Pin(std::string_view identity, const Fingerprint &fingerprint) {
  if (!IsPinnableIdentity(identity))
    return Outcome::kFailed;
  const auto folder = file_.parent_path();
  std::error_code error;
  // The error is left unchecked because mkdir below fails if the parent is absent.
  std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Outcome::kFailed;
  // Another process of the user may pin at the same time; the folder's lock orders the two.
  Fd lock{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (lock.fd < 0 || ::flock(lock.fd, LOCK_EX) != 0)
    return Outcome::kFailed;
  // Read under the lock: a list loaded earlier could lack another process's new pin, and saving it
  // would erase that pin.
  auto pins = Load(file_);
  if (!pins)
    return Outcome::kFailed;
  // Pinning the same fingerprint again succeeds without a write.
  if (auto known = pins->find(identity); known != pins->end())
    return known->second == fingerprint ? Outcome::kPinned : Outcome::kConflict;
  pins->emplace(std::string(identity), fingerprint);
  return Save(file_, *pins) ? Outcome::kPinned : Outcome::kFailed;
}

} // namespace sdk::onvif
