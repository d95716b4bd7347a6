// The codes of SADP_GetLastError. A camera answers a refused address change with one of these, so the
// library passes it on unchanged. docs/protocol.md lists what each one means.
#pragma once

#include <cstdint>

namespace sdk::sadp {

enum SadpError : std::int32_t {
  kSadpNoError = 0,
  // The call itself: nothing was sent.
  kSadpNotStarted = 1,       // SADP_Start_V30 has not run, or SADP_Stop has
  kSadpInvalidParameter = 2, // a null pointer, or a MAC text that is not "02-00-00-00-00-01" form
  kSadpNetworkFailure = 3,   // no socket, or nothing could be sent on any interface
  // No camera took part.
  kSadpNoSuchCamera = 4, // no camera with that MAC answered, and none has been seen
  kSadpNoAnswer = 5,     // a camera with that MAC was seen, but did not answer in time
  // The camera refused; it changed nothing.
  kSadpWrongPassword = 6,   // the proof of the admin password failed
  kSadpInvalidSettings = 7, // an address, mask or gateway that is not usable, or an exhausted address pool
  kSadpStorageFailed = 8,   // the camera could not save the change
  kSadpProtocolError = 9,   // a malformed or unexpected message within a proven exchange
  // The answer could not be trusted.
  kSadpCameraNotAuthentic = 10, // the camera could not prove that it holds the admin verifier, or its
                                // certificate is not the one pinned for it
  // ONVIF only.
  kSadpOnvifUnreachable = 11, // the camera, or its new address, lies in no subnet of this computer's
  kSadpNotApplied = 12,       // the camera acknowledged the change but did not answer at its new address
  kSadpAddressShared = 13,    // another camera has the same address, and ONVIF reaches cameras by address
};

} // namespace sdk::sadp
