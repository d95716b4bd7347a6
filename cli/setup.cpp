#include "cli/setup.h"

#include <mutex>
#include <set>
#include <thread>

namespace cli {
namespace {

using namespace std::chrono_literals;

// The camera moves its address before it answers the change and announces itself right after, so its
// new description comes within milliseconds. Only when that announcement is lost does an inquiry ask.
constexpr auto kAnnouncementWait = 1s;
constexpr auto kInquiryWait = 2s;

std::optional<Camera> WaitForMoved(Discovery &discovery, const Camera &camera, const Target &target,
                                   std::uint64_t before) {
  // An ONVIF camera's description says nothing of DHCP: any new one after the change is its new address.
  const auto leased = [](const Camera &c) { return c.dhcp || c.Onvif(); };
  const auto moved = [&](const Camera &c) {
    return target.dhcp ? c.revision > before && leased(c) : c.ip == target.settings.ip;
  };
  if (auto found = discovery.WaitFor(camera.mac, Clock::now() + kAnnouncementWait, moved))
    return found;
  discovery.Inquire();
  if (auto found = discovery.WaitFor(camera.mac, Clock::now() + kInquiryWait, moved))
    return found;
  // A DHCP camera that kept its lease describes itself as before.
  if (target.dhcp)
    return discovery.WaitFor(camera.mac, Clock::now(), leased);
  return std::nullopt;
}

// The camera listens at its new address only once it has moved there, which may take it a moment after
// its answer; a login that fails for any reason but the password is tried again for a while.
constexpr auto kLoginAfterMove = 3s;
constexpr auto kLoginRetry = 100ms;

void LoginAfterMove(std::optional<Login> &session, const Libraries &l, const Camera &at,
                    const Credentials &login) {
  const auto end = Clock::now() + kLoginAfterMove;
  for (;;) {
    session.emplace(l, at.ip, at.loginPort, login.user, login.password);
    // A code with a text of its own (a changed certificate, say) does not go away by waiting.
    if (session->Ok() || session->Refused() || !DeviceCodeText(session->Error()).empty() ||
        Clock::now() + kLoginRetry >= end)
      return;
    session.reset();
    std::this_thread::sleep_for(kLoginRetry);
  }
}

// The row's first failure gives its library and code; every failure adds its sentence.
struct Problems {
  ResultRow &row;
  std::vector<std::string> texts;
  void Add(std::string text, Library library = Library::kNone, std::uint32_t code = 0) {
    if (row.library == Library::kNone && library != Library::kNone) {
      row.library = library;
      row.code = code;
    }
    texts.push_back(std::move(text));
  }
};

// The device library's code in a sentence about what failed: its own text where it has one, else fallback.
std::string DeviceFailure(const std::string &what, std::uint32_t code, const std::string &fallback,
                          const std::optional<NET_DVR_PASSWORD_RULES> &rules = std::nullopt) {
  const std::string text = DeviceCodeText(code, rules);
  return text.empty() ? fallback : what + ": " + text;
}

void LogIn(std::optional<Login> &session, const Libraries &l, const Camera &at, const Credentials &login) {
  LoginAfterMove(session, l, at, login);
  if (login.allowUnencrypted)
    session->AllowUnencryptedSecrets();
}

std::string CameraText(const Camera &camera) {
  if (camera.label.empty())
    return "(no name) (" + camera.mac + ")";
  return "\u201c" + camera.label + "\u201d (" + camera.mac + ")";
}

} // namespace

NetworkChoice ChooseNetwork(const Libraries &l, const std::vector<Camera> &cameras, const Credentials &login,
                            const std::string &ssid, const std::string &key) {
  NetworkChoice result;
  bool refused = false;
  std::string lastFailure;
  std::set<std::string> tried;
  for (const auto &camera : cameras) {
    if (!tried.insert(camera.ip).second)
      continue;
    Login session(l, camera.ip, camera.loginPort, login.user, login.password);
    refused |= session.Refused();
    if (!session.Ok()) {
      if (const auto text = DeviceCodeText(session.Error()); !text.empty())
        lastFailure = " " + CameraText(camera) + ": " + text;
      continue;
    }
    const auto networks = session.ReadWifiList();
    session.Logout();
    if (!networks)
      continue;
    std::optional<WifiNetwork> first;
    KeyRule rule;
    for (const auto &network : *networks)
      if (network.name == ssid) {
        if (!first)
          first = network;
        rule = Combine(rule, KeyRuleForMode(network.security));
      }
    if (!first) {
      result.failure = NetworkChoice::Failure::kNotSeen;
      result.message = "The cameras no longer see the network \u201c" + ssid + "\u201d. Nothing was changed.";
      return result;
    }
    if (auto problem = CheckKey(rule, key); !problem.empty()) {
      result.failure = NetworkChoice::Failure::kKey;
      result.message = problem;
      return result;
    }
    result.choice = WifiChoice{*first, key};
    return result;
  }
  result.failure = refused ? NetworkChoice::Failure::kLoginRefused : NetworkChoice::Failure::kNoList;
  result.message =
      refused ? "The cameras refused this user name or password. Nothing was changed."
              : "No chosen camera answered with its list of networks. Nothing was changed." + lastFailure;
  return result;
}

std::optional<ResultRow> RefuseUnencryptedSecrets(const Libraries &l, const SetupItem &item,
                                                  const Credentials &login, bool wifi) {
  const Camera &camera = item.camera;
  if (camera.Encrypted() || (!login.newPassword && !wifi))
    return std::nullopt;
  if (login.allowUnencrypted && l.NET_DVR_AllowUnencryptedSecrets)
    return std::nullopt;
  ResultRow row{camera.mac, camera.label, camera.ip, false, "not reached", "failed", "", false};
  row.library = Library::kDevice;
  row.code = kSecretNeedsConsent;
  row.message = login.allowUnencrypted
                    ? "The camera’s channel is not encrypted (HTTP), and this device library cannot take "
                      "consent to send a new password or Wi-Fi key in the clear (it has no "
                      "NET_DVR_AllowUnencryptedSecrets); nothing was sent (error code 34)."
                    : "Not set up: " + DeviceCodeText(kSecretNeedsConsent);
  return row;
}

ResultRow SetUpCamera(const Libraries &l, Discovery &discovery, const SetupItem &item,
                      const Credentials &login, const std::optional<WifiChoice> &wifi) {
  if (auto refusal = RefuseUnencryptedSecrets(l, item, login, wifi.has_value()))
    return *refusal;
  const Camera &camera = item.camera;
  const Target &target = item.target;
  ResultRow row{camera.mac, camera.label, camera.ip, false, "not reached", "failed", "", false};
  Problems problems{row, {}};
  const auto finish = [&] {
    row.status = problems.texts.empty() ? "done" : "failed";
    row.message.clear();
    for (const auto &p : problems.texts)
      row.message += (row.message.empty() ? "" : " ") + p;
    if (problems.texts.empty())
      row.message = "Set up.";
    return row;
  };

  const std::uint64_t before = discovery.Revision();
  if (const int code = ChangeAddress(l, camera.mac, login.password, target); code != 0) {
    row.refused = code == kWrongPasswordCode;
    problems.Add(DiscoveryFailureText(code), Library::kDiscovery, static_cast<std::uint32_t>(code));
    return finish();
  }
  row.address = target.dhcp ? "" : target.settings.ip;
  auto moved = WaitForMoved(discovery, camera, target, before);
  if (!moved && target.dhcp) {
    problems.Add("The camera was not found again after the address change.");
    return finish();
  }
  // A fixed address is known even when the announcement was lost: the login tries it.
  Camera at = moved.value_or(camera);
  if (!moved)
    at.ip = target.settings.ip;
  // A camera that announces itself while it is still moving its login there may give no port yet; the
  // port does not change with the address.
  if (at.loginPort == 0)
    at.loginPort = camera.loginPort;
  row.address = at.ip;
  for (const auto &other : discovery.Cameras())
    if (other.ip == at.ip && other.mac != camera.mac) {
      problems.Add("The new address " + at.ip + " is also that of " + CameraText(other) +
                   ", so the password was not changed.");
      return finish();
    }

  {
    std::optional<Login> login_;
    LogIn(login_, l, at, login);
    Login &session = *login_;
    if (!session.Ok()) {
      row.wifi = "failed";
      if (session.Refused()) {
        row.refused = true;
        problems.Add("After the address change the camera refused the login; its settings were not written.",
                     Library::kDevice, session.Error());
        return finish();
      }
      const auto code = session.Error();
      problems.Add(
          DeviceFailure("Login after the address change", code,
                        "The camera was not found again after the address change (login error code " +
                            std::to_string(code) + ")") +
              (DeviceCodeText(code).empty() ? "; its" : " Its") + " settings were not written.",
          Library::kDevice, code);
    } else {
      if (!target.dhcp)
        if (const auto code = session.WriteDns(target.settings.dns1, target.settings.dns2); code != 0)
          problems.Add(
              DeviceFailure("DNS servers", code,
                            "The camera refused the DNS servers (error code " + std::to_string(code) + ")."),
              Library::kDevice, code);
      if (const auto code = session.WriteWireless(target, camera.mac, wifi); code == 0) {
        row.wifi = wifi ? "joined" : "none";
      } else {
        row.wifi = "failed";
        problems.Add(DeviceFailure("Settings record", code,
                                   "The camera refused the settings record (error code " +
                                       std::to_string(code) + ")."),
                     Library::kDevice, code);
      }
    }
  }

  if (login.newPassword) {
    std::optional<Login> login_;
    LogIn(login_, l, at, login);
    Login &session = *login_;
    if (session.Refused()) {
      row.refused = true;
      problems.Add("The camera refused the user name or password; the password is unchanged.",
                   Library::kDevice, session.Error());
    } else if (!session.Ok()) {
      problems.Add(DeviceFailure("Login for the new password", session.Error(),
                                 "The camera did not answer at its new address (login error code " +
                                     std::to_string(session.Error()) + "); the password is unchanged."),
                   Library::kDevice, session.Error());
    } else if (const auto code = session.ChangePassword(login.user, *login.newPassword); code == 0) {
      row.passwordChanged = true;
    } else if (code == Login::kNoSuchAccount) {
      problems.Add("The camera has no account with this user name; the password is unchanged.");
    } else {
      const auto rules = code == kPasswordTooWeak ? session.PasswordRules() : std::nullopt;
      problems.Add(
          DeviceFailure("Password change", code,
                        "The camera did not take the new password (error code " + std::to_string(code) + ").",
                        rules),
          Library::kDevice, code);
    }
  }
  return finish();
}

std::vector<ResultRow> RunBatch(const Libraries &l, Discovery &discovery, const std::vector<SetupItem> &items,
                                const Credentials &login, const std::optional<WifiChoice> &wifi,
                                const BatchControl &control) {
  std::vector<ResultRow> rows;
  for (const auto &item : items)
    rows.push_back({item.camera.mac, item.camera.label, item.camera.ip, false, "not reached", "not started",
                    "Not started.", false});
  std::atomic<std::size_t> next{0};
  std::mutex report;
  const auto work = [&] {
    for (;;) {
      if (control.stop && control.stop->load())
        return;
      const std::size_t i = next++;
      if (i >= items.size())
        return;
      ResultRow row = SetUpCamera(l, discovery, items[i], login, wifi);
      std::lock_guard lock(report);
      rows[i] = row;
      if (control.finished)
        control.finished(row);
    }
  };
  std::vector<std::thread> workers;
  const std::size_t count = std::min<std::size_t>(std::max(1u, control.jobs), items.size());
  for (std::size_t k = 0; k < count; ++k)
    workers.emplace_back(work);
  for (auto &worker : workers)
    worker.join();
  return rows;
}

} // namespace cli
