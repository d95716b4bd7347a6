#include "camsim/command_line.h"

#include "camsim/camera_records.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace camsim {

namespace {

constexpr std::size_t kMaxCameras = 250;

template <typename T> std::optional<T> Number(const std::string &text, T min, T max) {
  T value{};
  const auto *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    return std::nullopt;
  return value;
}

// Texts printed for a person: control bytes and bytes of broken UTF-8 are shown as \xNN.
std::string Printable(const std::string &text) {
  std::string out;
  const bool utf8 = IsValidUtf8(text);
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && !utf8) || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string OrDash(const std::string &text) {
  return text.empty() ? "-" : text;
}

} // namespace

const char kHelpText[] = R"(Usage: launara-camsim [run] [OPTION...]
       launara-camsim status [--state FILE]
       launara-camsim check-wifi-key --camera N [--state FILE]

Simulates Kestrova LQ-5810A cameras for the setup wizard: each camera answers logins and configuration
records on its own address (loopback by default, one 127.0.0.x address each) at port 8000, and keeps its
state in one file, so that it comes back as it was after a restart.

The demo and the page's end-to-end test use two cameras:
  launara-camsim --fresh --cameras 2 --generate-password

run (the default) simulates the cameras of the state file until interrupted. When the file does not exist
yet (or with --fresh) it makes new cameras first, from these options:
  --cameras N           how many cameras (1 to 250; default 1)
  --address A           address of the first camera; the next ones take the following addresses
                        (default 127.0.0.2)
  --camera-address A    the address of one camera; give it once per camera instead of --address
  --port P              login port of every camera (default 8000; 0: a free port each, printed at start)
  --password-file F     the admin password of the new cameras: the first line of file F
  --password-stdin      the admin password: the first line of standard input
  --generate-password   a random admin password, printed once at start
  --wifi NETWORK        a network the cameras see, as SSID,MODE,SECURITY,CHANNEL,SIGNAL,SPEED
                        (repeat for more; default: three sample networks). SECURITY: 0 open, 1 WEP,
                        2 WPA-PSK, 3 WPA-Enterprise, 4 WPA2-PSK
There is no built-in password, and none is taken from the command line, where other users can read it.

Options of run for any state:
  --state FILE          the state file (default $XDG_STATE_HOME/launara-camsim/cameras.json)
  --fresh               replace the cameras of an existing state file with new ones
  --idle-timeout MS     close a session after MS milliseconds without a request (default 60000)
  --fail-delay MS       delay before refusing a wrong password (default 100), doubled for each further
                        failure in a row, up to --fail-delay-cap MS (default 1000)
  --max-sessions N      open sessions per camera (default 4)

status prints every camera's settings, without secrets.
check-wifi-key reads a key from standard input and prints "match" (exit status 0) or "no match" (1) for
camera N's stored Wi-Fi key, without printing it.

Exit status: 0 success, 1 no match, 2 bad input (nothing changed), 3 a failure while running.
)";

std::filesystem::path DefaultStatePath() {
  if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state)
    return std::filesystem::path(state) / "launara-camsim" / "cameras.json";
  const char *home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "launara-camsim" /
         "cameras.json";
}

std::optional<VisibleNetwork> ParseNetwork(const std::string &text) {
  std::vector<std::string> numbers;
  std::string rest = text;
  for (int i = 0; i < 5; ++i) {
    const auto comma = rest.rfind(',');
    if (comma == std::string::npos)
      return std::nullopt;
    numbers.insert(numbers.begin(), rest.substr(comma + 1));
    rest.resize(comma);
  }
  if (rest.empty() || rest.size() > 32 || !IsValidUtf8(rest))
    return std::nullopt;
  VisibleNetwork network;
  network.ssid = rest;
  std::uint32_t *fields[] = {&network.mode, &network.security, &network.channel, &network.signal,
                             &network.speed};
  for (int i = 0; i < 5; ++i) {
    auto value = Number<std::uint32_t>(numbers[i], 0, UINT32_MAX);
    if (!value)
      return std::nullopt;
    *fields[i] = *value;
  }
  return network;
}

