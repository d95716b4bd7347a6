/*
 * Passes itself to InstallNetwork when built and null when destroyed.
 */
#include "platform/testing/fake_network.h"

namespace platform::testing {

FakeNetwork::FakeNetwork() {
  InstallNetwork(this);
}

FakeNetwork::~FakeNetwork() {
  InstallNetwork(nullptr);
}

} // namespace platform::testing
