// The whole wireless set-up as the page drives it, headless: the view on the real libSadp.so and
// libHCNetSDK.so, with real waits, against launara-camsim run as a process beside it. Shared by the fault
// tests and the set-up benchmark. Everything runs in the calling thread's network namespace.
#pragma once

#include "camsim/camera_state.h"
#include "sdk/protocol/srp.h"
#include "tests/support/child_process.h"
#include "tests/support/view_harness.h"

#include "config/netsdk_binding.h"
#include "discovery/sadp_binding.h"
#include "platform/os/code_page.h"
#include "sdk/include/hcnetsdk.h"
#include "sdk/include/sadp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace faultwizard {

using namespace std::chrono_literals;

inline const std::string kPassword = "initial-Pass-41";
inline const std::string kNewPassword = "Str0nger-Pass-42";
inline const std::string kOldAddress = "127.0.0.2";
inline const std::string kNewAddress = "127.0.0.3";
inline const std::string kSsid = "home";
inline const std::string kWifiKey = "wifi-key-0001";
inline constexpr std::uint16_t kLoginPort = 8000;

// True when a TCP connection to address:port is accepted within a short wait.
inline bool Listening(const std::string &address, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
  ::close(fd);
  return ok;
}

// launara-camsim with one camera at kOldAddress and its state in a folder of its own. The camera sees the
// network kSsid with WPA2; failed logins are refused at once.
class Camsim {
public:
  explicit Camsim(std::string program) : program_(std::move(program)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "launara-fault-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    std::ofstream(dir_ / "password") << kPassword << "\n";
  }
  ~Camsim() {
    Kill();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Starts the simulator (fresh cameras the first time, the saved ones after) and waits until the camera
  // listens at address; false when it does not within 10 s.
  bool Start(const std::string &address = kOldAddress) {
    std::vector<std::string> args = {program_, "run", "--state", State().string(), "--fail-delay", "0"};
    if (!std::filesystem::exists(State()))
      args.insert(args.end(),
                  {"--fresh", "--address", kOldAddress, "--password-file", (dir_ / "password").string(),
                   "--wifi", kSsid + ",0,4,6,70,54", "--wifi", "office,0,2,1,20,54"});
    pid_ = testsupport::StartQuietly(args);
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      if (Listening(address, kLoginPort))
        return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // Ends the simulator at once, as a crash or a power cut would.
  void Kill() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The camera as its state file holds it now.
  camsim::Camera Stored() const {
    std::string error;
    auto cameras = camsim::LoadCameras(State(), error);
    return cameras && !cameras->empty() ? cameras->front() : camsim::Camera{};
  }
  std::filesystem::path State() const { return dir_ / "cameras.json"; }

private:
  std::string program_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// True when account 0's stored verifier is that of password.
inline bool AdminPasswordIs(const camsim::Camera &camera, const std::string &password) {
  const auto &verifier = camera.accounts[0].verifier;
  return verifier &&
         sdk::protocol::ComputeSrpVerifier(sdk::protocol::DefaultSrpParameters(), camera.accounts[0].name,
                                           password, verifier->salt) == verifier->verifier;
}

// A page call as (name, texts...).
using Call = std::vector<std::string>;

// The view on the real libraries. Build it on the thread (and in the namespace) that drives it: the
// discovery library starts its thread from the view's constructor.
class Wizard {
public:
  Wizard() {
    BindSadp(
        {&SADP_Start_V30, &SADP_Stop, &SADP_SendInquiry, &SADP_ModifyDeviceNetParam, &SADP_GetLastError});
    BindNetSdk({&NET_DVR_Init, &NET_DVR_Cleanup, &NET_DVR_Login_V30, &NET_DVR_Logout_V30,
                &NET_DVR_GetDVRConfig, &NET_DVR_SetDVRConfig, &NET_DVR_GetLastError});
    // The search's waits are real: the cameras' answers take real time.
    harness.clock.onSleep = [](DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    platform::SetThreadCodePage(CP_UTF8);
    for (const char *name : {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo", "CB_ResultSendIPLastError",
                             "CB_ResultSendIPAddress", "CB_ResultSetAuthorInfo",
                             "CB_ResultGetWirelessInfoList", "CB_ResultAddCameraToWifi"})
      harness.Page().Define(name);
    view = &harness.BuildAndLoad();
  }
  ~Wizard() { harness.DestroyView(); }

  // Calls external method name as the page does; its page calls, and how long it took.
  std::vector<Call> Invoke(const std::string &name, const std::vector<std::string> &texts = {}) {
    std::vector<VARIANT> arguments;
    for (const auto &text : texts)
      arguments.push_back(testsupport::Text(text));
    harness.Page().ClearCalls();
    const auto start = std::chrono::steady_clock::now();
    harness.Call(name, std::move(arguments));
    lastDuration = std::chrono::steady_clock::now() - start;
    return Calls();
  }
  // The timer's tick after an address change; false when no tick was armed.
  std::optional<std::vector<Call>> Tick() {
    harness.Page().ClearCalls();
    const auto start = std::chrono::steady_clock::now();
    if (!harness.loop.FireTimer(static_cast<const CWnd *>(view), 1))
      return std::nullopt;
    lastDuration = std::chrono::steady_clock::now() - start;
    return Calls();
  }
  std::vector<Call> Calls() {
    std::vector<Call> calls;
    for (const auto &call : harness.Page().Calls()) {
      calls.push_back({call.name});
      calls.back().insert(calls.back().end(), call.texts.begin(), call.texts.end());
    }
    return calls;
  }

  // The steps as the page takes them.
  std::vector<Call> Search() { return Invoke("CB_SearchIPCam"); }
  std::vector<Call> SetAuthor(const std::string &address = kOldAddress) {
    return Invoke("CB_SetAuthorInfo", {address, "admin", kPassword, "", kNewPassword});
  }
  std::vector<Call> WirelessList(const std::string &address = kOldAddress) {
    return Invoke("CB_GetWirelessInfoList", {address});
  }
  std::vector<Call> Join() { return Invoke("CB_AddCameraToWifi", {kOldAddress, kSsid, kWifiKey}); }
  std::vector<Call> ChangeAddress(const std::string &mac) {
    return Invoke("CB_SetNetworkAddressInfo",
                  {kNewAddress, "255.0.0.0", "127.0.0.254", "127.0.0.53", "", mac, "0"});
  }

  testsupport::ViewHarness harness;
  CLaunaraView *view = nullptr;
  std::chrono::steady_clock::duration lastDuration{};
};

// The MAC text of the camera, as the search listed it (";label,address,mac").
inline std::string ListedMac(const std::vector<Call> &searchCalls) {
  for (const auto &call : searchCalls)
    if (call.size() == 3 && call[0] == "CB_ResultSearchIPCam") {
      const auto comma = call[2].rfind(',');
      return comma == std::string::npos ? std::string() : call[2].substr(comma + 1);
    }
  return {};
}

} // namespace faultwizard
