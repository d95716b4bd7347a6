// A network whose interface addresses a test chooses.
#pragma once

#include "platform/os/network.h"

#include <vector>

namespace platform::testing {

class FakeNetwork : public Network {
public:
  // Installs itself; the destructor restores the previous network.
  FakeNetwork();
  ~FakeNetwork() override;

  std::vector<LocalAddress> addresses;

  std::vector<LocalAddress> LocalIpv4Addresses() override { return addresses; }
};

} // namespace platform::testing
