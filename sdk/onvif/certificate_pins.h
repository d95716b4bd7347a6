// The cameras' TLS certificates, trusted on first use: one SHA-256 fingerprint of the certificate per camera
// identity (its endpoint reference), kept in a file of the user's own. Shared by every process of the user
// that talks to cameras, so each change is made under a lock and written whole through a rename.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::onvif {

using Fingerprint = std::array<std::uint8_t, 32>;

// $XDG_STATE_HOME/launara/certificate-pins, the state folder being ~/.local/state when the variable is
// unset or not an absolute path.
std::filesystem::path DefaultPinFile();

// Whether text can name a camera in the file: 1 to 256 visible ASCII characters, no space.
bool IsPinnableIdentity(std::string_view identity);

class CertificatePins {
public:
  explicit CertificatePins(std::filesystem::path file = DefaultPinFile());

  enum class Lookup {
    kPinned,     // fingerprint holds the pin
    kNotPinned,  // first use
    kUnreadable, // the file is there but cannot be read or is not a pin file: trust nothing
  };
  Lookup Find(std::string_view identity, Fingerprint &fingerprint) const;

  enum class Outcome {
    kPinned,   // written, or the same pin was there already
    kConflict, // another fingerprint is pinned for identity: nothing changed
    kFailed,   // the identity cannot be pinned, or the file could not be written
  };
  // Pins fingerprint for identity. The folder is made owner-only, the file is written owner-only.
  Outcome Pin(std::string_view identity, const Fingerprint &fingerprint);

  const std::filesystem::path &File() const { return file_; }

private:
  std::filesystem::path file_;
};

} // namespace sdk::onvif
