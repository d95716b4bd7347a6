/*
 * Turns the arguments of the simulator into a CommandLine, derives the new cameras' addresses and
 * settings from it, and prints stored cameras as text. ParseCommandLine walks the arguments once,
 * looks each up in the kOptions table and lets the entry's apply function write into a shared
 * Parsing. Rules that span several options wait for CheckTogether, after the last argument, so
 * most options may come in either order; --protocol and the ONVIF options are the exception, since
 * their position decides which cameras they reach. NewCameraSettings builds on CameraAddresses and
 * expects a line that has passed those checks, because they also settle the camera count. Errors
 * come back as nullopt with one line of text, and nothing here prints or writes a file.
 */
#include "camsim/command_line.h"

#include "camsim/camera_records.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/discovery_wire.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace camsim {

namespace {

// Upper bound of both --cameras and the camera number of --camera. The help text and the refusal
// of --cameras spell out 250 themselves, so a change here has to be made there too.
constexpr std::size_t kMaxCameras = 250;

// Reads a whole decimal number within min and max, both included. std::from_chars skips no blanks
// and takes no plus sign, so " 8" and "+8" are refused; a minus sign works for signed types only,
// so "-7200" can be a clock offset but not a camera count.
template <typename T> std::optional<T> Number(const std::string &text, T min, T max) {
  T value{};
  const auto *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr check refuses trailing text: "80x" parses as 80 but stops before the x. A number too
  // large for T is reported through ec, so 70000 for a 16-bit port fails instead of wrapping to
  // 4464.
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    return std::nullopt;
  return value;
}

// Texts printed for a person: control bytes and bytes of broken UTF-8 are shown as \xNN.
std::string Printable(const std::string &text) {
  std::string out;
  // Validity is judged for the text as a whole: a single broken sequence makes every byte from
  // 0x80 up appear as an escape, also those of characters that are intact.
  const bool utf8 = IsValidUtf8(text);
  for (unsigned char c : text) {
    // The backslash is escaped as well, as \x5c, so that a label holding the four characters \x1b
    // can't be mistaken for an escaped control byte.
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && !utf8) || c == '\\') {
      // Room for the backslash, the x, two hex digits and the terminating null; c is an unsigned
      // char, so two digits are enough.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Keeps a column visible in the status output when a setting such as the gateway is empty.
std::string OrDash(const std::string &text) {
  return text.empty() ? "-" : text;
}

} // namespace

const char kHelpText[] = R"(Usage: launara-camsim [run] [OPTION...]
       launara-camsim status [--state FILE]
       launara-camsim check-wifi-key --camera N [--state FILE]
       launara-camsim --help

Simulates Kestrova LQ-5810A cameras for the setup wizard: each camera answers discovery, logins and
configuration records on its own address (loopback by default, one 127.0.0.x address each) at port 8000,
or, as an ONVIF camera, WS-Discovery and the device service at ports 80 and 443. It keeps its state in one
file, so that it comes back as it was after a restart. In a network namespace of its own, the simulator
puts each camera's address on the interface of its subnet and moves it when the camera's address changes.

Two new cameras on loopback, with a random password printed once:
  launara-camsim --fresh --cameras 2 --generate-password

run (the default) simulates the cameras of the state file until interrupted. When the file does not exist
yet (or with --fresh) it makes new cameras first, from these options:
  --cameras N           how many cameras (1 to 250; default 1)
  --address A           address of the first camera; the next ones take the following addresses
                        (default 127.0.0.2)
  --camera-address A    the address of one camera, or "dhcp" for a camera that takes its address
                        from the DHCP pool; give it once per camera instead of --address
  --mask M              subnet mask of the new cameras' fixed addresses (default 255.0.0.0)
  --gateway G           default gateway of the new cameras' fixed addresses (default none)
  --port P              login port of every camera (default 8000; 0: a free port each, printed at start)
  --password-file F     the admin password of the new cameras: the first line of file F
  --password-stdin      the admin password: the first line of standard input
  --generate-password   a random admin password, printed once at start
  --label TEXT          the label of one new camera, in order (repeat for more; 1 to 47 bytes of UTF-8;
                        the others are named "LQ-5810A N")
  --protocol P          the protocol of one new camera, in order (repeat for more): native (our own
                        discovery and login) or onvif (WS-Discovery and the ONVIF device service); the
                        cameras after the last one given take its protocol (default native)
  The ONVIF options below apply from the camera of the last --protocol before them on (from the first
  camera when none came yet), until the same option is given again:
  --http-port N         the device service's HTTP port (default 80; 0: a free port each)
  --https-port N        the device service's HTTPS port (default 443; 0: a free port each)
  --no-http             HTTPS only
  --no-https            HTTP only
  --clock-offset SECONDS
                        the camera's clock runs SECONDS ahead of the host's (negative: behind;
                        default 0)
  For example, a camera two hours ahead serving both, an HTTP-only one and an HTTPS-only one:
    --protocol onvif --clock-offset 7200 --protocol onvif --clock-offset 0 --no-https
    --protocol onvif --no-http
  --wifi NETWORK        a network the cameras see, as SSID,MODE,SECURITY,CHANNEL,SIGNAL,SPEED
                        (repeat for more; default: three sample networks). SECURITY: 0 open, 1 WEP,
                        2 WPA-PSK, 3 WPA-Enterprise, 4 WPA2-PSK
There is no built-in password, and none is taken from the command line, where other users can read it.
An ONVIF camera keeps its passwords themselves (its digest logins need them), its certificate and key in
the state file, which only its owner may read; status never shows them.
The DHCP pool is LAUNARA_CAMSIM_DHCP_POOL, as FIRST-LAST/PREFIX[,GATEWAY]
(default 127.0.1.100-127.0.1.199/8,127.0.0.1).

Options of run for any state:
  --state FILE          the state file (default $XDG_STATE_HOME/launara-camsim/cameras.json)
  --fresh               replace the cameras of an existing state file with new ones
  --idle-timeout MS     close a session after MS milliseconds without a request (default 60000)
  --fail-delay MS       delay before refusing a wrong password (default 100), doubled for each further
                        failure in a row, up to --fail-delay-cap MS (default 1000); one schedule per
                        account, shared by every connection and the address change
  --max-sessions N      logged-in sessions per camera (default 4); twice as many connections may be
                        logging in, at most 2 from one address

status prints every camera's settings, without secrets.
check-wifi-key reads a key from standard input and prints "match" (exit status 0) or "no match" (1) for
camera N's stored Wi-Fi key, without printing it.

Exit status: 0 success, 1 no match, 2 bad input (nothing changed), 3 a failure while running.
)";

