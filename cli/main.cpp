// launara-setup: the wizard's camera operations from a shell, for scripted deployments. Data goes to
// stdout, diagnostics to stderr; the exit status says how it went (see kHelp).
#include "cli/cameras.h"
#include "cli/libraries.h"
#include "cli/plan.h"
#include "cli/report.h"
#include "cli/secrets.h"
#include "cli/setup.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace cli;
using namespace std::chrono_literals;

// Scripts depend on these numbers and kHelp lists them, so a change here needs the same change
// there. kSomeFailed also covers a library that does not load or start, through main's last catch.
enum Exit : int {
  kDone = 0,
  kSomeFailed = 1,
  kBadUsage = 2, // a bad option, value or plan: nothing was changed
  kNotFound = 3, // no camera found, or not the one named
  kRefused = 4,  // the camera refused the login
};

const char kHelp[] = R"(Usage: launara-setup COMMAND [OPTION...]

Sets up Kestrova LQ-5810A cameras from a shell or a script, through the same two camera libraries as the
setup wizard. No window opens.

Commands:
  discover   list the cameras on the network
  show       one camera's network settings, after a login
  set        give one camera its address settings, password and Wi-Fi network
  wifi-list  the Wi-Fi networks one camera sees
  batch      set up every camera of a CSV plan, several at a time

"launara-setup COMMAND --help" tells a command's options.

Passwords and keys are never taken from the command line or the environment: they come from a file (its
first line; /dev/fd/N for an open file descriptor), or from a prompt without echo on the terminal.

Exit status: 0 everything was done; 1 some cameras failed (or the batch was interrupted); 2 bad usage or
a bad plan (nothing was changed); 3 no camera found, or not the camera named; 4 the camera refused the
login.
)";

// The options map steers Parse: true makes it take a value, from after "=" or from the next
// argument, and false makes it refuse one. An option missing from the map is a usage error for
// that command.
struct Command {
  const char *name;
  const char *help;
  std::map<std::string, bool> options; // name: takes a value
};

// show and wifi-list: one camera, by MAC or address, and the login.
const std::map<std::string, bool> kOneCameraOptions = {{"--mac", true},     {"--address", true},
                                                       {"--user", true},    {"--password-file", true},
                                                       {"--timeout", true}, {"--json", false}};

// Parse looks a command up here by name, and main then compares the same names to choose the
// function. A new entry needs its own branch in main, because a name without one ends in Batch.
const Command kCommands[] = {
    {"discover",
     R"(Usage: launara-setup discover [--timeout S] [--interface IF] [--json]

Lists the cameras that answer within S seconds (default 3), one line each: MAC, address, mask, gateway,
label, login port, protocol (native or onvif), channel (encrypted or unencrypted), tab-separated. An
ONVIF camera's channel is unencrypted when it serves only plain HTTP.
  --timeout S      how long to wait for answers (0.1 to 60 seconds)
  --interface IF   only the cameras in a subnet of interface IF
  --json           JSON Lines instead: mac, address, mask, gateway, label, identity, protocol, encrypted,
                   login_port
)",
     {{"--timeout", true}, {"--interface", true}, {"--json", false}}},
    {"show",
     R"(Usage: launara-setup show (--mac M | --address A) [--user U] [--password-file F] [--json]

Logs in to the camera and prints its network settings, its protocol and channel, and the number of Wi-Fi
networks it sees, "name: value" per line.
  --mac M, --address A   the camera, by MAC or by its current address
  --user U               the login's user name (default admin)
  --password-file F      the camera's password: the first line of F (default: a prompt)
  --timeout S            how long to look for the camera (default 3 seconds)
  --json                 one JSON object instead
)",
     kOneCameraOptions},
    {"set",
     R"(Usage: launara-setup set --mac M (--address A/PREFIX [--gateway G] [--dns D1[,D2]] | --dhcp)
                          [--user U] [--password-file F] [--new-password-file F]
                          [--wifi SSID --wifi-key-file F] [--allow-unencrypted-secrets] [--json]

Gives one camera its address settings by its MAC, with the wizard's operations in the wizard's order: the
address change, the DNS servers, the settings record with the Wi-Fi network, and the new password. A new
password or Wi-Fi key goes to a camera whose channel is unencrypted (an ONVIF camera on plain HTTP) only
with --allow-unencrypted-secrets; without it nothing is sent to that camera.
  --mac M                the camera
  --address A/PREFIX     a fixed address and its prefix length, such as 192.168.1.64/24
  --gateway G            its default gateway
  --dns D1[,D2]          one or two DNS servers
  --dhcp                 the camera asks the network for its address instead
  --user U               the login's user name (default admin)
  --password-file F      the camera's current password (default: a prompt)
  --new-password-file F  a new password for the user, 1 to 16 bytes (default: the password stays)
  --wifi SSID            a network that the camera sees, to join
  --wifi-key-file F      its key
  --allow-unencrypted-secrets
                         consent, for this camera and this run only, to send the new password and the
                         Wi-Fi key in the clear where its channel is unencrypted: anyone on the network
                         path can read them
  --timeout S            how long to look for the camera (default 3 seconds)
  --json                 the outcome as one JSON object, with the failure's library and code
)",
     {{"--mac", true},
      {"--address", true},
      {"--gateway", true},
      {"--dns", true},
      {"--dhcp", false},
      {"--user", true},
      {"--password-file", true},
      {"--new-password-file", true},
      {"--wifi", true},
      {"--wifi-key-file", true},
      {"--allow-unencrypted-secrets", false},
      {"--timeout", true},
      {"--json", false}}},
    {"wifi-list",
     R"(Usage: launara-setup wifi-list (--mac M | --address A) [--user U] [--password-file F] [--json]

The Wi-Fi networks the camera sees, one line each: name, security, channel, signal, speed (Mbit/s),
tab-separated.
  --mac M, --address A   the camera, by MAC or by its current address
  --user U               the login's user name (default admin)
  --password-file F      the camera's password (default: a prompt)
  --timeout S            how long to look for the camera (default 3 seconds)
  --json                 JSON Lines instead: ssid, security, security_mode, mode, channel, signal, speed
)",
     kOneCameraOptions},
    {"batch",
     R"(Usage: launara-setup batch PLAN.csv [--jobs N] [--report FILE] [--json] [--dry-run]
                            [--user U] [--password-file F] [--new-password-file F]
                            [--wifi SSID --wifi-key-file F] [--mask M] [--gateway G] [--dns D1[,D2]]

Sets up every camera of the plan: the setup wizard's address file, one line per camera with MAC, address
and optionally mask, gateway, DNS 1, DNS 2; "DHCP" as the address lets that camera ask the network. The
whole plan is checked first, with the wizard's checks: a plan with a bad line changes no camera. Cameras
then go up to N at a time; those that share one address are each given their own first. One line per
camera as it ends: MAC, outcome, address, password changed, Wi-Fi, message, tab-separated. Ctrl+C lets the
cameras in progress finish their steps and starts no more. A batch never sends a new password or Wi-Fi key
unencrypted: a camera whose channel is unencrypted then fails untouched, and the others go on.
  --jobs N               cameras at a time (1 to 64, default 8)
  --report FILE          the wizard's results file (CSV), written at the end
  --json                 JSON Lines instead: mac, label, address, status, password_changed, wifi, message,
                         library, code
  --dry-run              check the plan (and the Wi-Fi network and key) and print what would be done
  --user U               the login's user name (default admin)
  --password-file F      the cameras' current password (default: a prompt)
  --new-password-file F  a new password for every camera (default: passwords stay)
  --wifi SSID            a network that the cameras see, to join; --wifi-key-file F gives its key
  --mask M, --gateway G, --dns D1[,D2]
                         what a plan line leaves empty
  --timeout S            how long the search waits for answers (default 3 seconds)
)",
     {{"--jobs", true},
      {"--report", true},
      {"--json", false},
      {"--dry-run", false},
      {"--user", true},
      {"--password-file", true},
      {"--new-password-file", true},
      {"--wifi", true},
      {"--wifi-key-file", true},
      {"--mask", true},
      {"--gateway", true},
      {"--dns", true},
      {"--timeout", true}}},
};

