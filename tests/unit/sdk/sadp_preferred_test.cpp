/*
 * Feeds sequences of discovery events from two backends into PreferredCameras and checks the
 * events it passes on after each one. Cameras with the same MAC from different backends count as
 * one, and the backend with the lower index is the one listed. Each case is a script whose later
 * steps depend on the earlier ones.
 */
#include "sdk/sadp/preferred_cameras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sdk::sadp;

constexpr std::size_t kNative = 0;
constexpr std::size_t kSecond = 1;

// Gives a MAC of 02:00:00:00:00 plus macLast. Varying the address alone yields the same camera
// with a changed description.
CameraDescription Camera(const std::string &identity, std::uint8_t macLast, std::uint32_t address = 1) {
  CameraDescription camera;
  camera.identity = identity;
  camera.mac = {0x02, 0, 0, 0, 0, macLast};
  camera.address = address;
  return camera;
}

// One event going in and the exact events coming out, in order. An empty out means that the event
// is swallowed.
struct Step {
  std::size_t backend;
  CameraDescription camera;
  DeviceEventKind kind;
  std::vector<PreferredCameras::Event> out; // what the program is handed
};

struct Case {
  // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char *name;
  std::vector<Step> steps;
};

class PreferredCamerasTest : public testing::TestWithParam<Case> {};

TEST_P(PreferredCamerasTest, ListsEachMacOnceByTheFirstBackend) {
  // One object serves all steps of a case, since it has to remember what each backend reported
  // before.
  PreferredCameras preferred;
  int index = 0;
  for (const auto &step : GetParam().steps) {
    EXPECT_EQ(preferred.Take(step.backend, step.camera, step.kind), step.out) << "step " << index;
    ++index;
  }
}

const auto kOwn = Camera("SERIAL1", 1);
const auto kOwnMoved = Camera("SERIAL1", 1, 2);
const auto kOwnTwin = Camera("SERIAL2", 1); // another serial with the same MAC: both stay listed
// Same MAC as kOwn under another identity: the second backend's view of the same camera.
const auto kOnvif = Camera("urn:uuid:1", 1);
const auto kOnvifMoved = Camera("urn:uuid:1", 1, 2);
const auto kOnvifOther = Camera("urn:uuid:2", 2);
// Camera() always sets the first MAC byte to 0x02, so the MAC has to be cleared afterwards to be
// truly empty.
const auto kNoMac = [] {
  auto camera = Camera("urn:uuid:3", 0);
  camera.mac = {};
  return camera;
}();

// In the takeover case the native camera's arrival gives two events, first kOnvif gone, then kOwn
// appeared. The later change to kOnvifMoved is hidden but remembered: when the native camera
// leaves, the second backend's entry returns with address 2, not the old 1. In the case before it,
// the hidden camera has already left, so the native one's departure gives a single event.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredCamerasTest,
    testing::Values(Case{"OneBackendPassesUnchanged",
                         {{kNative, kOwn, kDeviceAppeared, {{kOwn, kDeviceAppeared}}},
                          {kNative, kOwnTwin, kDeviceAppeared, {{kOwnTwin, kDeviceAppeared}}},
                          {kNative, kOwnMoved, kDeviceChanged, {{kOwnMoved, kDeviceChanged}}},
                          {kNative, kOwnMoved, kDeviceGone, {{kOwnMoved, kDeviceGone}}},
                          {kNative, kOwnTwin, kDeviceGone, {{kOwnTwin, kDeviceGone}}}}},
                    Case{"SecondBackendHiddenBehindTheFirst",
                         {{kNative, kOwn, kDeviceAppeared, {{kOwn, kDeviceAppeared}}},
                          {kSecond, kOnvif, kDeviceAppeared, {}},
                          {kSecond, kOnvifMoved, kDeviceChanged, {}},
                          {kSecond, kOnvifOther, kDeviceAppeared, {{kOnvifOther, kDeviceAppeared}}},
                          {kSecond, kOnvifMoved, kDeviceGone, {}},
                          {kNative, kOwn, kDeviceGone, {{kOwn, kDeviceGone}}}}},
                    Case{"FirstBackendTakesOverAndGivesBack",
                         {{kSecond, kOnvif, kDeviceAppeared, {{kOnvif, kDeviceAppeared}}},
                          {kNative, kOwn, kDeviceAppeared, {{kOnvif, kDeviceGone}, {kOwn, kDeviceAppeared}}},
                          {kSecond, kOnvifMoved, kDeviceChanged, {}},
                          {kNative, kOwn, kDeviceGone, {{kOwn, kDeviceGone}, {kOnvifMoved, kDeviceAppeared}}},
                          {kSecond, kOnvifMoved, kDeviceGone, {{kOnvifMoved, kDeviceGone}}}}},
                    Case{"WithoutMacNothingMerges",
                         {{kNative, kNoMac, kDeviceAppeared, {{kNoMac, kDeviceAppeared}}},
                          {kSecond, kNoMac, kDeviceAppeared, {{kNoMac, kDeviceAppeared}}},
                          {kSecond, kNoMac, kDeviceGone, {{kNoMac, kDeviceGone}}}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
