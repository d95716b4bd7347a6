#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

pid_t StartQuietly(const std::vector<std::string> &argv) {
  // Everything the child needs is made before the fork: other threads may hold the allocator's lock.
  std::vector<std::string> args = argv;
  std::vector<char *> pointers;
  for (auto &arg : args)
    pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) // the test ended before the line above
      ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execvp(pointers[0], pointers.data());
    ::_exit(127);
  }
  return pid;
}

} // namespace testsupport