// Set by the signal handler and not cleared again. Search looks at it between its sleeps, Batch
// looks at it before it begins, and RunBatch gets its address through BatchControl.
std::atomic<bool> g_stop{false};

// Runs in signal context, where printing, allocating or locking is not allowed, so it does one
// atomic store and leaves the messages to the normal flow.
void OnSignal(int) {
  g_stop = true;
}

// Thrown for a bad option, value or plan file and turned into status 2 by main. It does not derive
// from std::exception, so main needs a catch clause for it. Throw it only before a camera is
// changed, since status 2 promises that.
struct UsageError {
  std::string message;
};

// Thrown by FindCamera when the search ends without a match; main turns it into status 3.
struct NotFound {
  std::string message;
};

// The parsed command line. A flag such as --json is stored with an empty value, so ask for it with
// Has, not with Get. The command pointer refers to an entry of kCommands, which lives as long as
// the program.
struct Args {
  const Command *command = nullptr;
  std::map<std::string, std::string> values;
  std::vector<std::string> operands;
  bool Has(const std::string &name) const { return values.contains(name); }
  // The fallback stands in only for an option that is absent. "--user=" is present with an empty
  // value, so Get returns "" and not "admin"; ReadCredentials refuses that case itself.
  std::string Get(const std::string &name, const std::string &fallback = "") const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

// Needs argc of at least 2, which main has checked. Checks the form of the command line only: what
// the values mean is left to each command. "--timeout 5" and "--timeout=5" end up the same.
Args Parse(int argc, char **argv) {
  Args args;
  const std::string name = argv[1];
  for (const auto &command : kCommands)
    if (name == command.name)
      args.command = &command;
  if (!args.command)
    throw UsageError{"unknown command \"" + name + "\"; see launara-setup --help"};
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // Handled before the option lookup because the commands' maps do not list it. Parsing goes on
    // afterwards, so a wrong option elsewhere on the line is still reported instead of the help.
    if (arg == "--help" || arg == "-h") {
      args.values["--help"] = "";
      continue;
    }
    // Whatever does not begin with two dashes lands here, a single-dash word included. main
    // refuses operands for the commands other than batch, and Batch wants exactly one.
    if (!arg.starts_with("--")) {
      args.operands.push_back(arg);
      continue;
    }
    std::optional<std::string> inline_;
    // Splits at the first "=", so the value may hold more of them: "--wifi=a=b" gives the option
    // --wifi and the value "a=b". The name is cut off before the lookup, which knows bare names.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      inline_ = arg.substr(eq + 1);
      arg.resize(eq);
    }
    auto option = args.command->options.find(arg);
    if (option == args.command->options.end())
      throw UsageError{std::string(args.command->name) + ": unknown option " + arg};
    // A repeated option is refused instead of letting the last one win, so two different addresses
    // on one line cannot pass unnoticed.
    if (args.values.contains(arg))
      throw UsageError{arg + " is given twice"};
    if (!option->second) {
      if (inline_)
        throw UsageError{arg + " takes no value"};
      args.values[arg] = "";
    } else if (inline_) {
      args.values[arg] = *inline_;
    } else {
      if (i + 1 >= argc)
        throw UsageError{arg + " needs a value"};
      // The next argument is taken as it stands, even one that begins with dashes, so a network
      // may be called "--guest". The increment keeps the loop from reading it again as an option.
      args.values[arg] = argv[++i];
    }
  }
  return args;
}

