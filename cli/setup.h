// Setting cameras up: the wizard's calls per camera, in the wizard's order, for one camera or a batch.
//   1. the address change by MAC, which the camera has applied when the call returns;
//   2. the camera's announcement of its new description, waited for instead of a fixed search;
//   3. the login at the new address; for a fixed address the DNS servers; the address settings with the
//      network to join in one record; the logout;
//   4. with a new password: a login of its own, the password in every account of that user, the logout.
// A camera whose channel is not encrypted gets no secret without the person's consent, which follows each
// login; without it the camera is not touched at all.
// Before the first camera, with Wi-Fi, one camera's list of networks is read once: the key is checked
// against it and the network's values are taken from it for every camera.
#pragma once

#include "cli/cameras.h"
#include "cli/report.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Credentials {
  std::string user, password;
  std::optional<std::string> newPassword;
  // The person's consent, for this run's logins only, to send a new password or Wi-Fi key to a camera
  // whose channel is not encrypted; never stored.
  bool allowUnencrypted = false;
};

// The network chosen before any camera changes, or why none could be.
struct NetworkChoice {
  std::optional<WifiChoice> choice;
  enum class Failure { kNone, kLoginRefused, kNoList, kNotSeen, kKey } failure = Failure::kNone;
  std::string message;
};

// Reads the list of the first of cameras that lets the login in, and checks ssid and key against it.
NetworkChoice ChooseNetwork(const Libraries &l, const std::vector<Camera> &cameras, const Credentials &login,
                            const std::string &ssid, const std::string &key);

struct SetupItem {
  Camera camera; // as listed before the change
  Target target;
};

// A camera that must not be set up at all, as its failed row: it would get a new password or Wi-Fi key
// unencrypted without consent (or with consent that the library cannot take). Nothing is sent to it.
std::optional<ResultRow> RefuseUnencryptedSecrets(const Libraries &l, const SetupItem &item,
                                                  const Credentials &login, bool wifi);

// One camera, all steps; the row says what became of it.
ResultRow SetUpCamera(const Libraries &l, Discovery &discovery, const SetupItem &item,
                      const Credentials &login, const std::optional<WifiChoice> &wifi);

struct BatchControl {
  unsigned jobs = 1;
  const std::atomic<bool> *stop = nullptr;         // set: no camera starts any more
  std::function<void(const ResultRow &)> finished; // called for each camera, one call at a time
};

// Every item, up to jobs at once; items not started when stop is set are "not started".
std::vector<ResultRow> RunBatch(const Libraries &l, Discovery &discovery, const std::vector<SetupItem> &items,
                                const Credentials &login, const std::optional<WifiChoice> &wifi,
                                const BatchControl &control);

} // namespace cli