// An empty variable counts as unset. Without a usable HOME the path starts at ".", so the state
// file then depends on the working directory.
std::filesystem::path DefaultStatePath() {
  if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state)
    return std::filesystem::path(state) / "launara-camsim" / "cameras.json";
  const char *home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "launara-camsim" /
         "cameras.json";
}

// Takes the five numbers off the right end, so that what is left, commas included, is the name.
// "Cafe, upstairs,0,4,6,82,300" gives the name "Cafe, upstairs" and the numbers 0, 4, 6, 82 and
// 300.
std::optional<VisibleNetwork> ParseNetwork(const std::string &text) {
  std::vector<std::string> numbers;
  std::string rest = text;
  for (int i = 0; i < 5; ++i) {
    const auto comma = rest.rfind(',');
    if (comma == std::string::npos)
      return std::nullopt;
    // The numbers are met last to first; inserting at the front puts them back in the order they
    // were written, which the fields array below relies on.
    numbers.insert(numbers.begin(), rest.substr(comma + 1));
    rest.resize(comma);
  }
  // The limit counts bytes, not characters, as the 32-byte limit of an SSID does. An empty name is
  // refused, so text that starts with the comma before the mode is no network.
  if (rest.empty() || rest.size() > 32 || !IsValidUtf8(rest))
    return std::nullopt;
  VisibleNetwork network;
  network.ssid = rest;
  // Must list the fields in the order of the text, MODE to SPEED, because the loop pairs them with
  // numbers by index.
  std::uint32_t *fields[] = {&network.mode, &network.security, &network.channel, &network.signal,
                             &network.speed};
  for (int i = 0; i < 5; ++i) {
    // The range is that of the type: a security or channel value with no meaning is accepted here
    // and stored as given.
    auto value = Number<std::uint32_t>(numbers[i], 0, UINT32_MAX);
    if (!value)
      return std::nullopt;
    *fields[i] = *value;
  }
  return network;
}

