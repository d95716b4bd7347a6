// ONVIF cameras inside libHCNetSDK.so: a login claimed by a directed WS-Discovery Probe, made over the
// camera's device service (HTTPS with the pinned certificate whenever the camera offers it), and the
// numbered records mapped onto the device service's operations. Every change is read back before it is
// reported as made; a secret goes over plain HTTP only with the login's consent.
#pragma once

#include "sdk/netsdk/device_backend.h"

#include <chrono>
#include <memory>
#include <string>

namespace sdk::netsdk::onvif {

// How long a claim waits for a Probe's answer at most: a camera answers a Probe sent to its own address at
// once, and a native login pays this only where something on the discovery port keeps quiet.
inline constexpr std::chrono::milliseconds kClaimBound{300};

class OnvifBackend final : public DeviceBackend {
public:
  bool Claims(const LoginTarget &target, const ClientOptions &options) override;
  std::uint32_t Login(const LoginTarget &target, const std::string &user, const std::string &password,
                      const ClientOptions &options, std::unique_ptr<DeviceSession> &session) override;
  // Each exchange of a login is bounded by the options; nothing longer waits to be ended.
  void EndLogins() override {}
};

} // namespace sdk::netsdk::onvif