std::vector<VisibleNetwork> SampleNetworks() {
  return {{"Kestrova-Office", 0, 4, 6, 82, 300},
          {"Kestrova-Guest", 0, 2, 11, 64, 54},
          {"Workshop WEP", 0, 1, 1, 40, 11}};
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &args, std::string &error) {
  CommandLine line;
  line.statePath = DefaultStatePath();
  std::size_t i = 0;
  if (!args.empty()) {
    if (args[0] == "run")
      i = 1;
    else if (args[0] == "status")
      line.action = Action::kStatus, i = 1;
    else if (args[0] == "check-wifi-key")
      line.action = Action::kCheckWifiKey, i = 1;
  }
  bool addressGiven = false;
  for (; i < args.size(); ++i) {
    const std::string &arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    auto bad = [&](const std::string &what) {
      error = "bad value for " + arg + ": " + what;
      return std::nullopt;
    };
    const bool runOnly = line.action == Action::kRun;
    if (arg == "--help" || arg == "-h") {
      line.action = Action::kHelp;
      return line;
    } else if (arg == "--state") {
      auto v = value();
      if (!v)
        return std::nullopt;
      if (v->empty())
        return bad("empty file name");
      line.statePath = *v;
    } else if (arg == "--camera" && line.action == Action::kCheckWifiKey) {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto n = Number<std::size_t>(*v, 1, kMaxCameras);
      if (!n)
        return bad(*v);
      line.camera = *n;
    } else if (!runOnly) {
      error = "unknown option for this command: " + arg;
      return std::nullopt;
    } else if (arg == "--fresh") {
      line.fresh = true;
    } else if (arg == "--cameras") {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto n = Number<std::size_t>(*v, 1, kMaxCameras);
      if (!n)
        return bad(*v + " (1 to 250)");
      line.cameras = *n;
      line.creationOptionsGiven = true;
    } else if (arg == "--address" || arg == "--camera-address") {
      auto v = value();
      if (!v)
        return std::nullopt;
      if (!IsDottedIpv4(*v))
        return bad(*v + " is not a dotted IPv4 address");
      if (arg == "--address")
        line.firstAddress = *v, addressGiven = true;
      else
        line.addresses.push_back(*v);
      line.creationOptionsGiven = true;
    } else if (arg == "--port") {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto n = Number<std::uint16_t>(*v, 0, 65535);
      if (!n)
        return bad(*v);
      line.port = *n;
      line.creationOptionsGiven = true;
    } else if (arg == "--password-file" || arg == "--password-stdin" || arg == "--generate-password") {
      if (line.passwordSource != PasswordSource::kNone) {
        error = "give only one of --password-file, --password-stdin and --generate-password";
        return std::nullopt;
      }
      if (arg == "--password-file") {
        auto v = value();
        if (!v)
          return std::nullopt;
        line.passwordFile = *v;
        line.passwordSource = PasswordSource::kFile;
      } else {
        line.passwordSource = arg == "--password-stdin" ? PasswordSource::kStdin : PasswordSource::kGenerate;
      }
      line.creationOptionsGiven = true;
    } else if (arg == "--wifi") {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto network = ParseNetwork(*v);
      if (!network)
        return bad("expected SSID,MODE,SECURITY,CHANNEL,SIGNAL,SPEED with a name of 1 to 32 bytes of UTF-8");
      line.networks.push_back(*network);
      line.creationOptionsGiven = true;
    } else if (arg == "--idle-timeout" || arg == "--fail-delay" || arg == "--fail-delay-cap") {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto ms = Number<long>(*v, arg == "--idle-timeout" ? 1 : 0, 3'600'000);
      if (!ms)
        return bad(*v);
      const std::chrono::milliseconds duration(*ms);
      if (arg == "--idle-timeout")
        line.simulator.idleTimeout = duration;
      else if (arg == "--fail-delay")
        line.simulator.throttle.first = duration;
      else
        line.simulator.throttle.cap = duration;
    } else if (arg == "--max-sessions") {
      auto v = value();
      if (!v)
        return std::nullopt;
      auto n = Number<std::size_t>(*v, 1, 64);
      if (!n)
        return bad(*v + " (1 to 64)");
      line.simulator.maxSessionsPerCamera = *n;
    } else {
      error = "unknown argument: " + arg + " (see --help)";
      return std::nullopt;
    }
  }
  if (line.action == Action::kCheckWifiKey && line.camera == 0) {
    error = "check-wifi-key needs --camera N";
    return std::nullopt;
  }
  if (!line.addresses.empty() && addressGiven) {
    error = "give either --address or --camera-address, not both";
    return std::nullopt;
  }
  if (!line.addresses.empty()) {
    if (line.cameras != 1 && line.cameras != line.addresses.size()) {
      error = "--cameras does not match the number of --camera-address options";
      return std::nullopt;
    }
    line.cameras = line.addresses.size();
  }
  if (line.simulator.throttle.cap < line.simulator.throttle.first) {
    error = "--fail-delay-cap is below --fail-delay";
    return std::nullopt;
  }
  if (line.networks.empty())
    line.networks = SampleNetworks();
  return line;
}

