// Network namespaces for tests: made with ip(8), wired to bridges with veth pairs, entered by one thread at
// a time, and removed again at the end. Every test that uses them runs as root.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace netns {

// Runs a program with its arguments (no shell); true when it exits with status 0.
bool Run(const std::vector<std::string> &argv);
// True when this process may make namespaces, and ip(8) is there to do it.
bool Available();

class Namespace {
public:
  // A new namespace with its loopback up; the name is made unique to this process.
  explicit Namespace(const std::string &name);
  ~Namespace();
  Namespace(const Namespace &) = delete;
  Namespace &operator=(const Namespace &) = delete;

  const std::string &Name() const { return name_; }
  // Runs "ip -n NAME args..."; true on success.
  bool Ip(const std::vector<std::string> &args) const;
  // Runs "ip netns exec NAME argv..."; true on success.
  bool Exec(const std::vector<std::string> &argv) const;
  // Runs fn on a thread of its own inside the namespace, and waits for it. Threads that fn starts stay in
  // the namespace.
  void Within(const std::function<void()> &fn) const;

private:
  std::string name_;
};

// Moves the calling thread into a namespace for the guard's lifetime.
class Entered {
public:
  explicit Entered(const Namespace &ns);
  ~Entered();
  Entered(const Entered &) = delete;
  Entered &operator=(const Entered &) = delete;

private:
  int home_ = -1;
};

// One Ethernet segment: a bridge in a namespace of its own, to which hosts are attached.
class Segment {
public:
  explicit Segment(const std::string &name);
  // Gives host an interface named interfaceName on this segment, with address (CIDR form, may be empty).
  bool Attach(const Namespace &host, const std::string &interfaceName, const std::string &address);

private:
  Namespace switch_;
  int ports_ = 0;
};

} // namespace netns
