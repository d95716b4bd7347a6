// The simulator's command line: what to do, and with which cameras. Parsing checks everything before
// anything runs, so that bad input changes nothing.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_address.h"
#include "camsim/simulator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace camsim {

enum class Action { kRun, kStatus, kCheckWifiKey, kHelp };
enum class PasswordSource { kNone, kFile, kStdin, kGenerate };

// The --camera-address of a camera that takes its address from the DHCP pool.
constexpr std::string_view kDhcpAddress = "dhcp";

struct CommandLine {
  Action action = Action::kRun;
  std::filesystem::path statePath;
  bool fresh = false;
  // For new cameras; set is true when any of them was given.
  bool creationOptionsGiven = false;
  std::size_t cameras = 1;
  std::string firstAddress = "127.0.0.2";
  std::vector<std::string> addresses; // explicit addresses, one per camera, or kDhcpAddress
  std::string mask = "255.0.0.0";     // of the fixed addresses
  std::string gateway;
  std::uint16_t port = kDefaultLoginPort;
  PasswordSource passwordSource = PasswordSource::kNone;
  std::filesystem::path passwordFile;
  std::vector<VisibleNetwork> networks;
  std::vector<std::string> labels; // of the first new cameras, in order
  std::vector<Protocol> protocols; // of the first new cameras, in order; the last one holds for the rest
  // The ONVIF settings in force at each --protocol, without endpoint references: an ONVIF option applies
  // from the camera of the last --protocol before it on. onvif is the settings after the last option.
  std::vector<OnvifSettings> onvifAt;
  OnvifSettings onvif;
  bool onvifOptionsGiven = false;
  SimulatorOptions simulator;
  std::size_t camera = 0; // check-wifi-key: 1-based camera number
};

// Parses argv; nullopt with one line in error for bad input.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &args, std::string &error);
// "SSID,MODE,SECURITY,CHANNEL,SIGNAL,SPEED"; the name may hold commas, the five numbers may not.
std::optional<VisibleNetwork> ParseNetwork(const std::string &text);
// The default state file: $XDG_STATE_HOME/launara-camsim/cameras.json, or under ~/.local/state.
std::filesystem::path DefaultStatePath();
// The addresses of new cameras: the explicit ones, or consecutive addresses from the first.
std::optional<std::vector<std::string>> CameraAddresses(const CommandLine &line, std::string &error);
// The address settings of new cameras, one per MAC: the fixed addresses with the line's mask and gateway,
// and leases from pool for the cameras given as kDhcpAddress.
std::optional<std::vector<Ipv4Settings>> NewCameraSettings(const CommandLine &line, AddressPool &pool,
                                                           const std::vector<MacAddress> &macs,
                                                           std::string &error);
// The protocol of new camera index (0-based): its --protocol, the last one given, or native.
Protocol NewCameraProtocol(const CommandLine &line, std::size_t index);
// The ONVIF settings of new camera index (0-based), without its endpoint reference.
OnvifSettings NewCameraOnvif(const CommandLine &line, std::size_t index);
// The networks new cameras see when no --wifi is given.
std::vector<VisibleNetwork> SampleNetworks();

// The readable form of every camera, without verifiers or keys.
std::string FormatStatus(const std::vector<Camera> &cameras);

extern const char kHelpText[];

} // namespace camsim
