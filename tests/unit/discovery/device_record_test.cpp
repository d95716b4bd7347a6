/*
 * Checks the 500-byte device record: reading its texts and numbers at fixed offsets, comparing two
 * records by key and writing texts into fields. A text ends at its first zero or at the record's
 * end, not at the width of its field, so a full field reads on into the next. The key is identity
 * and MAC address together, compared only up to their zeros.
 */
#include "discovery/device_record.h"

#include "tests/support/device_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using discoverytest::DeviceFields;
using discoverytest::MakeDevice;

const DeviceFields kHall{"DS-1", "02-00-00-00-00-01", "Hall", "192.168.1.64", "A1", "B1"};

// Overwrites the bytes from "from" up to but not including "to" in an otherwise valid record, so
// what lies outside keeps its value.
DeviceRecord Filled(std::size_t from, std::size_t to, std::uint8_t value = 'x') {
  DeviceRecord record = MakeDevice(kHall, kDeviceAppeared);
  std::fill(record.bytes.begin() + from, record.bytes.begin() + to, value);
  return record;
}

TEST(DeviceRecord, FieldsReadAtTheirOffsets) {
  // A new record is all zeros, so a single letter at an offset reads back as a text of one letter.
  DeviceRecord record;
  record.bytes[12] = 'i';
  record.bytes[60] = 'm';
  record.bytes[80] = 'a';
  record.bytes[96] = 'd';
  // 0x1F40 is 31 * 256 + 64 = 8000, with the low byte first.
  record.bytes[116] = 0x40; // 8000, little-endian
  record.bytes[117] = 0x1F;
  // The four bytes make 0xFFFFFFFB, which is -5 as a signed 32-bit number.
  record.bytes[272] = 0xFB; // -5
  record.bytes[273] = record.bytes[274] = record.bytes[275] = 0xFF;
  record.bytes[276] = 'c';
  record.bytes[324] = 'n';
  EXPECT_EQ(record.identity(), "i");
  EXPECT_EQ(record.macAddress(), "m");
  EXPECT_EQ(record.ipAddress(), "a");
  EXPECT_EQ(record.networkDetail1(), "d");
  EXPECT_EQ(record.loginPort(), 8000);
  EXPECT_EQ(record.resultKind(), -5);
  EXPECT_EQ(record.cameraLabel(), "c");
  EXPECT_EQ(record.networkDetail2(), "n");
}

struct TextCase {
  const char *name;
  DeviceRecord record;
  // Holds either a pointer to one of the record's own readers or a lambda that calls Text with an
  // offset of its choice.
  std::function<std::string(const DeviceRecord &)> read;
  std::string expected;
};

class BoundedText : public testing::TestWithParam<TextCase> {};

TEST_P(BoundedText, StopsAtTheZeroOrTheRecordsEnd) {
  EXPECT_EQ(GetParam().read(GetParam().record), GetParam().expected);
}

// The expected lengths follow from the offsets: 500 - 80 = 420 and 500 - 324 = 176. The label's
// field is 324 - 276 = 48 bytes, after which "B1" is read from the next one. Offset 500 is already
// outside and gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    DeviceRecord, BoundedText,
    testing::Values(
        TextCase{"TerminatedInItsField", MakeDevice(kHall, kDeviceAppeared), &DeviceRecord::ipAddress,
                 "192.168.1.64"},
        // The validity test lets this through: the address runs on to the record's end and no further.
        TextCase{"AddressWithoutZeroReadsTheRest", Filled(80, 500), &DeviceRecord::ipAddress,
                 std::string(420, 'x')},
        TextCase{"LastFieldWithoutZero", Filled(324, 500), &DeviceRecord::networkDetail2,
                 std::string(176, 'x')},
        // A label that fills its field runs on into the next text, up to that one's zero.
        TextCase{"FullFieldRunsOn", Filled(276, 324), &DeviceRecord::cameraLabel,
                 std::string(48, 'x') + "B1"},
        TextCase{"LastByte", Filled(499, 500), [](const DeviceRecord &r) { return r.Text(499); }, "x"},
        TextCase{"OffsetPastTheEnd", Filled(0, 500),
                 [](const DeviceRecord &r) { return r.Text(DeviceRecord::kSize); }, ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct KeyCase {
  const char *name;
  DeviceFields other;
  bool same;
};

class DeviceKey : public testing::TestWithParam<KeyCase> {};

TEST_P(DeviceKey, IsIdentityAndMacByteForByte) {
  const DeviceRecord hall = MakeDevice(kHall, kDeviceAppeared);
  // Made with another kind than the first record, so the kind is shown to play no part in the key.
  const DeviceRecord other = MakeDevice(GetParam().other, kDeviceChanged);
  EXPECT_EQ(hall.HasSameKey(other), GetParam().same);
  // Asked both ways, since the answer must not depend on which record is asked.
  EXPECT_EQ(other.HasSameKey(hall), GetParam().same);
}

// The prefix row guards against a comparison that stops at the shorter text: "DS-" must not match
// "DS-1".
INSTANTIATE_TEST_SUITE_P(DeviceRecord, DeviceKey,
                         testing::Values(KeyCase{"OtherFieldsDiffer",
                                                 {"DS-1", "02-00-00-00-00-01", "Yard", "10.0.0.9", "x", "y"},
                                                 true},
                                         KeyCase{"IdentityCase", {"ds-1", "02-00-00-00-00-01"}, false},
                                         KeyCase{"MacCase", {"DS-1", "02-00-00-00-00-0A"}, false},
                                         KeyCase{"OtherMac", {"DS-1", "02-00-00-00-00-02"}, false},
                                         KeyCase{"OtherIdentity", {"DS-2", "02-00-00-00-00-01"}, false},
                                         KeyCase{"IdentityPrefix", {"DS-", "02-00-00-00-00-01"}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DeviceRecord, KeyIgnoresBytesAfterTheZero) {
  DeviceRecord a = MakeDevice(kHall, kDeviceAppeared);
  DeviceRecord b = a;
  // "DS-1" ends with its zero at byte 4 and the MAC address at byte 17, so bytes 10 and 19 lie
  // behind the zeros but still inside their fields.
  a.bytes[DeviceRecord::kIdentityOffset + 10] = 'a';
  b.bytes[DeviceRecord::kMacAddressOffset + 19] = 'b';
  EXPECT_TRUE(a.HasSameKey(b));
}

TEST(DeviceRecord, WritersMakeTheFixedFieldCopy) {
  DeviceRecord record;
  // A filler other than zero shows which bytes the writers touch, zeros included.
  record.bytes.fill(0xEE);
  record.SetText(DeviceRecord::kIpAddressOffset, DeviceRecord::kIpAddressWidth, "10.0.0.1");
  // 25 characters for a field of 20: the text is cut and gets no zero. Written after the address
  // that follows it in the record, so 5 characters too many would spoil that address and show up
  // below.
  record.SetText(DeviceRecord::kMacAddressOffset, DeviceRecord::kMacAddressWidth, std::string(25, 'm'));
  DeviceRecord expected;
  expected.bytes.fill(0xEE);
  std::fill_n(expected.bytes.begin() + 60, 20, 'm');
  const std::string address = "10.0.0.1";
  // A shorter text is padded with zeros to the full width: 8 characters and 8 zeros fill the 16
  // bytes.
  std::fill_n(expected.bytes.begin() + 80, 16, 0);
  std::copy(address.begin(), address.end(), expected.bytes.begin() + 80);
  EXPECT_EQ(record, expected);
}

} // namespace
