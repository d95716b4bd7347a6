/*
 * Builds small networks out of Linux network namespaces by running ip(8) as a child process and
 * judging it by its exit status. A segment is a bridge in a namespace of its own, and attaching a
 * host runs a virtual cable from that bridge into the host's namespace. Code gets inside a
 * namespace either on a short-lived thread (Within) or by moving the calling thread for a scope
 * (Entered).
 */
#include "tests/support/netns/netns.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace netns {
namespace {

// Names are shared by the whole machine, so the process id separates parallel test runs and the
// counter separates namespaces within one, as in "lt4120-1-pc".
std::string UniqueName(const std::string &name) {
  static std::atomic<int> counter{0};
  return "lt" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + name;
}

void EnterNamed(const std::string &name) {
  const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  // setns moves the calling thread alone; the process's other threads stay where they were.
  if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
    if (fd >= 0)
      close(fd);
    throw std::runtime_error("cannot enter network namespace " + name);
  }
  close(fd);
}

} // namespace

bool Run(const std::vector<std::string> &argv) {
  const pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0) {
    // Only failures are worth reading in a test's output.
    if (const int null = open("/dev/null", O_WRONLY); null >= 0)
      dup2(null, STDOUT_FILENO);
    std::vector<char *> args;
    for (const auto &arg : argv)
      args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  // Retries when a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0)
    ;
  // A program that could not be executed exits with 127 and so counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Available() {
  return geteuid() == 0 && Run({"ip", "-V"});
}

Namespace::Namespace(const std::string &name) : name_(UniqueName(name)) {
  // A new namespace starts with its loopback down.
  if (!Run({"ip", "netns", "add", name_}) || !Ip({"link", "set", "lo", "up"}))
    throw std::runtime_error("cannot make network namespace " + name_);
}

Namespace::~Namespace() {
  Run({"ip", "netns", "delete", name_});
}

bool Namespace::Ip(const std::vector<std::string> &args) const {
  std::vector<std::string> argv = {"ip", "-n", name_};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv);
}

bool Namespace::Exec(const std::vector<std::string> &argv) const {
  std::vector<std::string> full = {"ip", "netns", "exec", name_};
  full.insert(full.end(), argv.begin(), argv.end());
  return Run(full);
}

void Namespace::Within(const std::function<void()> &fn) const {
  // The thread ends with its namespace, so the caller needs no way back; sockets that fn opens
  // stay in that namespace. An exception leaving the thread would terminate the process.
  std::thread thread([&] {
    EnterNamed(name_);
    fn();
  });
  thread.join();
}

Entered::Entered(const Namespace &ns) {
  // Opened before the move, as the way home. It is the thread's own entry, since threads can
  // differ, and the destructor must run on this same thread.
  home_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  EnterNamed(ns.Name());
}

Entered::~Entered() {
  if (home_ >= 0) {
    setns(home_, CLONE_NEWNET);
    close(home_);
  }
}

Segment::Segment(const std::string &name) : switch_(name) {
  if (!switch_.Ip({"link", "add", "br0", "type", "bridge"}) || !switch_.Ip({"link", "set", "br0", "up"}))
    throw std::runtime_error("cannot make the bridge of " + name);
}

bool Segment::Attach(const Namespace &host, const std::string &interfaceName, const std::string &address) {
  const auto port = "p" + std::to_string(++ports_);
  // The far end is created straight inside the host, so several hosts can each have an "eth0"
  // without a clash in the bridge's namespace.
  bool ok = switch_.Ip(
                {"link", "add", port, "type", "veth", "peer", "name", interfaceName, "netns", host.Name()}) &&
            switch_.Ip({"link", "set", port, "master", "br0", "up"}) &&
            host.Ip({"link", "set", interfaceName, "up"});
  // With an empty address the interface is up but gets no address here.
  if (ok && !address.empty())
    ok = host.Ip({"addr", "add", address, "dev", interfaceName});
  return ok;
}

} // namespace netns