// Reads the option as seconds and returns milliseconds, with 3 seconds when it is absent: "2.5"
// becomes 2500.
std::chrono::milliseconds Timeout(const Args &args) {
  const std::string text = args.Get("--timeout", "3");
  double seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The end test refuses trailing text such as "3s", where the number stops at the "s". The range
  // is written as a negated "inside" test because from_chars also accepts "nan", for which both
  // comparisons are false.
  if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.1 && seconds <= 60))
    throw UsageError{"bad value for --timeout: \"" + text + "\" is not 0.1 to 60 seconds"};
  return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

// Takes the secret from the option's file, or asks on the terminal when the option is absent. A
// file that cannot be used is an error and does not fall back to the prompt, so a script does not
// hang waiting for input.
std::string ReadSecret(const Args &args, const std::string &option, const std::string &prompt) {
  std::string error;
  if (args.Has(option)) {
    auto secret = ReadSecretFile(args.Get(option), error);
    if (!secret)
      throw UsageError{option + ": " + error};
    return *secret;
  }
  if (auto typed = PromptSecret(prompt))
    return *typed;
  // Cuts the last two characters off the prompt, so a prompt has to end in ": ". "Camera password:
  // " appears in the message as "Camera password".
  throw UsageError{"no terminal to ask for the " + prompt.substr(0, prompt.size() - 2) + "; give " + option +
                   " F"};
}

// Collects the login and the optional new password. The commands call it before Open, so a bad
// file or a missing terminal ends the run before a library is loaded or a camera is asked
// anything.
Credentials ReadCredentials(const Args &args) {
  Credentials login{args.Get("--user", "admin"), ReadSecret(args, "--password-file", "Camera password: "),
                    std::nullopt};
  // Reached by "--user=" or an empty argument, where the default name does not apply.
  if (login.user.empty())
    throw UsageError{"--user: the user name is empty"};
  // Only from a file: a new password typed once, unseen, could lock the camera with a typing error.
  if (args.Has("--new-password-file")) {
    std::string error;
    login.newPassword = ReadSecretFile(args.Get("--new-password-file"), error);
    if (!login.newPassword)
      throw UsageError{"--new-password-file: " + error};
    // The new password is checked here on its own, with no camera involved; a non-empty result is
    // the reason for the refusal.
    if (auto problem = CheckNewPassword(*login.newPassword); !problem.empty())
      throw UsageError{"--new-password-file: " + problem};
  }
  return login;
}

// The Wi-Fi options: both or neither.
std::optional<std::pair<std::string, std::string>> WifiOptions(const Args &args) {
  // The two Has results differ when exactly one option is given. Past this line, testing --wifi
  // alone tells whether both are there.
  if (args.Has("--wifi") != args.Has("--wifi-key-file"))
    throw UsageError{"--wifi and --wifi-key-file go together"};
  if (!args.Has("--wifi"))
    return std::nullopt;
  std::string error;
  auto key = ReadSecretFile(args.Get("--wifi-key-file"), error);
  if (!key)
    throw UsageError{"--wifi-key-file: " + error};
  return std::make_pair(args.Get("--wifi"), *key);
}

// The DNS option: one or two addresses.
std::pair<std::string, std::string> DnsOption(const Args &args) {
  // Splits the text without checking that the parts are addresses; Set and Batch pass them on to
  // their own checks. "A" gives A and "", "A,B" gives A and B, and "A,B,C" is refused. Without the
  // option both parts are empty.
  const std::string text = args.Get("--dns");
  const auto comma = text.find(',');
  if (comma == std::string::npos)
    return {text, ""};
  if (text.find(',', comma + 1) != std::string::npos)
    throw UsageError{"--dns takes one or two addresses"};
  return {text.substr(0, comma), text.substr(comma + 1)};
}

// Owns what a command has running. main creates it before parsing, so it may end with nothing
// opened, after a usage error for example. Its destructor runs on every return from main, which
// spares the commands their own cleanup.
struct Session {
  Libraries libraries;
  std::unique_ptr<Discovery> discovery;
  // The destructor's body runs before the members are destroyed, so without the explicit reset the
  // device library would be cleaned up while discovery still exists. The pointer is tested because
  // the libraries may not have been loaded.
  ~Session() {
    discovery.reset();
    if (libraries.NET_DVR_Cleanup)
      libraries.NET_DVR_Cleanup();
  }
};

// Loads and starts both libraries.
void Open(Session &session) {
  std::string error;
  // A failure to load or start is not the user's mistake on the command line, so it is a
  // runtime_error and ends in status 1 instead of 2.
  if (!LoadLibraries(session.libraries, error))
    throw std::runtime_error(error);
  session.libraries.NET_DVR_Init();
  session.discovery = std::make_unique<Discovery>(session.libraries);
  // The object is already in the session when Start is called, so the session's destructor also
  // disposes of one that did not start.
  if (!session.discovery->Start())
    throw std::runtime_error("the discovery library did not start (error code " +
                             std::to_string(session.libraries.SADP_GetLastError()) + ")");
}

