// launara-camsim: simulated cameras for the setup wizard. See --help.
#include "camsim/camera_state.h"
#include "camsim/command_line.h"
#include "camsim/discovery_address.h"
#include "camsim/discovery_responder.h"
#include "camsim/onvif/certificate.h"
#include "camsim/onvif/device_service.h"
#include "camsim/onvif/onvif_face.h"
#include "camsim/simulator.h"
#include "sdk/sadp/discovery_net.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

using namespace camsim;

// Exit codes besides 0 for success: 1 is CheckWifiKey's "no match", 2 a bad option, password or
// state file, 3 a failure while making, saving or running the cameras. A script can so tell a
// wrong key from a state that could not be read.
constexpr int kExitNoMatch = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitFailure = 3;

// Prints the message and hands code back, so that a caller can fail in one return statement. The
// message comes by value because it is edited in place. Bytes from 0x80 up stay, so UTF-8 text
// survives; without the cast they would be negative where char is signed and turn into question
// marks.
int Fail(int code, std::string message) {
  // Messages may echo what was typed: control characters must not reach the terminal.
  for (char &c : message)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '?';
  std::fprintf(stderr, "launara-camsim: %s\n", message.c_str());
  return code;
}

// The first line of a stream, without its line end.
std::string FirstLine(std::istream &in) {
  // A stream with nothing to read gives an empty string, which NewCameras refuses as an empty
  // password.
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

// Twelve random bytes each pick one character from an alphabet without look-alikes such as 0 and O
// or 1 and l; the -1 leaves out the array's closing zero byte. When RAND_bytes fails the result is
// empty, and the empty-password check in NewCameras stops there.
std::string GeneratePassword() {
  static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRTUVWXYZ234679";
  unsigned char random[12];
  if (RAND_bytes(random, sizeof random) != 1)
    return {};
  std::string password;
  for (unsigned char r : random)
    password += alphabet[r % (sizeof alphabet - 1)];
  return password;
}

// Makes the cameras of a new state, or nullopt after printing why not.
std::optional<std::vector<Camera>> NewCameras(const CommandLine &line, int &exitCode) {
  // The steps run in the order password, address pool, cameras, addresses. Nothing is saved here,
  // and each nullopt return sets exitCode first, since Run ends with that value.
  std::string password;
  switch (line.passwordSource) {
  case PasswordSource::kNone:
    exitCode = Fail(kExitBadInput, "new cameras need an admin password: --password-file, --password-stdin or "
                                   "--generate-password");
    return std::nullopt;
  case PasswordSource::kFile: {
    std::ifstream in(line.passwordFile);
    if (!in) {
      exitCode = Fail(kExitBadInput, "cannot read the password file " + line.passwordFile.string());
      return std::nullopt;
    }
    password = FirstLine(in);
    break;
  }
  case PasswordSource::kStdin:
    password = FirstLine(std::cin);
    break;
  case PasswordSource::kGenerate:
    password = GeneratePassword();
    break;
  }
  if (password.empty()) {
    exitCode = Fail(kExitBadInput, "the admin password is empty");
    return std::nullopt;
  }
  std::string error;
  auto pool = AddressPool::Parse(AddressPool::Configured());
  if (!pool) {
    exitCode = Fail(kExitBadInput,
                    "the DHCP pool \"" + AddressPool::Configured() + "\" is not FIRST-LAST/PREFIX[,GATEWAY]");
    return std::nullopt;
  }
  std::vector<Camera> cameras;
  std::vector<MacAddress> macs;
  for (std::size_t i = 0; i < line.cameras; ++i) {
    cameras.push_back(MakeCamera(i, "", line.port, password, line.networks));
    // With three cameras and two labels, the third camera keeps the empty label it was made with.
    if (i < line.labels.size())
      cameras.back().label = line.labels[i];
    if (NewCameraProtocol(line, i) == Protocol::kOnvif) {
      cameras.back().protocol = Protocol::kOnvif;
      cameras.back().onvif = NewCameraOnvif(line, i);
      cameras.back().onvif.endpointReference = NewEndpointReference();
      // Digest logins need the password itself: an ONVIF camera keeps it, in the owner-only state file.
      cameras.back().accounts[0].password = password;
      cameras.back().accounts[0].level = AccountLevel::kAdministrator;
      auto certificate = MakeSelfSignedCertificate(cameras.back().serial);
      if (cameras.back().onvif.endpointReference.empty() || !certificate) {
        exitCode = Fail(kExitFailure, "the random generator failed");
        return std::nullopt;
      }
      cameras.back().onvif.certificatePem = std::move(certificate->certificatePem);
      cameras.back().onvif.privateKeyPem = std::move(certificate->privateKeyPem);
    }
    macs.push_back(cameras.back().mac);
  }
  // Addresses come after the loop because NewCameraSettings takes the MAC addresses of the whole
  // set. The result is matched back by index, so macs and cameras must stay in the same order.
  auto settings = NewCameraSettings(line, *pool, macs, error);
  if (!settings) {
    exitCode = Fail(kExitBadInput, error);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < cameras.size(); ++i)
    cameras[i].ipv4 = (*settings)[i];
  // A generated password is printed only once every step above has succeeded, and before the wipe
  // below, which overwrites the text.
  if (line.passwordSource == PasswordSource::kGenerate)
    std::printf("admin password of the new cameras: %s\n", password.c_str());
  OPENSSL_cleanse(password.data(), password.size());
  return cameras;
}

int Run(const CommandLine &line) {
  std::error_code exists;
  std::string error;
  // A bare file name has an empty parent path, hence the "."; the error-code form keeps a failure
  // from throwing.
  std::filesystem::create_directories(
      line.statePath.parent_path().empty() ? "." : line.statePath.parent_path(), exists);
  // Taken before the state file is looked at, so that the check, the load and the save all happen
  // under the lock. Being declared before the store and the simulator, it is destroyed after them.
  StateLock lock;
  if (!lock.Acquire(line.statePath, error))
    return Fail(kExitBadInput, error);
  const bool haveState = std::filesystem::exists(line.statePath, exists);
  std::vector<Camera> cameras;
  // Options for new cameras would have no effect on loaded ones, so they are refused instead of
  // ignored. New cameras are saved before anything starts, so a failed save ends the run while no
  // camera answers yet.
  if (haveState && !line.fresh) {
    if (line.creationOptionsGiven)
      return Fail(kExitBadInput, line.statePath.string() +
                                     " already holds cameras: leave out the options for new cameras, or add "
                                     "--fresh to replace them");
    auto loaded = LoadCameras(line.statePath, error);
    if (!loaded)
      return Fail(kExitBadInput, error);
    cameras = std::move(*loaded);
  } else {
    int code = 0;
    auto made = NewCameras(line, code);
    if (!made)
      return code;
    cameras = std::move(*made);
    if (!SaveCameras(line.statePath, cameras, error))
      return Fail(kExitFailure, error);
  }

  // Signals are taken by sigwait below, never by a handler in another thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // Must come before simulator.Start and StartDiscovery: a thread inherits the signal mask of the
  // thread that creates it, and one without this mask could take the signal and end the process.
  // Ignoring SIGPIPE makes a write to a closed connection return an error instead.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // In a network namespace of its own, a camera's address is put on an interface of its subnet, as the
  // camera's own interface would carry it; loopback addresses are local already.
  if (InOwnNetworkNamespace())
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      const auto address = sdk::sadp::ParseAddress(cameras[i].ipv4.address).value_or(0);
      const auto mask = sdk::sadp::ParseAddress(cameras[i].ipv4.mask).value_or(0);
      if (address >> 24 != 127 && !AddInterfaceAddress(address, mask, address, error))
        return Fail(kExitFailure, "camera " + std::to_string(i + 1) + ": " + error);
    }

  CameraStore store(line.statePath, std::move(cameras));
  Simulator simulator(store, line.simulator);
  if (!simulator.Start(error))
    return Fail(kExitFailure, error);
  auto discovery = StartDiscovery(simulator, error);
  if (!discovery)
    return Fail(kExitFailure, error);

  for (std::size_t i = 0; i < store.Count(); ++i) {
    const Camera camera = store.Get(i);
    if (camera.protocol == Protocol::kOnvif) {
      const DeviceService &device = simulator.Onvif(i)->Device();
      const auto port = [](std::uint16_t p) { return p ? std::to_string(p) : std::string("off"); };
      std::printf("camera %zu: %s %s %s ONVIF on %s, %s, HTTP %s, HTTPS %s\n", i + 1, camera.serial.c_str(),
                  FormatMac(camera.mac).c_str(), camera.label.c_str(), camera.ipv4.address.c_str(),
                  camera.onvif.endpointReference.c_str(), port(device.HttpPort()).c_str(),
                  port(device.HttpsPort()).c_str());
    } else {
      std::printf("camera %zu: %s %s %s listening on %s:%u\n", i + 1, camera.serial.c_str(),
                  FormatMac(camera.mac).c_str(), camera.label.c_str(), camera.ipv4.address.c_str(),
                  simulator.ListeningPort(i));
    }
  }
  std::printf("ready; state in %s\n", line.statePath.c_str());
  // Standard output to a pipe is buffered in blocks, so without the flush a reader would not see
  // the ready line while the process waits in sigwait.
  std::fflush(stdout);

  int signal = 0;
  sigwait(&signals, &signal);
  discovery.reset(); // goodbyes while the cameras still stand
  simulator.Stop();
  return 0;
}

