// Tries one login with the device network library of a build tree, as the program would, so that the
// wizard walk can tell which password a camera now takes. The password comes on standard input, never on
// the command line. Usage: wizard-login-check LIBRARY ADDRESS PORT USER < password
// Prints "ok" (exit 0), "refused CODE" (exit 1), or a usage error (exit 2).
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using InitFn = int (*)();
using LoginFn = std::int32_t (*)(const char *, std::uint16_t, const char *, const char *, void *);
using LogoutFn = int (*)(std::int32_t);
using LastErrorFn = std::uint32_t (*)();

template <typename Fn> Fn Symbol(void *library, const char *name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::cerr << "usage: wizard-login-check LIBRARY ADDRESS PORT USER < password\n";
    return 2;
  }
  char *end = nullptr;
  const long port = std::strtol(argv[3], &end, 10);
  if (*end != '\0' || port <= 0 || port > 65535) {
    std::cerr << "wizard-login-check: bad port " << argv[3] << "\n";
    return 2;
  }
  std::string password;
  std::getline(std::cin, password);

  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::cerr << "wizard-login-check: " << dlerror() << "\n";
    return 2;
  }
  auto init = Symbol<InitFn>(library, "NET_DVR_Init");
  auto login = Symbol<LoginFn>(library, "NET_DVR_Login_V30");
  auto logout = Symbol<LogoutFn>(library, "NET_DVR_Logout_V30");
  auto lastError = Symbol<LastErrorFn>(library, "NET_DVR_GetLastError");
  if (!init || !login || !logout || !lastError) {
    std::cerr << "wizard-login-check: the library lacks a login function\n";
    return 2;
  }
  init();
  std::array<std::uint8_t, 80> info{};
  const std::int32_t handle =
      login(argv[2], static_cast<std::uint16_t>(port), argv[4], password.c_str(), info.data());
  const std::uint32_t code = handle < 0 ? lastError() : 0;
  if (handle >= 0)
    logout(handle);
  if (auto cleanup = Symbol<InitFn>(library, "NET_DVR_Cleanup"))
    cleanup();
  if (handle < 0) {
    std::cout << "refused " << code << "\n";
    return 1;
  }
  std::cout << "ok\n";
  return 0;
}
