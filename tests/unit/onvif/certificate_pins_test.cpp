/*
 * Checks a store that keeps one certificate fingerprint for each device identity in a text file.
 * Tests that touch the disk give the store a path in a temporary folder of their own, so none sees
 * another's pins. What reached the file is checked by opening a second store on its path or by
 * reading its text back.
 */
#include "sdk/onvif/certificate_pins.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using namespace sdk::onvif;

Fingerprint Print(std::uint8_t fill) {
  Fingerprint fingerprint;
  fingerprint.fill(fill);
  return fingerprint;
}

// Sets or clears an environment variable for the scope.
class ScopedEnv {
public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    // The value is copied at once, since setenv may invalidate the pointer that getenv returned.
    if (const char *old = std::getenv(name))
      old_ = old;
    // Null unsets the variable, which is a different case from an empty value.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
  const char *name_;
  std::optional<std::string> old_;
};

TEST(CertificatePins, TheFileLivesInTheUsersStateFolder) {
  const struct {
    const char *state;
    const char *home;
    const char *file;
  } cases[] = {
      {"/var/state", "/home/u", "/var/state/launara/certificate-pins"},
      {nullptr, "/home/u", "/home/u/.local/state/launara/certificate-pins"},
      {"", "/home/u", "/home/u/.local/state/launara/certificate-pins"},
      {"relative/state", "/home/u", "/home/u/.local/state/launara/certificate-pins"},
  };
  // Only the absolute XDG_STATE_HOME is used; unset, empty and relative ones fall back to
  // .local/state under HOME.
  for (const auto &c : cases) {
    ScopedEnv state("XDG_STATE_HOME", c.state), home("HOME", c.home);
    EXPECT_EQ(DefaultPinFile(), c.file) << (c.state ? c.state : "(unset)");
  }
}

TEST(CertificatePins, EachIdentityKeepsItsFirstPin) {
  testsupport::TempDir folder;
  CertificatePins pins(folder.Path() + "/launara/certificate-pins");
  Fingerprint found{};
  EXPECT_EQ(pins.Find("urn:uuid:a", found), CertificatePins::Lookup::kNotPinned);
  EXPECT_EQ(pins.Pin("urn:uuid:a", Print(1)), CertificatePins::Outcome::kPinned);
  EXPECT_EQ(pins.Pin("urn:uuid:b", Print(2)), CertificatePins::Outcome::kPinned);
  // Pinning the same fingerprint again succeeds, while a different one conflicts and leaves the
  // first in place.
  EXPECT_EQ(pins.Pin("urn:uuid:a", Print(1)), CertificatePins::Outcome::kPinned);
  EXPECT_EQ(pins.Pin("urn:uuid:a", Print(3)), CertificatePins::Outcome::kConflict);
  // Another process's view of the same file.
  CertificatePins other(pins.File());
  ASSERT_EQ(other.Find("urn:uuid:a", found), CertificatePins::Lookup::kPinned);
  EXPECT_EQ(found, Print(1));
  ASSERT_EQ(other.Find("urn:uuid:b", found), CertificatePins::Lookup::kPinned);
  EXPECT_EQ(found, Print(2));
}

TEST(CertificatePins, AnIdentityThatWouldBreakTheFileIsNotPinned) {
  testsupport::TempDir folder;
  CertificatePins pins(folder.Path() + "/launara/certificate-pins");
  // In turn: empty, with a space, with a line break, 257 characters long, and with non-ASCII
  // bytes.
  for (const std::string &identity :
       {std::string(), std::string("urn:uuid:a b"), std::string("urn:uuid:a\nb 00"), std::string(257, 'u'),
        std::string("urn:uuid:\xc3\xa9")})
    EXPECT_EQ(pins.Pin(identity, Print(1)), CertificatePins::Outcome::kFailed) << identity;
  Fingerprint found{};
  // Two of the refused identities begin with this one, so an entry cut at the space or the line
  // break would be found here.
  EXPECT_EQ(pins.Find("urn:uuid:a", found), CertificatePins::Lookup::kNotPinned);
}

TEST(CertificatePins, AFileThatIsNotAPinFileTrustsNothingAndIsKept) {
  const std::string good(64, '0');
  // In turn: no fingerprint, 63 digits instead of 64, letters that are not hexadecimal, and one
  // identity listed twice.
  for (const std::string &text :
       {std::string("urn:uuid:a\n"), "urn:uuid:a " + good.substr(1) + "\n",
        "urn:uuid:a " + std::string(64, 'G') + "\n", "urn:uuid:a " + good + "\nurn:uuid:a " + good + "\n"}) {
    testsupport::TempDir folder;
    folder.Write("launara/certificate-pins", text);
    CertificatePins pins(folder.Path() + "/launara/certificate-pins");
    Fingerprint found{};
    EXPECT_EQ(pins.Find("urn:uuid:a", found), CertificatePins::Lookup::kUnreadable) << text;
    // An identity the file doesn't name can't be pinned either, and the text must come back byte
    // for byte afterwards.
    EXPECT_EQ(pins.Pin("urn:uuid:z", Print(1)), CertificatePins::Outcome::kFailed) << text;
    std::ifstream in(pins.File());
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
  }
}

} // namespace