// Waits for the cameras' answers, in short steps so that Ctrl+C is taken at once.
void Search(Session &session, std::chrono::milliseconds timeout,
            const std::function<bool(const std::vector<Camera> &)> &enough = nullptr) {
  // Sends one inquiry and then only waits; the answers gather in the Discovery object, where
  // callers read them afterwards. Without an enough function the whole timeout is spent, which a
  // full list of cameras needs. The function does not say why it returned, so a caller has to look
  // at the cameras or at g_stop.
  session.discovery->Inquire();
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end && !g_stop) {
    // Asked about every 20 ms, so a command for one camera goes on soon after that camera answers
    // instead of waiting out the timeout.
    if (enough && enough(session.discovery->Cameras()))
      return;
    std::this_thread::sleep_for(20ms);
  }
}

// The camera named by --mac or (where --address names it) --address, as soon as it answers.
Camera FindCamera(Session &session, const Args &args, bool addressNamesCamera = true) {
  // The two Has results are equal when both or neither option is given, and both cases are
  // refused. Set passes false because its --address is the new address, not a way to find the
  // camera, and has checked --mac itself.
  if (addressNamesCamera && args.Has("--mac") == args.Has("--address"))
    throw UsageError{std::string(args.command->name) + ": give the camera with --mac or --address"};
  const bool byMac = args.Has("--mac");
  const std::string wanted = byMac ? args.Get("--mac") : args.Get("--address");
  // MACs are compared through MacKey and not as typed text. An address is compared as plain text,
  // so it has to be written as the camera reports it.
  const auto key = byMac ? MacKey(wanted) : std::nullopt;
  if (byMac && !key)
    throw UsageError{"--mac: \u201c" + wanted + "\u201d is not a MAC address."};
  // The key has a value here whenever byMac is true, so a camera whose own MAC yields no key
  // cannot match.
  const auto matches = [&](const Camera &c) { return byMac ? MacKey(c.mac) == key : c.ip == wanted; };
  Search(session, Timeout(args), [&](const std::vector<Camera> &cameras) {
    return std::any_of(cameras.begin(), cameras.end(), matches);
  });
  // Looks through the list again after the search, because Search returns no result and an answer
  // may have come in during its last sleep. If several cameras share the address, the first in the
  // list is taken.
  for (const auto &camera : session.discovery->Cameras())
    if (matches(camera))
      return camera;
  throw NotFound{"no camera with " + std::string(byMac ? "MAC " : "address ") + wanted + " answered"};
}

const char *ChannelText(const Camera &camera) {
  return camera.Encrypted() ? "encrypted" : "unencrypted";
}

// Turns the prefix length into a dotted mask and throws for an empty text, trailing characters or
// a number outside 1 to 32.
std::string PrefixMask(const std::string &text) {
  int prefix = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), prefix);
  if (ec != std::errc() || end != text.data() + text.size() || prefix < 1 || prefix > 32)
    throw UsageError{"--address: the prefix length \"" + text + "\" is not 1 to 32"};
  // For 24, 0xffffffff >> 24 is 0x000000ff, and its inverse 0xffffff00 is 255.255.255.0. Shifting
  // a 32-bit value by 32 is undefined in C++, so that prefix gets its mask directly.
  return IPv4Text(prefix == 32 ? 0xffffffffu : ~(0xffffffffu >> prefix));
}

// One IPv4 address of this computer.
struct LocalAddress {
  std::string interface;
  // Both in host byte order, so they can be masked and compared as plain numbers.
  std::uint32_t address = 0, mask = 0;
};

// Gives one entry per IPv4 address, so an interface with two addresses appears twice, and the
// loopback interface is included. If the system call fails the list is empty and no error is
// raised.
std::vector<LocalAddress> LocalAddresses() {
  std::vector<LocalAddress> out;
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0)
    return out;
  // Converts from network to host byte order. A missing netmask becomes 0.
  const auto number = [](const sockaddr *a) {
    return a ? ntohl(reinterpret_cast<const sockaddr_in *>(a)->sin_addr.s_addr) : 0u;
  };
  // An interface may have no address at all, so the pointer is tested before its family is read.
  // The AF_INET test is also what makes the cast to sockaddr_in valid for the address.
  for (auto *a = list; a; a = a->ifa_next)
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
      out.push_back({a->ifa_name, number(a->ifa_addr), number(a->ifa_netmask)});
  // The names were copied into strings and the addresses into numbers, so nothing in the result
  // points into the freed list.
  freeifaddrs(list);
  return out;
}

// The computer's own IPv4 addresses, which no camera may take.
std::vector<std::uint32_t> OwnAddresses() {
  // Keeps the host byte order of LocalAddresses. Set and Batch hand the list to their address
  // checks.
  std::vector<std::uint32_t> own;
  for (const auto &local : LocalAddresses())
    own.push_back(local.address);
  return own;
}

// Lists the cameras without logging in to one. The options are checked before Open, so a wrong
// interface name is reported at once and not after the search.
int Discover(Session &session, const Args &args) {
  const auto timeout = Timeout(args);
  // Unset means no filter. Once set it holds at least one entry, because an interface without an
  // IPv4 address is refused below.
  std::optional<std::vector<LocalAddress>> subnets;
  if (args.Has("--interface")) {
    subnets.emplace();
    for (const auto &local : LocalAddresses())
      if (local.interface == args.Get("--interface"))
        subnets->push_back(local);
    if (subnets->empty())
      throw UsageError{"--interface: " + args.Get("--interface") + " has no IPv4 address"};
  }
  Open(session);
  Search(session, timeout);
  int shown = 0;
  for (const auto &c : session.discovery->Cameras()) {
    if (subnets) {
      const auto ip = ParseIPv4(c.ip);
      if (!ip || std::none_of(subnets->begin(), subnets->end(),
                              [&](const LocalAddress &s) { return (*ip & s.mask) == (s.address & s.mask); }))
        continue;
    }
    ++shown;
    if (args.Has("--json"))
      std::cout << "{\"mac\":" << JsonString(c.mac) << ",\"address\":" << JsonString(c.ip)
                << ",\"mask\":" << JsonString(c.mask) << ",\"gateway\":" << JsonString(c.gateway)
                << ",\"label\":" << JsonString(c.label) << ",\"identity\":" << JsonString(c.identity)
                << ",\"protocol\":\"" << c.Protocol()
                << "\",\"encrypted\":" << (c.Encrypted() ? "true" : "false")
                << ",\"login_port\":" << c.loginPort << "}\n";
    else
      std::cout << c.mac << '\t' << c.ip << '\t' << c.mask << '\t' << c.gateway << '\t' << c.label << '\t'
                << c.loginPort << '\t' << c.Protocol() << '\t' << ChannelText(c) << '\n';
  }
  // Counts the cameras printed, so a filter that leaves none also gives status 3. The message goes
  // to stderr and stdout stays empty for a script that reads it.
  if (shown == 0) {
    std::cerr << "launara-setup: no camera answered\n";
    return kNotFound;
  }
  return kDone;
}