// With the protocols onvif and native given, camera 0 is onvif, and camera 5 takes entry min(5, 1)
// = 1, native. The empty case has to return first, since size() - 1 would wrap around.
Protocol NewCameraProtocol(const CommandLine &line, std::size_t index) {
  if (line.protocols.empty())
    return Protocol::kNative;
  return line.protocols[std::min(index, line.protocols.size() - 1)];
}

// onvifAt grows by one entry with each --protocol, so the index rule matches NewCameraProtocol and
// a camera's protocol and settings come from the same option. Without any --protocol the settings
// after the last option serve every camera.
OnvifSettings NewCameraOnvif(const CommandLine &line, std::size_t index) {
  if (line.onvifAt.empty())
    return line.onvif;
  return line.onvifAt[std::min(index, line.onvifAt.size() - 1)];
}

// The numbers stand in the order of --wifi: the first network has mode 0, security 4 (WPA2-PSK in
// the help text), channel 6, signal 82 and speed 300.
std::vector<VisibleNetwork> SampleNetworks() {
  return {{"Kestrova-Office", 0, 4, 6, 82, 300},
          {"Kestrova-Guest", 0, 2, 11, 64, 54},
          {"Workshop WEP", 0, 1, 1, 40, 11}};
}

namespace {

// The state of one parse: the line so far and what the checks after the last option need.
struct Parsing {
  CommandLine line;
  // firstAddress has a default, so its value can't tell whether --address was given; CheckTogether
  // needs to know that to refuse it beside --camera-address.
  bool addressGiven = false;
  // --no-http and --no-https since the last --protocol: both for one camera leave it no service.
  bool noHttp = false;
  bool noHttps = false;
  // Stays set once both switches were seen for one camera, although the next --protocol clears the
  // two flags above. The error can therefore be reported after the last option.
  bool bothOff = false;
};

// Why a value was refused, as the text after "bad value for OPTION: "; nullopt when it was taken.
using Refusal = std::optional<std::string>;

// Applies an ONVIF option from the camera of the last --protocol on.
template <typename Change> Refusal ChangeOnvif(Parsing &p, Change change) {
  p.line.onvifOptionsGiven = true;
  if (auto refusal = change(p.line.onvif))
    return refusal;
  if (!p.line.onvifAt.empty())
    p.line.onvifAt.back() = p.line.onvif;
  return std::nullopt;
}

// Which actions accept an option. No scope names status, so that action takes the kAnyAction
// options only.
enum class Scope { kAnyAction, kRun, kCheckWifiKey };

struct Option {
  const char *name;
  Scope scope;
  bool takesValue;
  bool createsCameras; // an option for new cameras
  // A plain function pointer, so the lambdas in the table can capture nothing and reach all state
  // through parsing. For an option without a value the text is empty.
  Refusal (*apply)(Parsing &parsing, const std::string &value);
};

template <typename T>
Refusal Store(T &field, const std::string &text, T min, T max, const std::string &range = "") {
  auto value = Number<T>(text, min, max);
  if (!value)
    return text + range;
  field = *value;
  return std::nullopt;
}

// The upper limit of 3,600,000 ms is one hour. The caller picks the lower one: a failure delay may
// be 0, while an idle timeout has to be at least 1 ms.
Refusal StoreMilliseconds(std::chrono::milliseconds &field, const std::string &text, long min) {
  long ms = 0;
  if (auto refusal = Store<long>(ms, text, min, 3'600'000))
    return refusal;
  field = std::chrono::milliseconds(ms);
  return std::nullopt;
}

Refusal StoreAddress(std::string &field, const std::string &text) {
  if (!IsDottedIpv4(text))
    return text + " is not a dotted IPv4 address";
  field = text;
  return std::nullopt;
}

// The password options exclude one another; the loop checks that before it reads a value.
bool IsPasswordSource(const std::string &name) {
  return name == "--password-file" || name == "--password-stdin" || name == "--generate-password";
}

// One entry per option, with its scope, whether it takes a value, whether it is for new cameras,
// and its action. A new option needs an entry here and its text in kHelpText; the parsing loop
// stays as it is.
const Option kOptions[] = {
    {"--state", Scope::kAnyAction, true, false,
     [](Parsing &p, const std::string &v) -> Refusal {
       if (v.empty())
         return "empty file name";
       p.line.statePath = v;
       return std::nullopt;
     }},
    {"--camera", Scope::kCheckWifiKey, true, false,
     [](Parsing &p, const std::string &v) { return Store(p.line.camera, v, std::size_t{1}, kMaxCameras); }},
    {"--fresh", Scope::kRun, false, false,
     [](Parsing &p, const std::string &) -> Refusal {
       p.line.fresh = true;
       return std::nullopt;
     }},
    {"--cameras", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) {
       return Store(p.line.cameras, v, std::size_t{1}, kMaxCameras, " (1 to 250)");
     }},
    {"--address", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) {
       p.addressGiven = true;
       return StoreAddress(p.line.firstAddress, v);
     }},
    {"--camera-address", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       // The word is kept as it stands in the address list, holding the camera's place in the
       // order. NewCameraSettings replaces it with a lease later.
       if (v == kDhcpAddress) {
         p.line.addresses.push_back(v);
         return std::nullopt;
       }
       // The entry is added before the text is checked. A refusal leaves it empty, which does no
       // harm because the parse then ends and its line is dropped.
       return StoreAddress(p.line.addresses.emplace_back(), v);
     }},
    {"--mask", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       if (!IsSubnetMask(v))
         return v + " is not a subnet mask";
       p.line.mask = v;
       return std::nullopt;
     }},
    {"--gateway", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) { return StoreAddress(p.line.gateway, v); }},
    {"--port", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) { return Store<std::uint16_t>(p.line.port, v, 0, 65535); }},
    {"--password-file", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       p.line.passwordFile = v;
       p.line.passwordSource = PasswordSource::kFile;
       return std::nullopt;
     }},
    {"--password-stdin", Scope::kRun, false, true,
     [](Parsing &p, const std::string &) -> Refusal {
       p.line.passwordSource = PasswordSource::kStdin;
       return std::nullopt;
     }},
    {"--generate-password", Scope::kRun, false, true,
     [](Parsing &p, const std::string &) -> Refusal {
       p.line.passwordSource = PasswordSource::kGenerate;
       return std::nullopt;
     }},
    {"--label", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       if (v.empty() || v.size() > sdk::sadp::kMaxLabelSize || !IsValidUtf8(v))
         return "expected 1 to 47 bytes of UTF-8";
       p.line.labels.push_back(v);
       return std::nullopt;
     }},
    {"--wifi", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       auto network = ParseNetwork(v);
       if (!network)
         return "expected SSID,MODE,SECURITY,CHANNEL,SIGNAL,SPEED with a name of 1 to 32 bytes of UTF-8";
       p.line.networks.push_back(*network);
       return std::nullopt;
     }},
    {"--protocol", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) -> Refusal {
       auto protocol = ParseProtocol(v);
       if (!protocol)
         return v + " (native or onvif)";
       p.line.protocols.push_back(*protocol);
       // Each camera starts with a copy of the settings so far. In the help text's example the
       // second camera inherits the offset 7200, then sets 0 and turns HTTPS off; the third
       // inherits offset 0 and HTTP only, and its --no-http swaps that to HTTPS only.
       p.line.onvifAt.push_back(p.line.onvif);
       // The pair is counted per camera, so --no-https for one and --no-http for the next is
       // allowed.
       p.noHttp = p.noHttps = false;
       return std::nullopt;
     }},
    {"--http-port", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) {
       return ChangeOnvif(p, [&](OnvifSettings &o) { return Store<std::uint16_t>(o.httpPort, v, 0, 65535); });
     }},
    {"--https-port", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) {
       return ChangeOnvif(p,
                          [&](OnvifSettings &o) { return Store<std::uint16_t>(o.httpsPort, v, 0, 65535); });
     }},
    // Each of the two leaves the other service on, so that later cameras can serve the other one only.
    {"--no-http", Scope::kRun, false, true,
     [](Parsing &p, const std::string &) {
       p.noHttp = true;
       p.bothOff |= p.noHttps;
       return ChangeOnvif(p, [](OnvifSettings &o) -> Refusal {
         o.http = false;
         o.https = true;
         return std::nullopt;
       });
     }},
    {"--no-https", Scope::kRun, false, true,
     [](Parsing &p, const std::string &) {
       p.noHttps = true;
       p.bothOff |= p.noHttp;
       return ChangeOnvif(p, [](OnvifSettings &o) -> Refusal {
         o.https = false;
         o.http = true;
         return std::nullopt;
       });
     }},
    {"--clock-offset", Scope::kRun, true, true,
     [](Parsing &p, const std::string &v) {
       return ChangeOnvif(p, [&](OnvifSettings &o) {
         return Store<std::int64_t>(o.clockOffsetSeconds, v, -kMaxClockOffsetSeconds, kMaxClockOffsetSeconds,
                                    " (at most ten years either way)");
       });
     }},
    {"--idle-timeout", Scope::kRun, true, false,
     [](Parsing &p, const std::string &v) { return StoreMilliseconds(p.line.simulator.idleTimeout, v, 1); }},
    {"--fail-delay", Scope::kRun, true, false,
     [](Parsing &p, const std::string &v) {
       return StoreMilliseconds(p.line.simulator.throttle.first, v, 0);
     }},
    {"--fail-delay-cap", Scope::kRun, true, false,
     [](Parsing &p, const std::string &v) { return StoreMilliseconds(p.line.simulator.throttle.cap, v, 0); }},
    {"--max-sessions", Scope::kRun, true, false,
     [](Parsing &p, const std::string &v) {
       return Store(p.line.simulator.maxSessionsPerCamera, v, std::size_t{1}, std::size_t{64}, " (1 to 64)");
     }},
};

