// The library's pieces without sockets: the table of known cameras, the DeviceRecord it hands over, and the
// decoding of what arrives from the network.
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/discovery_wire.h"
#include "sdk/sadp/known_cameras.h"

#include "sdk/layout/record_bytes.h"

#include <gtest/gtest.h>

using namespace sdk::sadp;

namespace {

// Two calls with the same arguments give equal descriptions, so the table sees a plain repeat.
// Boot, revision, model and firmware keep their defaults, and a test sets them where they matter.
CameraDescription Camera(const std::string &identity, std::uint8_t macTail) {
  CameraDescription camera;
  camera.identity = identity;
  camera.mac = {0x02, 0, 0, 0, 0, macTail};
  camera.address = *ParseAddress("192.168.1.64");
  camera.mask = *ParseAddress("255.255.255.0");
  camera.gateway = *ParseAddress("192.168.1.1");
  camera.loginPort = 8000;
  camera.label = "Hall";
  camera.deviceType = "LQ-5810A";
  return camera;
}

TEST(KnownCameras, OneEntryPerIdentityAndMac) {
  KnownCameras table;
  EXPECT_EQ(table.Observe(Camera("A", 1)), kDeviceAppeared);
  EXPECT_EQ(table.Observe(Camera("A", 1)), std::nullopt);
  EXPECT_EQ(table.Observe(Camera("A", 2)), kDeviceAppeared); // same identity, other MAC
  EXPECT_EQ(table.Observe(Camera("a", 1)), kDeviceAppeared); // letter case counts
  auto moved = Camera("A", 1);
  moved.address = *ParseAddress("192.168.1.50");
  EXPECT_EQ(table.Observe(moved), kDeviceChanged);
  EXPECT_EQ(table.Observe(moved), std::nullopt);
  // Forget hands back the entry it removes. Its address is the moved one, which shows that the
  // change replaced the stored description and was not only reported.
  EXPECT_EQ(table.Forget("A", {0x02, 0, 0, 0, 0, 1})->address, moved.address);
  EXPECT_EQ(table.Forget("A", {0x02, 0, 0, 0, 0, 1}), std::nullopt);
  EXPECT_EQ(table.Observe(Camera("A", 1)), kDeviceAppeared); // back after its goodbye
}

TEST(KnownCameras, ALateCopyOfAnOlderDescriptionTakesNothingBack) {
  KnownCameras table;
  auto before = Camera("A", 1);
  before.boot = 7;
  before.revision = 3;
  auto after = before;
  after.address = *ParseAddress("192.168.1.50");
  after.revision = 4;
  table.Observe(before);
  EXPECT_EQ(table.Observe(after), kDeviceChanged);
  // Same boot 7, but revision 3 is below the stored 4, so the differing address is ignored.
  // Without that order, a delayed datagram would move the camera back to 192.168.1.64.
  EXPECT_EQ(table.Observe(before), std::nullopt);
  auto rebooted = before; // a simulator that started again counts anew
  rebooted.boot = 8;
  rebooted.revision = 0;
  // Revision 0 is lower than the stored 4, yet it counts because the boot differs. The address
  // goes from .50 back to .64, hence a change.
  EXPECT_EQ(table.Observe(rebooted), kDeviceChanged);
  auto onlyNewer = rebooted; // a newer revision with the same data is no change
  onlyNewer.revision = 1;
  EXPECT_EQ(table.Observe(onlyNewer), std::nullopt);
}

TEST(KnownCameras, AFloodOfForgedAnswersStopsAtTheCap) {
  KnownCameras table(100);
  // In the first round n = 0 to 99 fill the table and the other 900 are turned away. Later rounds
  // stay silent for both groups: the first hundred are unchanged repeats, and the rest still find
  // no room, as nothing is evicted for them.
  for (int round = 0; round < 3; ++round)
    for (int n = 0; n < 1000; ++n) {
      // The cast wraps at 256, so n = 0 and n = 256 share a MAC; the identity keeps them apart.
      const auto kind = table.Observe(Camera("FORGED-" + std::to_string(n), static_cast<std::uint8_t>(n)));
      EXPECT_EQ(kind.has_value(), round == 0 && n < 100);
    }
  EXPECT_EQ(table.Size(), 100u);
}

TEST(KnownCameras, GoneAfterMissingSeveralInquiriesInARow) {
  KnownCameras table;
  table.Observe(Camera("QUIET", 1));
  table.Observe(Camera("BUSY", 2));
  // QUIET is seen only before the first inquiry, while BUSY is observed after each one. The loop
  // uses up the permitted misses with nothing reported; the next StartInquiry returns QUIET and
  // also drops it from the table.
  for (unsigned inquiry = 0; inquiry < kMissedInquiriesUntilGone; ++inquiry) {
    EXPECT_TRUE(table.StartInquiry().empty());
    table.Observe(Camera("BUSY", 2));
  }
  const auto gone = table.StartInquiry();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].identity, "QUIET");
  EXPECT_TRUE(table.KnowsMac({0x02, 0, 0, 0, 0, 2}));
  EXPECT_FALSE(table.KnowsMac({0x02, 0, 0, 0, 0, 1}));
}