// A failed login: the reason on stderr, and with --json as one object on stdout too.
int LoginFailed(const Login &login, const Camera &camera, bool json) {
  // DeviceCodeText is empty for a code it has no text for, and the bare number is then shown. A
  // known text already carries its number and its final stop, so it is only put behind the
  // address.
  const std::string text = DeviceCodeText(login.Error());
  const std::string message = login.Refused() ? "The camera refused this user name or password."
                              : text.empty()  ? "Cannot log in to " + camera.ip + " (error code " +
                                                   std::to_string(login.Error()) + ")."
                                             : "Cannot log in to " + camera.ip + ": " + text;
  std::cerr << "launara-setup: " << message << "\n";
  if (json)
    std::cout << "{\"mac\":" << JsonString(camera.mac) << ",\"address\":" << JsonString(camera.ip)
              << ",\"status\":\"failed\",\"message\":" << JsonString(message)
              << ",\"library\":\"device\",\"code\":" << login.Error() << "}\n";
  // Keeps a refused user name or password (4) apart from other login failures (1), so a script can
  // tell wrong credentials from a camera it could not log in to.
  return login.Refused() ? kRefused : kSomeFailed;
}

// The camera named by the options, logged in to for work; the exit status of work or of the failure.
int LoggedIn(Session &session, const Args &args, const std::function<int(Login &, const Camera &)> &work) {
  // The secrets come first, so a prompt appears at once and the time spent typing does not count
  // against the search. The login then uses the address and port from the camera's own answer.
  // work is called only with a login that succeeded, and its result becomes the exit status.
  const Credentials login = ReadCredentials(args);
  Open(session);
  const Camera camera = FindCamera(session, args);
  Login session_(session.libraries, camera.ip, camera.loginPort, login.user, login.password);
  if (!session_.Ok())
    return LoginFailed(session_, camera, args.Has("--json"));
  return work(session_, camera);
}

// Reads everything, logs out, and then prints, so a slow reader of stdout does not keep the
// camera's session open. The address settings come from the login, while label, port, protocol and
// channel come from the discovery answer.
int ShowCamera(const Args &args, Login &session_, const Camera &camera) {
  const auto network = session_.ReadNetwork();
  const auto networks = session_.ReadWifiList();
  session_.Logout();
  if (!network) {
    std::cerr << "launara-setup: the camera did not give its network settings\n";
    return kSomeFailed;
  }
  // A missing Wi-Fi list does not fail the command, unlike missing network settings. The count 0
  // set here is not printed for it: the output says null or "unknown", so it cannot be taken for a
  // camera that sees no networks.
  const std::size_t seen = networks ? networks->size() : 0;
  if (args.Has("--json")) {
    std::cout << "{\"mac\":" << JsonString(camera.mac) << ",\"label\":" << JsonString(camera.label)
              << ",\"dhcp\":" << (network->dhcp ? "true" : "false")
              << ",\"address\":" << JsonString(network->ip) << ",\"mask\":" << JsonString(network->mask)
              << ",\"gateway\":" << JsonString(network->gateway) << ",\"dns1\":" << JsonString(network->dns1)
              << ",\"dns2\":" << JsonString(network->dns2) << ",\"login_port\":" << camera.loginPort
              << ",\"protocol\":\"" << camera.Protocol()
              << "\",\"encrypted\":" << (camera.Encrypted() ? "true" : "false") << ",\"wifi_networks_seen\":";
    if (networks)
      std::cout << seen;
    else
      std::cout << "null";
    std::cout << "}\n";
  } else {
    std::cout << "mac: " << camera.mac << "\nlabel: " << camera.label
              << "\naddressing: " << (network->dhcp ? "DHCP" : "fixed") << "\naddress: " << network->ip
              << "\nmask: " << network->mask << "\ngateway: " << network->gateway
              << "\ndns1: " << network->dns1 << "\ndns2: " << network->dns2
              << "\nlogin port: " << camera.loginPort << "\nprotocol: " << camera.Protocol()
              << "\nchannel: " << ChannelText(camera)
              << "\nwifi networks seen: " << (networks ? std::to_string(seen) : "unknown") << "\n";
  }
  return kDone;
}

int Show(Session &session, const Args &args) {
  return LoggedIn(session, args,
                  [&](Login &session_, const Camera &camera) { return ShowCamera(args, session_, camera); });
}