std::optional<std::vector<std::string>> CameraAddresses(const CommandLine &line, std::string &error) {
  if (!line.addresses.empty())
    return line.addresses;
  in_addr first{};
  ::inet_pton(AF_INET, line.firstAddress.c_str(), &first);
  const std::uint32_t base = ntohl(first.s_addr);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.cameras; ++i) {
    const std::uint32_t value = base + static_cast<std::uint32_t>(i);
    // Stay clear of the .255 and .0 addresses of a /24, and of wrapping past the end.
    if (value < base || (value & 0xff) == 0 || (value & 0xff) == 0xff) {
      error = "the camera addresses from " + line.firstAddress + " run past the end of its /24";
      return std::nullopt;
    }
    in_addr next{htonl(value)};
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &next, text, sizeof text);
    out.emplace_back(text);
  }
  return out;
}

std::string FormatStatus(const std::vector<Camera> &cameras) {
  std::ostringstream out;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const Camera &c = cameras[i];
    out << "camera " << i + 1 << "\n";
    out << "  serial      " << Printable(c.serial) << "\n";
    out << "  MAC         " << FormatMac(c.mac) << "\n";
    out << "  label       " << Printable(c.label) << "\n";
    out << "  address     " << (c.ipv4.dhcp ? "automatic (DHCP), now " : "fixed ") << c.ipv4.address
        << " mask " << c.ipv4.mask << " gateway " << OrDash(c.ipv4.gateway) << "\n";
    out << "  DNS         " << OrDash(c.ipv4.dns1) << " " << OrDash(c.ipv4.dns2) << "\n";
    out << "  login port  " << c.loginPort << "\n";
    out << "  accounts   ";
    for (const auto &account : c.accounts)
      if (!account.name.empty())
        out << " " << Printable(account.name) << (account.verifier ? " (password set)" : " (no password)");
    out << "\n";
    out << "  networks   ";
    if (c.networks.empty())
      out << " none";
    for (const auto &n : c.networks)
      out << "\n    " << Printable(n.ssid) << ": mode " << n.mode << ", security " << n.security
          << ", channel " << n.channel << ", signal " << n.signal << ", speed " << n.speed;
    out << "\n";
    out << "  Wi-Fi       ";
    if (!c.wifi.configured)
      out << "not configured";
    else
      out << Printable(c.wifi.ssid) << ", mode " << c.wifi.mode << ", security " << c.wifi.security
          << (c.wifi.key.empty() ? ", no key" : ", key set");
    out << "\n";
  }
  return out.str();
}

} // namespace camsim
