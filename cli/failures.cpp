/*
 * Turns error codes of the discovery and device libraries into text for the user that carries the
 * code and, for many of them, a remedy. DiscoveryFailureText builds whole sentences for a failed
 * address change, while DeviceCodeText covers only selected codes and draws on PasswordRulesText
 * and PinFilePath for details. PinFilePath reads the environment at each call, so the path in a
 * message follows it.
 */
#include "cli/failures.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace cli {
namespace {

// Starts with a space so that it can follow a sentence directly; the full stop is left to the
// caller.
std::string Code(long code) {
  return " (error code " + std::to_string(code) + ")";
}

std::string Count(int n, const std::string &one, const std::string &many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

const char *LibraryName(Library library) {
  switch (library) {
  case Library::kDiscovery:
    return "discovery";
  case Library::kDevice:
    return "device";
  default:
    return "";
  }
}

std::string DiscoveryFailureText(int code) {
  // Indexed by the code itself; the null at 0 only keeps the numbering straight and is not
  // reached, since the range check below starts at 1. A reason added at the end needs the upper
  // bound raised too.
  static const char *const kReasons[] = {
      nullptr,
      "the discovery library is not running",
      "the request was not valid",
      "the network could not be used",
      "no camera with this MAC address answered",
      "the camera did not answer in time",
      "the camera refused the password",
      "the camera refused these address settings",
      "the camera could not save the change",
      "the camera\u2019s answer was not understood",
      "the camera could not prove that it is genuine",
  };
  switch (code) {
  case 11:
    return "Address change refused: the camera, or its new address, lies in no subnet of this "
           "computer\u2019s, "
           "and ONVIF does not cross a router" +
           Code(code) +
           ". Connect this computer to the camera\u2019s subnet, or choose a new address in one of this "
           "computer\u2019s subnets.";
  case 12:
    return "Address change not applied: the camera acknowledged it but never answered at its new address" +
           Code(code) + ". Check that the camera is on and the address is free, then try again.";
  case 13:
    return "Address change refused: another camera has the same address, and ONVIF reaches a camera only by "
           "its address, so the two cannot be told apart" +
           Code(code) + ". Give the other camera another address first, or unplug it, and try again.";
  default:
    // Code 6 gives "Address change refused: the camera refused the password (error code 6)." Other
    // numbers, such as the -1 that ChangeAddress returns for a failure without a code, fall
    // through to the bare number.
    if (code >= 1 && code <= 10)
      return "Address change refused: " + std::string(kReasons[code]) + Code(code) + ".";
    return "Address change refused: error code " + std::to_string(code) + ".";
  }
}

std::string PasswordRulesText(const NET_DVR_PASSWORD_RULES &r) {
  std::vector<std::string> parts;
  if (r.minLength > 0)
    parts.push_back("at least " + Count(r.minLength, "character", "characters"));
  if (r.upperCase > 0)
    parts.push_back("at least " + Count(r.upperCase, "upper-case letter", "upper-case letters"));
  if (r.digits > 0)
    parts.push_back("at least " + Count(r.digits, "digit", "digits"));
  if (r.specialCharacters > 0)
    parts.push_back("at least " + Count(r.specialCharacters, "character that is neither a letter nor a digit",
                                        "characters that are neither letters nor digits"));
  if (r.noUserName)
    parts.push_back("not the user name in it");
  if (parts.empty())
    return "no rule that it names";
  std::string text = parts.front();
  // The last part is joined with ", and " even when there are just two: "at least 8 characters,
  // and at least 1 digit". Those between get a comma alone.
  for (std::size_t i = 1; i < parts.size(); ++i)
    text += (i + 1 == parts.size() ? ", and " : ", ") + parts[i];
  return text;
}

std::string DeviceCodeText(std::uint32_t code, const std::optional<NET_DVR_PASSWORD_RULES> &rules) {
  switch (code) {
  case 30:
    return "the camera\u2019s HTTPS certificate is not the one it showed when it was first seen, so nothing "
           "was sent" +
           Code(code) + ". If the camera was reset or replaced, remove its line from " + PinFilePath() +
           " and try again; otherwise another device may be answering in its place.";
  case 31:
    return "the certificate pin file " + PinFilePath() +
           " cannot be read or written, or holds a line that is not a pin, so nothing was sent" + Code(code) +
           ". Mend its permissions, or remove the line that is not a pin.";
  case 32:
    return "the camera acknowledged the change, but reading it back shows the old value: it was not applied" +
           Code(code) + ". Check the camera and try again.";
  // The rules matter to this code alone; without them the text falls back on general advice.
  case kPasswordTooWeak:
    return "the camera\u2019s password rules refused the new password" + Code(code) +
           (rules ? ". The camera asks for " + PasswordRulesText(*rules) + "."
                  : ". The camera does not tell its rules; a longer password with upper-case letters, digits "
                    "and other characters may pass.");
  case kSecretNeedsConsent:
    return "the camera\u2019s channel is not encrypted (HTTP), so the new password or Wi-Fi key would go in "
           "the clear; nothing secret was sent" +
           Code(code) +
           ". To send it anyway, run launara-setup set for this camera with --allow-unencrypted-secrets; or "
           "turn HTTPS on in the camera.";
  default:
    return "";
  }
}

std::string PinFilePath() {
  const char *state = std::getenv("XDG_STATE_HOME");
  // Only an absolute path counts, as the XDG base directory specification asks: /srv/state gives
  // /srv/state/launara/certificate-pins, while a relative value is ignored.
  if (state && state[0] == '/')
    return (std::filesystem::path(state) / "launara" / "certificate-pins").string();
  const char *home = std::getenv("HOME");
  // An empty HOME is treated like a missing one, since it would make the path relative. The
  // account database is asked next, and a user without an entry there gets a path under the root
  // directory.
  if (!home || !*home) {
    const passwd *user = getpwuid(getuid());
    home = user ? user->pw_dir : "/";
  }
  return (std::filesystem::path(home) / ".local" / "state" / "launara" / "certificate-pins").string();
}

} // namespace cli
