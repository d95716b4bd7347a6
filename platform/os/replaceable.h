// The one instance of a platform interface that the program uses: the system's own, unless a test has
// installed a double in its place.
#pragma once

#include <atomic>

namespace platform {

template <class Interface> class Replaceable {
public:
  explicit constexpr Replaceable(Interface &system) : system_(system) {}
  Replaceable(const Replaceable &) = delete;
  Replaceable &operator=(const Replaceable &) = delete;

  Interface &Current() const {
    Interface *installed = installed_.load();
    return installed ? *installed : system_;
  }
  // Puts replacement in the system's place; null gives it back.
  void Install(Interface *replacement) { installed_ = replacement; }

private:
  Interface &system_;
  // Atomic: the discovery library's thread reads the clock while a test may install one.
  std::atomic<Interface *> installed_{nullptr};
};

} // namespace platform
