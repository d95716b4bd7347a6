// What each operation of the device service (and its minimal media service) does to a simulated camera:
// requests read through the shared message records, answers and faults written through them, changes made
// through the camera store. Who may call what is the service's to check before it gets here.
#pragma once

#include "camsim/camera_state.h"
#include "camsim/discovery_address.h"
#include "sdk/onvif/device_messages.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace camsim {

struct OperationContext {
  CameraStore &store;
  std::size_t index;
  AddressPool &pool;           // the face's own DHCP stand-in
  std::mutex &poolMutex;       // guards pool
  std::string host;            // the address part of the service addresses in answers ("192.168.1.64:8080")
  bool https = false;          // the request came over HTTPS
  std::uint32_t requester = 0; // the request's source address, 0 when unknown
  std::chrono::system_clock::time_point hostNow;
};

struct OperationAnswer {
  std::string envelope;
  bool fault = false;
  sdk::onvif::FaultCode code = sdk::onvif::FaultCode::kSender;
  // Runs once the answer has gone out: an address change takes the old address away, a reboot the service.
  std::function<void()> afterAnswer;
};

// An account's level as ONVIF names it.
sdk::onvif::UserLevel OnvifUserLevel(AccountLevel level);

// The password rules of every ONVIF camera.
const sdk::onvif::PasswordComplexity &PasswordRules();

// The camera's clock: the host's plus the camera's offset.
std::chrono::system_clock::time_point CameraClock(const Camera &camera,
                                                  std::chrono::system_clock::time_point hostNow);

// Performs operation with request (its body element). restart runs on the reboot's afterAnswer.
OperationAnswer PerformOperation(const sdk::onvif::OperationInfo &operation, const xmlNode *request,
                                 OperationContext &context, const std::function<void()> &restart);

// A fault's whole answer.
OperationAnswer FaultAnswer(sdk::onvif::FaultCode code, std::initializer_list<std::string_view> subcodes,
                            std::string reason);

} // namespace camsim