// Names must match in full: there are no abbreviations and no --name=value form. An option that
// exists but belongs to another action is not found, just like an unknown one.
const Option *FindOption(const std::string &name, Action action) {
  for (const Option &option : kOptions) {
    const bool inScope = option.scope == Scope::kAnyAction ||
                         (option.scope == Scope::kRun && action == Action::kRun) ||
                         (option.scope == Scope::kCheckWifiKey && action == Action::kCheckWifiKey);
    if (name == option.name && inScope)
      return &option;
  }
  return nullptr;
}

// The checks that span options, once all are read; an empty text when the line holds together.
std::string CheckTogether(Parsing &parsing) {
  CommandLine &line = parsing.line;
  if (line.action == Action::kCheckWifiKey && line.camera == 0)
    return "check-wifi-key needs --camera N";
  if (!line.addresses.empty() && parsing.addressGiven)
    return "give either --address or --camera-address, not both";
  // line.cameras does not yet reflect the address list at this point, hence the larger of the two
  // counts.
  if (line.labels.size() > std::max(line.cameras, line.addresses.size()))
    return "more --label options than new cameras";
  if (!line.addresses.empty()) {
    // A count of 1 is also the default, so it is read as no statement about the number. With three
    // --camera-address options, --cameras 3 or 1 passes and --cameras 2 is refused.
    if (line.cameras != 1 && line.cameras != line.addresses.size())
      return "--cameras does not match the number of --camera-address options";
    // From here on the list decides the count. The --protocol check below needs this value, so it
    // has to stay after this block.
    line.cameras = line.addresses.size();
  }
  if (line.protocols.size() > line.cameras)
    return "more --protocol options than new cameras";
  if (parsing.bothOff)
    return "an ONVIF camera needs HTTP or HTTPS: give at most one of --no-http and --no-https";
  // One ONVIF camera is enough: in a mixed set the native cameras may carry ONVIF settings too.
  // With no --protocol at all every camera is native, and the options would have no effect.
  if (line.onvifOptionsGiven &&
      std::find(line.protocols.begin(), line.protocols.end(), Protocol::kOnvif) == line.protocols.end())
    return "--http-port, --https-port, --no-http, --no-https and --clock-offset are for ONVIF cameras: "
           "add --protocol onvif";
  // Compared after all options, so their order does not matter. It also applies to a default:
  // --fail-delay 2000 alone is refused against the cap of 1000 that the help text gives.
  if (line.simulator.throttle.cap < line.simulator.throttle.first)
    return "--fail-delay-cap is below --fail-delay";
  return {};
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &args, std::string &error) {
  Parsing parsing;
  CommandLine &line = parsing.line;
  line.statePath = DefaultStatePath();
  std::size_t i = 0;
  // A command word counts only as the first argument. Any other first word leaves the action at
  // run and reaches the loop, which refuses it if it is no option.
  if (!args.empty()) {
    if (args[0] == "run")
      i = 1;
    else if (args[0] == "status")
      line.action = Action::kStatus, i = 1;
    else if (args[0] == "check-wifi-key")
      line.action = Action::kCheckWifiKey, i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // Help ends the parse at once and skips the checks that span options. An error before it still
    // wins: "--cameras 0 --help" reports the bad count.
    if (arg == "--help" || arg == "-h") {
      line.action = Action::kHelp;
      return line;
    }
    const Option *option = FindOption(arg, line.action);
    if (!option) {
      error = line.action == Action::kRun ? "unknown argument: " + arg + " (see --help)"
                                          : "unknown option for this command: " + arg;
      return std::nullopt;
    }
    // Tested before the option is applied, so giving the same password option twice is refused as
    // well.
    if (IsPasswordSource(arg) && line.passwordSource != PasswordSource::kNone) {
      error = "give only one of --password-file, --password-stdin and --generate-password";
      return std::nullopt;
    }
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, which lets "--clock-offset -3600" work.
      // It also means that "--label --help" sets the label "--help" instead of showing the help.
      value = args[++i];
    }
    if (auto refusal = option->apply(parsing, value)) {
      error = "bad value for " + arg + ": " + *refusal;
      return std::nullopt;
    }
    line.creationOptionsGiven |= option->createsCameras;
  }
  // May also change the line, by setting the camera count from the address list, so it has to run
  // before the line is returned.
  if (std::string reason = CheckTogether(parsing); !reason.empty()) {
    error = reason;
    return std::nullopt;
  }
  if (line.networks.empty())
    line.networks = SampleNetworks();
  return line;
}

