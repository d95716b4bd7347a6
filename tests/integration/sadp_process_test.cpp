// The simulator as a process: launara-camsim announces its cameras, answers inquiries, applies an address
// change, and says goodbye when it is told to stop.
#include "tests/integration/sadp_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>

using namespace sadp_test;
using namespace sdk::sadp;

namespace {

std::string g_camsim; // the program under test, from the command line

// launara-camsim with two fresh cameras on loopback, in a folder of its own; stopped with SIGTERM.
class CamsimProcess {
public:
  CamsimProcess() {
    directory_ = std::filesystem::temp_directory_path() / ("sadp-process-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    std::ofstream(directory_ / "password") << kPassword << "\n";
    // The library's thread runs already: the child does nothing but what is safe after a fork.
    const auto state = (directory_ / "cameras.json").string();
    const auto password = (directory_ / "password").string();
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execl(g_camsim.c_str(), g_camsim.c_str(), "run", "--state", state.c_str(), "--fresh", "--cameras", "2",
            "--address", "127.0.0.91", "--port", "0", "--password-file", password.c_str(), nullptr);
      _exit(127);
    }
  }
  ~CamsimProcess() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  // Stops it as a user would; true when it ended by itself with status 0.
  bool Stop() {
    if (pid_ <= 0)
      return false;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
};

TEST(SadpProcess, SimulatorAnnouncesAnswersMovesAndSaysGoodbye) {
  ASSERT_FALSE(g_camsim.empty()) << "usage: sadp_process_test PATH-OF-launara-camsim";
  UseOwnDiscoveryPort();
  Library library;
  CamsimProcess camsim;
  // Its start announces both cameras.
  ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, "02-4C-51-00-00-01"));
  auto second = library.Log().WaitForKind(kDeviceAppeared, "02-4C-51-00-00-02");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Address(), "127.0.0.92");
  EXPECT_NE(record_bytes::ReadU16(second->record, device_layout::kLoginPort),
            0); // the port it really listens on

  const auto record = ChangeRecord("127.0.0.95", "255.0.0.0", "");
  ASSERT_NE(SADP_ModifyDeviceNetParam("02-4C-51-00-00-02", kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
  auto moved = library.Log().WaitForKind(kDeviceChanged, "02-4C-51-00-00-02");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Address(), "127.0.0.95");

  EXPECT_TRUE(camsim.Stop());
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceGone, "02-4C-51-00-00-01"));
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceGone, "02-4C-51-00-00-02"));
}

} // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1)
    g_camsim = argv[1];
  return RUN_ALL_TESTS();
}