// Logs out before printing, as ShowCamera does. A list that could not be read is a failure, but an
// empty one is a success that prints nothing.
int ListNetworks(const Args &args, Login &session_) {
  const auto networks = session_.ReadWifiList();
  session_.Logout();
  if (!networks) {
    std::cerr << "launara-setup: the camera did not give its list of networks\n";
    return kSomeFailed;
  }
  for (const auto &n : *networks) {
    if (args.Has("--json"))
      std::cout << "{\"ssid\":" << JsonString(n.name)
                << ",\"security\":" << JsonString(SecurityName(n.security))
                << ",\"security_mode\":" << n.security << ",\"mode\":" << n.mode
                << ",\"channel\":" << n.channel << ",\"signal\":" << n.signal << ",\"speed\":" << n.speed
                << "}\n";
    else
      std::cout << n.name << '\t' << SecurityName(n.security) << '\t' << n.channel << '\t' << n.signal << '\t'
                << n.speed << '\n';
  }
  return kDone;
}

int WifiList(Session &session, const Args &args) {
  return LoggedIn(session, args,
                  [&](Login &session_, const Camera &) { return ListNetworks(args, session_); });
}

// The network to join, checked against the cameras' list before anything changes; exits on failure.
std::optional<WifiChoice> Network(Session &session, const std::vector<Camera> &cameras,
                                  const Credentials &login,
                                  const std::optional<std::pair<std::string, std::string>> &wifi, int &exit) {
  // An empty result has two meanings: no network was asked for, or the choice failed. Only exit
  // tells them apart, so callers have to test it before they go on without Wi-Fi.
  exit = kDone;
  if (!wifi)
    return std::nullopt;
  const auto choice = ChooseNetwork(session.libraries, cameras, login, wifi->first, wifi->second);
  if (choice.choice)
    return choice.choice;
  std::cerr << "launara-setup: " << choice.message << "\n";
  using F = NetworkChoice::Failure;
  // A refused login gives 4 and a list that could not be read gives 1. Any other failure counts as
  // a bad value from the user and gives 2.
  exit = choice.failure == F::kLoginRefused ? kRefused
         : choice.failure == F::kNoList     ? kSomeFailed
                                            : kBadUsage;
  return std::nullopt;
}

// Prints one camera's outcome for both set and batch, so the two share a line format.
void PrintRow(const ResultRow &row, bool json) {
  if (json)
    std::cout << ResultJson(row) << '\n';
  else
    std::cout << row.mac << '\t' << row.status << '\t' << row.address << '\t'
              << (row.passwordChanged ? "yes" : "no") << '\t' << row.wifi << '\t' << row.message << '\n';
  // stdout into a pipe is buffered in blocks, so without the flush a script would see the cameras
  // late. On a terminal it also puts the row out before Batch draws its progress line again on
  // stderr.
  std::cout.flush();
}

// Goes from the cheapest check to the first change: options, secrets, libraries, search, consent,
// Wi-Fi network, and only then SetUpCamera. Each earlier step can end the command with the camera
// unchanged, so keep new checks above that call.
int Set(Session &session, const Args &args) {
  if (args.Has("--dhcp") == args.Has("--address"))
    throw UsageError{"set: give --address A/PREFIX or --dhcp"};
  // With DHCP these two values would have no effect, so they are refused instead of being silently
  // dropped.
  if (args.Has("--dhcp") && (args.Has("--gateway") || args.Has("--dns")))
    throw UsageError{"set: --gateway and --dns go with --address, not with --dhcp"};
  if (!args.Has("--mac"))
    throw UsageError{"set: give the camera with --mac"};
  Target target;
  target.dhcp = args.Has("--dhcp");
  if (!target.dhcp) {
    const std::string address = args.Get("--address");
    const auto slash = address.find('/');
    if (slash == std::string::npos)
      throw UsageError{"--address: give the prefix length too, as in 192.168.1.64/24"};
    const auto [dns1, dns2] = DnsOption(args);
    target.settings = {address.substr(0, slash), PrefixMask(address.substr(slash + 1)), args.Get("--gateway"),
                       dns1, dns2};
    // Returns one text per field, empty where the field is in order. The computer's own addresses
    // go in so that the camera is not given one of them.
    const auto bad = CheckAddressSettings(target.settings, OwnAddresses());
    const std::pair<const char *, const std::string *> problems[] = {{"--address", &bad.ip},
                                                                     {"--address", &bad.mask},
                                                                     {"--gateway", &bad.gateway},
                                                                     {"--dns", &bad.dns1},
                                                                     {"--dns", &bad.dns2}};
    // Reports the first problem in the table's order, under the option the user typed. A mask
    // problem is named --address because the mask came from that option's prefix.
    for (const auto &[option, problem] : problems)
      if (!problem->empty())
        throw UsageError{std::string(option) + ": " + *problem};
  }
  Credentials login = ReadCredentials(args);
  // Set is the one command here that turns this consent on. Batch leaves the field as
  // ReadCredentials returned it.
  login.allowUnencrypted = args.Has("--allow-unencrypted-secrets");
  const auto wifi = WifiOptions(args);
  Open(session);
  const Camera camera = FindCamera(session, args, false);
  // No address was given with DHCP, so the settings carry what the camera reported about itself,
  // with the DNS fields empty. This has to wait until the camera is found.
  if (target.dhcp)
    target.settings = {camera.ip, camera.mask, camera.gateway, "", ""};
  // Before the network list's login too: a camera that may not have its secrets is not touched at all.
  if (const auto refusal =
          RefuseUnencryptedSecrets(session.libraries, {camera, target}, login, wifi.has_value())) {
    // The refusal is printed as an ordinary result row, so a script reads it in the same format as
    // a set-up that failed.
    PrintRow(*refusal, args.Has("--json"));
    return kSomeFailed;
  }
  int exit = kDone;
  const auto choice = Network(session, {camera}, login, wifi, exit);
  if (exit != kDone)
    return exit;
  const ResultRow row = SetUpCamera(session.libraries, *session.discovery, {camera, target}, login, choice);
  PrintRow(row, args.Has("--json"));
  // "done" is the one status that counts as success. Otherwise the row's refused flag chooses
  // between 4 and 1.
  if (row.status == "done")
    return kDone;
  return row.refused ? kRefused : kSomeFailed;
}