std::optional<std::vector<std::string>> CameraAddresses(const CommandLine &line, std::string &error) {
  if (!line.addresses.empty())
    return line.addresses;
  // An address that does not parse becomes 0, whose last byte is 0, so the check in the loop
  // refuses it with the first camera.
  const std::uint32_t base = sdk::sadp::ParseAddress(line.firstAddress).value_or(0);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.cameras; ++i) {
    const std::uint32_t value = base + static_cast<std::uint32_t>(i);
    // Stay clear of the .255 and .0 addresses of a /24, and of wrapping past the end.
    if (value < base || (value & 0xff) == 0 || (value & 0xff) == 0xff) {
      error = "the camera addresses from " + line.firstAddress + " run past the end of its /24";
      return std::nullopt;
    }
    out.push_back(sdk::sadp::AddressText(value));
  }
  return out;
}

// Needs at least as many MACs as cameras given as kDhcpAddress reach by index, since macs.at(i)
// throws beyond the end. The result has one entry per camera, in camera order.
std::optional<std::vector<Ipv4Settings>> NewCameraSettings(const CommandLine &line, AddressPool &pool,
                                                           const std::vector<MacAddress> &macs,
                                                           std::string &error) {
  auto addresses = CameraAddresses(line, error);
  if (!addresses)
    return std::nullopt;
  std::vector<Ipv4Settings> out;
  // Filled with all fixed addresses before the first lease is asked for, so that a DHCP camera
  // early in the list is not given an address that a later camera has fixed.
  std::vector<std::uint32_t> inUse;
  for (const auto &address : *addresses)
    if (auto fixed = sdk::sadp::ParseAddress(address))
      inUse.push_back(*fixed);
  for (std::size_t i = 0; i < addresses->size(); ++i) {
    if ((*addresses)[i] != kDhcpAddress) {
      out.push_back({(*addresses)[i], line.mask, line.gateway, false, "", ""});
      continue;
    }
    // The lease is asked for under the camera's own MAC, so macs must be in the same order as the
    // addresses.
    const auto lease = pool.Lease(macs.at(i), inUse);
    if (!lease) {
      error = "the DHCP pool has no address left for camera " + std::to_string(i + 1);
      return std::nullopt;
    }
    // Makes this lease count as taken when the next DHCP camera asks.
    inUse.push_back(*lease);
    pool.ApplyLease(*lease, out.emplace_back());
  }
  return out;
}