TEST(DeviceRecord, CarriesEveryFieldTheProgramReads) {
  auto camera = Camera(std::string(60, 'S'), 0xab); // longer than its field: cut, still terminated
  camera.model = "Kestrova LQ-5810A";
  camera.firmware = "V1.0.0";
  const auto record = MakeDeviceRecord(camera, kDeviceChanged);

  // Starts zeroed, so the gaps between fields, such as bytes 112 to 115, must be zero in the
  // record too. Offsets are plain numbers here, so a shifted layout constant fails the test.
  DeviceRecordBytes expected{};
  record_bytes::WriteText(expected, 0, 12, "LQ-5810A");
  // The field is 48 bytes wide: 47 characters of the 60 fit, plus the terminator.
  record_bytes::WriteText(expected, 12, 48, std::string(47, 'S'));
  record_bytes::WriteText(expected, 60, 20, "02-00-00-00-00-AB");
  record_bytes::WriteText(expected, 80, 16, "192.168.1.64");
  record_bytes::WriteText(expected, 96, 16, "255.255.255.0");
  record_bytes::WriteU16(expected, 116, 8000);
  record_bytes::WriteText(expected, 128, 48, "Kestrova LQ-5810A");
  record_bytes::WriteText(expected, 176, 48, "V1.0.0");
  record_bytes::WriteText(expected, 224, 48, "static");
  record_bytes::WriteU32(expected, 272, 2);
  record_bytes::WriteText(expected, 276, 48, "Hall");
  record_bytes::WriteText(expected, 324, 176, "192.168.1.1");
  for (std::size_t offset = 0; offset < expected.size(); ++offset)
    EXPECT_EQ(record[offset], expected[offset]) << "offset " << offset;
}

TEST(DiscoveryWire, AnswerRoundTripsAndDamageIsRefused) {
  Answer answer{MessageType::kAnswer, 7, Camera("LQ-1", 1)};
  const auto bytes = Encode(answer);
  auto decoded = DecodeAnswer(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->camera, answer.camera);
  EXPECT_EQ(decoded->inquiryId, 7u);

  // Tries each shorter length, from the empty datagram to one byte missing.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeAnswer(ByteView(bytes).first(size))) << "cut at " << size;
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeAnswer(longer));
  auto badVersion = bytes;
  // Only this byte differs from the datagram accepted above, so the refusal can have no other
  // cause.
  badVersion[4] = 2;
  EXPECT_FALSE(DecodeAnswer(badVersion));
  auto control = Camera("LQ\n1", 1); // a control character in a text
  EXPECT_FALSE(DecodeAnswer(Encode(Answer{MessageType::kAnswer, 7, control})));
  auto noIdentity = Camera("", 1);
  EXPECT_FALSE(DecodeAnswer(Encode(Answer{MessageType::kAnswer, 7, noIdentity})));
}

} // namespace
