// The one instance of a platform interface that the program uses: the system's own, unless a test has
// installed a double in its place.
#pragma once

#include <atomic>

namespace platform {

template <class Interface, class System> class Replaceable {
public:
  static Interface &Current() {
    Interface *installed = Installed().load();
    return installed ? *installed : SystemInstance();
  }
  // Puts replacement in the system's place; null gives it back.
  static void Install(Interface *replacement) { Installed() = replacement; }

private:
  // Made on first use, so that no order of static initialisation can find either unmade.
  static System &SystemInstance() {
    static System system;
    return system;
  }
  // Atomic: the discovery library's thread reads the clock while a test may install one.
  static std::atomic<Interface *> &Installed() {
    static std::atomic<Interface *> installed{nullptr};
    return installed;
  }
};

} // namespace platform