// Passwords and Wi-Fi keys appear only as set or not set. Names that may hold arbitrary bytes,
// such as labels, SSIDs and accounts, go through Printable so that they can't send control bytes
// to a terminal.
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
    out << "  protocol    " << ProtocolName(c.protocol) << "\n";
    if (c.protocol == Protocol::kNative) {
      out << "  login port  " << c.loginPort << "\n";
    } else {
      out << "  endpoint    " << c.onvif.endpointReference << "\n";
      out << "  HTTP        " << (c.onvif.http ? "port " + std::to_string(c.onvif.httpPort) : "off") << "\n";
      out << "  HTTPS       " << (c.onvif.https ? "port " + std::to_string(c.onvif.httpsPort) : "off")
          << "\n";
      // A negative number prints its own sign, so only the plus is added: 7200 shows as +7200, -60
      // as -60 and 0 as +0.
      out << "  clock       " << (c.onvif.clockOffsetSeconds >= 0 ? "+" : "") << c.onvif.clockOffsetSeconds
          << " s from the host's, " << (c.onvif.ntp ? "NTP" : "manual") << ", time zone "
          << Printable(c.onvif.timeZone) << (c.onvif.daylightSavings ? ", daylight saving" : "") << "\n";
      if (c.onvif.dnsFromDhcp)
        out << "  DNS from    DHCP\n";
    }
    // One blank shorter than the other headings, because each account below starts with a blank of
    // its own. The networks heading works the same way with " none".
    out << "  accounts   ";
    // Account entries with an empty name are left out, and the level is shown for ONVIF cameras
    // only.
    for (const auto &account : c.accounts)
      if (!account.name.empty())
        out << " " << Printable(account.name) << " ("
            << (c.protocol == Protocol::kOnvif ? std::string(AccountLevelName(account.level)) + ", " : "")
            << (account.verifier ? "password set)" : "no password)");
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
