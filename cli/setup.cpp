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
  const auto moved = [&](const Camera &c) {
    return target.dhcp ? c.revision > before && c.dhcp : c.ip == target.settings.ip;
  };
  if (auto found = discovery.WaitFor(camera.mac, Clock::now() + kAnnouncementWait, moved))
    return found;
  discovery.Inquire();
  if (auto found = discovery.WaitFor(camera.mac, Clock::now() + kInquiryWait, moved))
    return found;
  // A DHCP camera that kept its lease describes itself as before.
  if (target.dhcp)
    return discovery.WaitFor(camera.mac, Clock::now(), [](const Camera &c) { return c.dhcp; });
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
    if (session->Ok() || session->Refused() || Clock::now() + kLoginRetry >= end)
      return;
    session.reset();
    std::this_thread::sleep_for(kLoginRetry);
  }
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
  std::set<std::string> tried;
  for (const auto &camera : cameras) {
    if (!tried.insert(camera.ip).second)
      continue;
    Login session(l, camera.ip, camera.loginPort, login.user, login.password);
    refused |= session.Refused();
    if (!session.Ok())
      continue;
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
  result.message = refused ? "The cameras refused this user name or password. Nothing was changed."
                           : "No chosen camera answered with its list of networks. Nothing was changed.";
  return result;
}

ResultRow SetUpCamera(const Libraries &l, Discovery &discovery, const SetupItem &item,
                      const Credentials &login, const std::optional<WifiChoice> &wifi) {
  const Camera &camera = item.camera;
  const Target &target = item.target;
  ResultRow row{camera.mac, camera.label, camera.ip, false, "not reached", "failed", "", false};
  std::vector<std::string> problems;
  const auto finish = [&] {
    row.status = problems.empty() ? "done" : "failed";
    row.message.clear();
    for (const auto &p : problems)
      row.message += (row.message.empty() ? "" : " ") + p;
    if (problems.empty())
      row.message = "Set up.";
    return row;
  };

  const std::uint64_t before = discovery.Revision();
  if (const int code = ChangeAddress(l, camera.mac, login.password, target); code != 0) {
    row.refused = code == kWrongPasswordCode;
    problems.push_back("Address change refused: " + DiscoveryErrorText(code) + ".");
    return finish();
  }
  row.address = target.dhcp ? "" : target.settings.ip;
  auto moved = WaitForMoved(discovery, camera, target, before);
  if (!moved && target.dhcp) {
    problems.push_back("The camera was not found again after the address change.");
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
      problems.push_back("The new address " + at.ip + " is also that of " + CameraText(other) +
                         ", so the password was not changed.");
      return finish();
    }

  {
    std::optional<Login> login_;
    LoginAfterMove(login_, l, at, login);
    Login &session = *login_;
    if (!session.Ok()) {
      row.wifi = "failed";
      if (session.Refused()) {
        row.refused = true;
        problems.push_back(
            "After the address change the camera refused the login; its settings were not written.");
        return finish();
      }
      problems.push_back("The camera was not found again after the address change (login error code " +
                         std::to_string(session.Error()) + "); its settings were not written.");
    } else {
      if (!target.dhcp)
        session.WriteDns(target.settings.dns1, target.settings.dns2);
      if (const auto code = session.WriteWireless(target, camera.mac, wifi); code == 0) {
        row.wifi = wifi ? "joined" : "none";
      } else {
        row.wifi = "failed";
        problems.push_back("The camera refused the settings record (error code " + std::to_string(code) +
                           ").");
      }
    }
  }

  if (login.newPassword) {
    std::optional<Login> login_;
    LoginAfterMove(login_, l, at, login);
    Login &session = *login_;
    if (session.Refused()) {
      row.refused = true;
      problems.push_back("The camera refused the user name or password; the password is unchanged.");
    } else if (!session.Ok())
      problems.push_back("The camera did not answer at its new address (login error code " +
                         std::to_string(session.Error()) + "); the password is unchanged.");
    else if (session.ChangePassword(login.user, *login.newPassword))
      row.passwordChanged = true;
    else
      problems.push_back("The camera did not take the new password (no account with this user name, or a "
                         "refused write).");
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
