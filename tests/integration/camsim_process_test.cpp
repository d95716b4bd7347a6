// launara-camsim as a process: its command line, and its state across a kill in the middle of writes.
#include "tests/integration/netsdk_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>

// Runs the simulator binary as a child process and judges it from outside, by its exit status, its
// output, its state file and logins through the device library. Process owns the child and its
// pipes; RunToEnd wraps it for commands that end by themselves, while StartedPort waits until a
// long-running simulator reports its port. Successive processes in a test share one state file, so
// whether the earlier one is still alive matters to what the next one does. Every test picks its
// discovery port before it spawns anything, because children inherit the environment.
extern char **environ;

namespace netsdk_test {
namespace {

using namespace std::chrono_literals;

// A child process with its standard streams on pipes.
class Process {
public:
  explicit Process(std::vector<std::string> args, const std::string &input = {}) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps all six pipe ends out of the child, except the copies that adddup2 makes
    // as 0, 1 and 2. Otherwise the child would hold the write end of its own input and never see
    // it end.
    EXPECT_EQ(::pipe2(in, O_CLOEXEC) | ::pipe2(out, O_CLOEXEC) | ::pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The program's path becomes argv[0], so callers pass only what follows it.
    args.insert(args.begin(), CAMSIM_PATH);
    std::vector<char *> argv;
    for (auto &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, CAMSIM_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // A child that refuses its arguments may be gone before its input is written.
    ::signal(SIGPIPE, SIG_IGN);
    // The input goes out in one write before any output is read, so it has to be short enough for
    // the pipe. Closing the end afterwards gives the child end of input, at once when the input is
    // empty.
    [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // A child that Wait has already reaped has pid_ -1 and gets no signal; one still running is
  // killed and reaped here, so leaving a scope ends its simulator.
  ~Process() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(out_);
    ::close(err_);
  }
  // The next line of standard output, or "" when none comes within the bound.
  std::string ReadLine(std::chrono::milliseconds bound = 10s) {
    // The bound covers the whole line: each partial read leaves less time for the next.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      // One read may bring several lines. After "a\nb\n" this call returns "a", and the next finds
      // "b" here without touching the pipe.
      if (auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return {};
      char chunk[4096];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0)
        return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Reads until the pipe's last write end is closed, normally when the child exits, so it blocks
  // while a simulator is still running.
  std::string Rest(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
      text.append(chunk, static_cast<std::size_t>(n));
    return text;
  }
  // Waits for the end; the exit status, or 128 + signal.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the child as reaped, so that the destructor does not signal a process number that may
    // belong to another process by then. Call Wait once per child.
    pid_ = -1;
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Only sends the signal; Wait must still collect the status.
  void Kill() { ::kill(pid_, SIGKILL); }
  // What ReadLine read past its last line comes first, which keeps the output in order.
  std::string Stdout() { return buffer_ + Rest(out_); }
  std::string Stderr() { return Rest(err_); }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffer_;
};

// Runs a command to its end: exit status, standard output, standard error.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};
Outcome RunToEnd(std::vector<std::string> args, const std::string &input = {}) {
  Process process(std::move(args), input);
  // Output is drained before the wait, since a child blocked on a full pipe would never exit. The
  // braces fix the order: standard output to its end, then standard error.
  Outcome outcome{0, process.Stdout(), process.Stderr()};
  outcome.status = process.Wait();
  return outcome;
}

// Keeps this process's simulators off other tests' discovery port.
void UseOwnDiscoveryPort() {
  // Static, so it is seeded once per test process. The port falls between 20000 and 59999.
  static std::mt19937 random(std::random_device{}());
  ::setenv("LAUNARA_SADP_PORT", std::to_string(20000 + random() % 40000).c_str(), 1);
}

// Starts a simulator and reads the port of camera 1 from its report.
std::uint16_t StartedPort(Process &process) {
  const std::string listening = " listening on 127.0.0.1:";
  for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine()) {
    const auto at = line.find(listening);
    if (line.rfind("camera 1: ", 0) == 0 && at != std::string::npos)
      return static_cast<std::uint16_t>(std::stoi(line.substr(at + listening.size())));
  }
  // Output ended, or no line came in time. No listener reports port 0, so tests take it as
  // failure.
  return 0;
}

std::vector<std::string> FreshRun(const std::filesystem::path &state) {
  // Port 0 lets the system choose a free port, which StartedPort then reads. The password is
  // expected on standard input, so callers must supply it as the process's input.
  return {"--state", state.string(),     "--fresh",      "--address", "127.0.0.1", "--port",
          "0",       "--password-stdin", "--fail-delay", "0"};
}

std::string Key(int n) {
  // Zero padding gives every key the same length, and the number tells which write was saved:
  // Key(7) is "crash-key-000007".
  char text[32];
  std::snprintf(text, sizeof text, "crash-key-%06d", n);
  return text;
}

TEST(CamsimProcess, KilledDuringWritesComesBackWithItsLastCompleteState) {
  UseOwnDiscoveryPort();
  TempDir dir;
  const auto state = dir.path / "state.json";
  int acked = -1;
  {
    Process camsim(FreshRun(state), kPassword + "\n");
    const auto port = StartedPort(camsim);
    ASSERT_NE(port, 0) << camsim.Stderr();
    // Written by the writer thread while this one polls it, hence atomic.
    std::atomic<int> lastAcked{-1};
    std::thread writer([&] {
      const auto handle = Login(port);
      ASSERT_GE(handle, 0) << NET_DVR_GetLastError();
      for (int i = 0; i < 100000; ++i) {
        // The kill breaks the connection, so a failed write is the normal way out; the count is
        // only an upper limit.
        if (!Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", Key(i))))
          break;
        lastAcked = i;
      }
      NET_DVR_Logout_V30(handle);
    });
    // Kill it while writes keep coming; a few dozen acknowledged first.
    for (int i = 0; i < 1000 && lastAcked < 25; ++i)
      std::this_thread::sleep_for(5ms);
    camsim.Kill();
    // After the join the counter can't move any more, so the value copied below is final.
    writer.join();
    EXPECT_EQ(camsim.Wait(), 128 + SIGKILL);
    acked = lastAcked;
  }
  // Fewer acknowledged writes would mean that the kill did not land in a steady stream of them.
  ASSERT_GE(acked, 25);

  std::string error;
  auto cameras = camsim::LoadCameras(state, error);
  ASSERT_TRUE(cameras) << error;
  const std::string key = (*cameras)[0].wifi.key;
  // The write in flight may have been saved before its answer was lost, never half of it.
  EXPECT_TRUE(key == Key(acked) || key == Key(acked + 1)) << key << " after " << acked;
  EXPECT_EQ(std::filesystem::status(state).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Restarted on the same file, the camera answers with that state and still knows its password.
  Process again({"--state", state.string(), "--fail-delay", "0"});
  const auto port = StartedPort(again);
  ASSERT_NE(port, 0) << again.Stderr();
  const auto handle = Login(port);
  EXPECT_GE(handle, 0) << NET_DVR_GetLastError();
  NET_DVR_Logout_V30(handle);
  // This second process reads the state while the restarted simulator still runs on it. A wrong
  // key exits with 1, apart from the 2 that bad input gets.
  EXPECT_EQ(RunToEnd({"check-wifi-key", "--camera", "1", "--state", state.string()}, key + "\n").out,
            "match\n");
  EXPECT_EQ(RunToEnd({"check-wifi-key", "--camera", "1", "--state", state.string()}, "other").status, 1);
}

TEST(CamsimProcess, BadInputGetsOneLineAndChangesNothing) {
  UseOwnDiscoveryPort();
  TempDir dir;
  const auto state = dir.path / "state.json";
  {
    // Creates a valid state and is killed at the end of the block. If it still ran, the cases
    // without --fresh could exit with 2 merely because the file is in use.
    Process camsim(FreshRun(state), kPassword + "\n");
    ASSERT_NE(StartedPort(camsim), 0) << camsim.Stderr();
  }
  std::ifstream in(state);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string s = state.string();
  struct Case {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"--state", s, "--bogus"}, ""},
      {{"--state", s, "--bo\x1b]0;gus\ntitle\a"}, ""}, // echoed, but never as terminal controls
      {{"--state", s, "--fresh", "--cameras", "0", "--password-stdin"}, "pw\n"},
      {{"--state", s, "--fresh", "--cameras", "2x", "--password-stdin"}, "pw\n"},
      {{"--state", s, "--fresh", "--address", "127.0.0.256", "--password-stdin"}, "pw\n"},
      {{"--state", s, "--fresh", "--wifi", "name,1,2,3", "--password-stdin"}, "pw\n"},
      {{"--state", s, "--fresh", "--password-stdin"}, ""},
      {{"--state", s, "--fresh"}, ""},
      {{"--state", s, "--fresh", "--password-stdin", "--generate-password"}, ""},
      {{"--state", s, "--fresh", "--address", "127.0.0.250", "--cameras", "10", "--password-stdin"}, "pw\n"},
      {{"--state", s, "--cameras", "2"}, ""},
      {{"--state", s, "--port"}, ""},
      {{"status", "--state", s, "--cameras", "2"}, ""},
      {{"check-wifi-key", "--state", s}, "x"},
      {{"check-wifi-key", "--state", s, "--camera", "2"}, "x"},
      {{"status", "--state", (dir.path / "missing.json").string()}, ""},
  };
  for (const auto &c : cases) {
    const auto outcome = RunToEnd(c.args, c.input);
    std::string shown;
    for (const auto &arg : c.args)
      shown += arg + " ";
    EXPECT_EQ(outcome.status, 2) << shown;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << shown << outcome.err;
    // The final newline is itself a control character, so the range stops before it. The unsigned
    // parameter keeps bytes from 0x80 up from counting as negative and so below 0x20.
    EXPECT_EQ(std::count_if(outcome.err.begin(), outcome.err.end() - 1,
                            [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
              0)
        << shown;
    // Read again after each case, so a changed byte is blamed on the arguments that caused it.
    std::ifstream after(state);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before)
        << shown;
  }
}

TEST(CamsimProcess, OneSimulatorPerStateFile) {
  UseOwnDiscoveryPort();
  TempDir dir;
  const auto state = dir.path / "state.json";
  // What a simulator killed during a save leaves behind is cleared by the next one.
  const auto stale = dir.path / ".state.json.Ab12Cd";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // simulator starts.
  std::ofstream(stale) << "half a state";
  Process first(FreshRun(state), kPassword + "\n");
  // Waiting for the report makes sure the first simulator has the state file before the second one
  // tries.
  ASSERT_NE(StartedPort(first), 0) << first.Stderr();
  EXPECT_FALSE(std::filesystem::exists(stale));
  const auto second = RunToEnd({"--state", state.string()});
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("in use by another launara-camsim"), std::string::npos) << second.err;
  // Reading the state stays possible meanwhile.
  EXPECT_EQ(RunToEnd({"status", "--state", state.string()}).status, 0);
}

TEST(CamsimProcess, StatusShowsSettingsWithoutSecrets) {
  UseOwnDiscoveryPort();
  TempDir dir;
  const auto state = dir.path / "state.json";
  std::string key = "status-secret-key";
  {
    Process camsim(FreshRun(state), kPassword + "\n");
    const auto port = StartedPort(camsim);
    ASSERT_NE(port, 0) << camsim.Stderr();
    const auto handle = Login(port);
    ASSERT_TRUE(Write(handle, records::kSetWirelessConfig, WirelessRecord("127.0.0.1", "lab", key)));
    NET_DVR_Logout_V30(handle);
  }
  const auto outcome = RunToEnd({"status", "--state", state.string()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("02-4C-51-00-00-01"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("lab, mode 0, security 4, key set"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find(key), std::string::npos);
  std::string error;
  const auto cameras = camsim::LoadCameras(state, error);
  ASSERT_TRUE(cameras);
  const auto &verifier = (*cameras)[0].accounts[0].verifier->verifier;
  // The state file keeps the verifier in hexadecimal; eight bytes of it can't appear by chance.
  std::string verifierStart;
  for (int i = 0; i < 8; ++i) {
    // Two digits and the terminating null; eight bytes make 16 digits, with 0x0a written as "0a".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", verifier[i]);
    verifierStart += digits;
  }
  EXPECT_EQ(outcome.out.find(verifierStart), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("salt"), std::string::npos);
}

TEST(CamsimProcess, GeneratedPasswordIsPrintedOnceAndWorks) {
  UseOwnDiscoveryPort();
  TempDir dir;
  Process camsim({"--state", (dir.path / "state.json").string(), "--address", "127.0.0.1", "--port", "0",
                  "--generate-password"});
  // Must be read before StartedPort, which would discard this line while looking for camera 1.
  const std::string first = camsim.ReadLine();
  const std::string prefix = "admin password of the new cameras: ";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  const std::string password = first.substr(prefix.size());
  EXPECT_GE(password.size(), 12u);
  const auto port = StartedPort(camsim);
  ASSERT_NE(port, 0);
  const auto handle = Login(port, password);
  EXPECT_GE(handle, 0) << NET_DVR_GetLastError();
  NET_DVR_Logout_V30(handle);
}

} // namespace
} // namespace netsdk_test
