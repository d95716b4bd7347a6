// Simulators and helpers that tests start as processes of their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts argv (looked up on PATH unless it names a path) with its standard output on /dev/null, and
// returns its process id without waiting; -1 when it could not fork. The process is killed when the thread
// that started it ends, so a test that crashes leaves none behind (one would hold the test's output open,
// and ctest would wait for it).
pid_t StartQuietly(const std::vector<std::string> &argv);

} // namespace testsupport