// Works in two halves. Up to the dry run it reads the options, secrets and plan, searches, and
// checks the plan and the network for all its cameras, and a failure there returns with no camera
// changed. After that RunBatch makes the changes, and a failing camera shows only in its own row
// and in the exit status.
int Batch(Session &session, const Args &args) {
  if (args.operands.size() != 1)
    throw UsageError{"batch: give one plan file"};
  unsigned jobs = 8;
  if (args.Has("--jobs")) {
    const std::string text = args.Get("--jobs");
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    // jobs is unsigned, so from_chars already fails on "-1"; the range test handles 0 and numbers
    // above 64.
    if (ec != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 64)
      throw UsageError{"bad value for --jobs: \"" + text + "\" is not 1 to 64"};
  }
  const auto timeout = Timeout(args);
  // Opened as binary so that the parser gets the file's bytes and line ends as they are. The plan
  // is read before the password prompt and the search, so a wrong path fails early.
  std::ifstream file(args.operands[0], std::ios::binary);
  if (!file)
    throw UsageError{"cannot read the plan " + args.operands[0]};
  std::stringstream text;
  text << file.rdbuf();
  const auto [dns1, dns2] = DnsOption(args);
  // What a plan line may leave empty. The address has no default, because one value cannot serve
  // several cameras.
  const AddressSettings defaults{"", args.Get("--mask"), args.Get("--gateway"), dns1, dns2};
  const Credentials login = ReadCredentials(args);
  const auto wifi = WifiOptions(args);

  Open(session);
  Search(session, timeout);
  // An interrupted search has an incomplete list of cameras, and checking the plan against it
  // would report cameras as missing that merely had no time to answer. So the command ends here
  // first.
  if (g_stop) {
    std::cerr << "launara-setup: interrupted before any camera changed\n";
    return kSomeFailed;
  }
  // This copy is used for the plan, the network check and the items alike, so an answer that
  // arrives later cannot make them disagree.
  const auto cameras = session.discovery->Cameras();
  std::vector<ListedCamera> listed;
  for (const auto &c : cameras)
    listed.push_back({c.mac, c.label, c.ip});
  // Needs the search's result, because the plan's lines are checked against the cameras that
  // answered. The defaults go in here too, so they are checked together with the lines they
  // complete.
  const auto plan = ParseAddressFile(text.str(), listed, std::nullopt, defaults, OwnAddresses());
  // Prints all the errors before giving up, so that a long plan can be corrected in one go.
  for (const auto &error : plan.errors)
    std::cerr << args.operands[0] << ": " << LineErrorText(error) << "\n";
  if (!plan.errors.empty()) {
    std::cerr << "launara-setup: the plan has errors; no camera was changed\n";
    return kBadUsage;
  }
  if (plan.rows.empty()) {
    std::cerr << "launara-setup: the plan names no camera\n";
    return kBadUsage;
  }
  std::vector<SetupItem> items;
  std::vector<Camera> planned;
  for (const auto &row : plan.rows) {
    const auto camera =
        std::find_if(cameras.begin(), cameras.end(), [&](const Camera &c) { return c.mac == row.mac; });
    Target target{row.dhcp, row.target};
    // A DHCP line has no settings of its own, so the camera's present ones fill the target, as in
    // Set.
    if (row.dhcp)
      target.settings = {camera->ip, camera->mask, camera->gateway, "", ""};
    items.push_back({*camera, target});
    planned.push_back(*camera);
  }
  int exit = kDone;
  // Looks for the network on behalf of all the planned cameras before the first one is changed. It
  // runs ahead of the dry run too, so a dry run also needs the password and fails on a wrong
  // network.
  const auto choice = Network(session, planned, login, wifi, exit);
  if (exit != kDone)
    return exit;

  const bool json = args.Has("--json");
  // Prints what would be done and returns before RunBatch. A camera that the batch would refuse is
  // marked on its line, but the status stays 0 because the plan itself was valid.
  if (args.Has("--dry-run")) {
    for (const auto &item : items) {
      const auto &t = item.target.settings;
      // For a DHCP camera the target's settings hold its present address. The output therefore
      // says "DHCP" or leaves the fields empty, so that the old values do not look like new fixed
      // ones.
      const std::string to = item.target.dhcp ? "DHCP" : t.ip;
      // What the batch itself would refuse before touching the camera.
      const auto refusal = RefuseUnencryptedSecrets(session.libraries, item, login, choice.has_value());
      const std::string channel = item.camera.Encrypted() ? "encrypted" : "unencrypted";
      if (json)
        std::cout << "{\"mac\":" << JsonString(item.camera.mac)
                  << ",\"label\":" << JsonString(item.camera.label)
                  << ",\"from\":" << JsonString(item.camera.ip)
                  << ",\"dhcp\":" << (item.target.dhcp ? "true" : "false")
                  << ",\"address\":" << JsonString(item.target.dhcp ? "" : t.ip)
                  << ",\"mask\":" << JsonString(item.target.dhcp ? "" : t.mask)
                  << ",\"gateway\":" << JsonString(item.target.dhcp ? "" : t.gateway)
                  << ",\"dns1\":" << JsonString(item.target.dhcp ? "" : t.dns1)
                  << ",\"dns2\":" << JsonString(item.target.dhcp ? "" : t.dns2)
                  << ",\"protocol\":" << JsonString(item.camera.Protocol())
                  << ",\"encrypted\":" << (item.camera.Encrypted() ? "true" : "false")
                  << ",\"refused\":" << (refusal ? JsonString(refusal->message) : "null") << "}\n";
      else
        std::cout << item.camera.mac << '\t' << item.camera.ip << '\t' << to << '\t'
                  << (item.target.dhcp ? "" : t.mask) << '\t' << (item.target.dhcp ? "" : t.gateway) << '\t'
                  << (item.target.dhcp ? "" : t.dns1) << '\t' << (item.target.dhcp ? "" : t.dns2) << '\t'
                  << item.camera.Protocol() << '\t' << channel << '\t' << (refusal ? refusal->message : "")
                  << '\n';
    }
    return kDone;
  }

  // The progress line uses terminal control sequences, which would litter a log file, so it
  // appears only when stderr is a terminal.
  const bool progress = isatty(STDERR_FILENO);
  // failed is a part of ended. After 5 of 12 cameras with 2 failures the line reads "5 of 12
  // cameras: 3 set up, 2 failed". Both are plain numbers, so calls of control.finished must not
  // overlap.
  std::size_t ended = 0, failed = 0;
  BatchControl control;
  control.jobs = jobs;
  control.stop = &g_stop;
  // The progress line stays the terminal's last line: it is taken away while a camera's line is written.
  const auto showProgress = [&] {
    // "\r" goes back to the start of the line and "\033[K" clears it to its end, so a shorter text
    // leaves no remains of a longer one. There is no newline, which lets the next call overwrite
    // it.
    std::fprintf(stderr, "\r\033[K%zu of %zu cameras: %zu set up, %zu failed%s", ended, items.size(),
                 ended - failed, failed, g_stop ? " (interrupted: finishing the cameras in progress)" : "");
  };
  if (progress)
    showProgress();
  // Called as a camera ends. The order matters: count, clear the progress line, print the row,
  // draw the progress again. It captures locals by reference, so it must not be called once Batch
  // has returned.
  control.finished = [&](const ResultRow &row) {
    ++ended;
    failed += row.status != "done";
    if (progress)
      std::fputs("\r\033[K", stderr);
    PrintRow(row, json);
    if (progress)
      showProgress();
  };
  const auto rows = RunBatch(session.libraries, *session.discovery, items, login, choice, control);
  if (progress)
    std::fputs("\r\033[K", stderr);
  // Cameras that an interruption kept from starting are printed here, after the others, so that
  // the output also accounts for them.
  for (const auto &row : rows)
    if (row.status == "not started")
      PrintRow(row, json);
  if (args.Has("--report")) {
    std::ofstream report(args.Get("--report"), std::ios::binary | std::ios::trunc);
    report << ResultsCsv(rows);
    // A file that did not open has already put the stream in a failed state, and flush brings out
    // write errors such as a full disk, so this one test covers both. A lost report gives status 1
    // even if every camera was set up.
    if (!report.flush()) {
      std::cerr << "launara-setup: cannot write the report " << args.Get("--report") << "\n";
      return kSomeFailed;
    }
  }
  // A row that was not started is not "done" either, so an interruption that left cameras out
  // gives 1. If the signal came when the last ones were already in progress and they succeeded,
  // the status is still 0.
  const bool allDone =
      std::all_of(rows.begin(), rows.end(), [](const ResultRow &r) { return r.status == "done"; });
  if (g_stop)
    std::cerr << "launara-setup: interrupted; the cameras not started were left as they were\n";
  return allDone ? kDone : kSomeFailed;
}

} // namespace