int Status(const CommandLine &line) {
  std::string error;
  auto cameras = LoadCameras(line.statePath, error);
  if (!cameras)
    return Fail(kExitBadInput, error);
  std::fputs(FormatStatus(*cameras).c_str(), stdout);
  return 0;
}

int CheckWifiKey(const CommandLine &line) {
  std::string error;
  auto cameras = LoadCameras(line.statePath, error);
  if (!cameras)
    return Fail(kExitBadInput, error);
  if (line.camera > cameras->size())
    return Fail(kExitBadInput,
                "there is no camera " + std::to_string(line.camera) + " in " + line.statePath.string());
  // Reads to the end of the input, not just one line, so a line break inside the key counts:
  // "abc\r\n" becomes "abc", but "abc\n\n" becomes "abc\n".
  std::string key((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  // One line end closes the key, as a shell's here-string or echo adds it.
  if (!key.empty() && key.back() == '\n')
    key.pop_back();
  if (!key.empty() && key.back() == '\r')
    key.pop_back();
  // line.camera counts from 1, so camera 1 is index 0.
  const auto &wifi = (*cameras)[line.camera - 1].wifi;
  // The sizes are compared first because CRYPTO_memcmp reads key.size() bytes from both sides; its
  // running time does not depend on where they differ.
  const bool match = wifi.configured && key.size() == wifi.key.size() &&
                     CRYPTO_memcmp(key.data(), wifi.key.data(), key.size()) == 0;
  OPENSSL_cleanse(key.data(), key.size());
  std::puts(match ? "match" : "no match");
  return match ? 0 : kExitNoMatch;
}

} // namespace

int main(int argc, char **argv) {
  std::string error;
  auto line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line)
    return Fail(kExitBadInput, error);
  // An exception thrown by an action, such as a failed allocation, ends as a message and exit code
  // 3.
  try {
    switch (line->action) {
    case Action::kHelp:
      std::fputs(kHelpText, stdout);
      return 0;
    case Action::kStatus:
      return Status(*line);
    case Action::kCheckWifiKey:
      return CheckWifiKey(*line);
    case Action::kRun:
      return Run(*line);
    }
  } catch (const std::exception &e) {
    return Fail(kExitFailure, e.what());
  }
  return 0;
}