int main(int argc, char **argv) {
  // Makes sure argv[1] exists before Parse reads it. Both cases print the help, but a call without
  // arguments counts as bad usage, so a script that lost its arguments does not see success.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::cout << kHelp;
    return argc < 2 ? kBadUsage : kDone;
  }
  // Taken between steps: the libraries' calls go on to their end, so no camera is left half set up.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // Without SA_RESTART a signal could make a blocking system call inside the libraries fail with
  // EINTR and break off a camera's step. With it, calls that can be restarted carry on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  // SIGTERM is handled like Ctrl+C, so a batch stopped by another process also finishes the
  // cameras in progress.
  sigaction(SIGTERM, &action, nullptr);
  // Declared outside the try block, so it outlives the catch clauses and is closed when main
  // returns, after the message has been printed.
  Session session;
  try {
    const Args args = Parse(argc, argv);
    // Comes before the commands' own checks, so "set --help" works without a MAC and without
    // loading a library.
    if (args.Has("--help")) {
      std::cout << args.command->help;
      return kDone;
    }
    const std::string name = args.command->name;
    if (name != "batch" && !args.operands.empty())
      throw UsageError{name + ": unexpected argument \"" + args.operands[0] + "\""};
    if (name == "discover")
      return Discover(session, args);
    if (name == "show")
      return Show(session, args);
    if (name == "wifi-list")
      return WifiList(session, args);
    if (name == "set")
      return Set(session, args);
    // Parse has accepted only names from kCommands, so what is left here is "batch".
    return Batch(session, args);
  } catch (const UsageError &error) {
    std::cerr << "launara-setup: " << error.message << "\n";
    return kBadUsage;
  } catch (const NotFound &error) {
    std::cerr << "launara-setup: " << error.message << "\n";
    return kNotFound;
  } catch (const std::exception &error) {
    // Takes in the errors thrown by Open and those of the standard library.
    std::cerr << "launara-setup: " << error.what() << "\n";
    return kSomeFailed;
  }
}
