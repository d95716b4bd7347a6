// The discovery protocol on UDP: inquiries, answers, announcements and goodbyes, and the four messages of
// the address change. Shared by libSadp.so and the simulator. Every decoder checks every length and text
// and returns nullopt for anything malformed.
#pragma once

#include "sdk/protocol/bytes.h"
#include "sdk/protocol/mac_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::sadp {

using protocol::Bytes;
using protocol::ByteView;

// Cameras listen for inquiries and address changes here; announcements and goodbyes go to the port above
// it. LAUNARA_SADP_PORT moves both (tests run side by side on one loopback).
constexpr std::uint16_t kDefaultDiscoveryPort = 37020;
std::uint16_t DiscoveryPort();
std::uint16_t AnnouncePort();

using sdk::protocol::FormatMac;
using sdk::protocol::MacAddress;
using sdk::protocol::ParseMac;

// Widths of the texts as they travel, terminating zero excluded.
constexpr std::size_t kMaxIdentitySize = 47;
constexpr std::size_t kMaxLabelSize = 47;
constexpr std::size_t kMaxDeviceTypeSize = 11;
constexpr std::size_t kMaxDescriptionTextSize = 47;

// What a camera tells about itself. Addresses are IPv4 in host byte order.
struct CameraDescription {
  std::string identity; // the serial
  MacAddress mac{};
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
  std::uint32_t gateway = 0;
  bool dhcp = false;
  std::uint16_t loginPort = 0;
  std::uint16_t httpPort = 0;
  std::string label;
  std::string deviceType;
  std::string model;
  std::string firmware;
  // Which description is newer: boot is drawn anew when the simulator starts, revision counts the
  // camera's changes since. A copy that arrives late (a repeat, or the packet tap's) is older.
  std::uint32_t boot = 0;
  std::uint32_t revision = 0;
  // False where the protocol doesn't tell mask and gateway: the record leaves them empty, not 0.0.0.0.
  bool networkKnown = true;
  bool operator==(const CameraDescription &) const = default;
};

// Whether two descriptions tell the same, whatever their boot and revision.
bool SameData(const CameraDescription &a, const CameraDescription &b);

enum class MessageType : std::uint8_t {
  kInquiry = 1,         // library → cameras: answer me
  kAnswer = 2,          // camera → the inquiry's sender
  kAnnounce = 3,        // camera → everyone: I started or my data changed
  kGoodbye = 4,         // camera → everyone: I am stopping
  kChangeBegin = 5,     // library → cameras: mac, A
  kChangeChallenge = 6, // camera → library: salt, B
  kChangeProof = 7,     // library → camera: M1, the sealed settings
  kChangeResult = 8,    // camera → library: code, and for a proven request M2 and the sealed code
};

using TransactionId = std::array<std::uint8_t, 16>;

struct Inquiry {
  std::uint32_t id = 0; // the same for the repeats of one inquiry
};
struct Answer {
  MessageType type = MessageType::kAnswer; // kAnswer or kAnnounce
  std::uint32_t inquiryId = 0;             // 0 for an announcement
  CameraDescription camera;
};
struct Goodbye {
  std::string identity;
  MacAddress mac{};
};
struct ChangeBegin {
  TransactionId transaction{};
  MacAddress mac{};
  Bytes clientPublic;
};
struct ChangeChallenge {
  TransactionId transaction{};
  MacAddress mac{};
  Bytes salt;
  Bytes serverPublic;
};
struct ChangeProof {
  TransactionId transaction{};
  MacAddress mac{};
  Bytes clientProof;
  Bytes sealedSettings;
};
struct ChangeResult {
  TransactionId transaction{};
  MacAddress mac{};
  std::int32_t code = 0; // a SadpError; 0 when the change was applied
  Bytes serverProof;     // empty when the password was not proven
  Bytes sealedCode;
};

// The new settings, as the library found them in the AddressChangeRecord; the camera checks them.
struct AddressSettings {
  std::string address;
  std::string mask;
  std::string gateway;
  bool dhcp = false;
  std::uint16_t loginPort = 0;
  std::uint16_t httpPort = 0;
  bool operator==(const AddressSettings &) const = default;
};

// The largest datagram either side sends or accepts.
constexpr std::size_t kMaxDatagramSize = 2048;

// The largest answer: a description with every text at its longest.
constexpr std::size_t kMaxAnswerSize = 6 + 4 + (2 + kMaxIdentitySize) + 6 + 3 * 4 + 1 + 2 * 2 +
                                       (2 + kMaxLabelSize) + (2 + kMaxDeviceTypeSize) +
                                       2 * (2 + kMaxDescriptionTextSize) + 2 * 4;
// An inquiry is this long, its id followed by zero bytes: no shorter than any answer, so that a camera
// never sends more than it was sent, and whoever forges an inquiry's sender gains nothing by it.
constexpr std::size_t kInquirySize = 256;
static_assert(kInquirySize >= kMaxAnswerSize);

std::optional<MessageType> PeekType(ByteView datagram);

Bytes Encode(const Inquiry &message);
Bytes Encode(const Answer &message);
Bytes Encode(const Goodbye &message);
Bytes Encode(const ChangeBegin &message);
Bytes Encode(const ChangeChallenge &message);
Bytes Encode(const ChangeProof &message);
Bytes Encode(const ChangeResult &message);
Bytes EncodeSettings(const AddressSettings &settings);
Bytes EncodeCode(std::int32_t code);

std::optional<Inquiry> DecodeInquiry(ByteView datagram);
std::optional<Answer> DecodeAnswer(ByteView datagram); // kAnswer or kAnnounce
std::optional<Goodbye> DecodeGoodbye(ByteView datagram);
std::optional<ChangeBegin> DecodeChangeBegin(ByteView datagram);
std::optional<ChangeChallenge> DecodeChangeChallenge(ByteView datagram);
std::optional<ChangeProof> DecodeChangeProof(ByteView datagram);
std::optional<ChangeResult> DecodeChangeResult(ByteView datagram);
std::optional<AddressSettings> DecodeSettings(ByteView plaintext);
std::optional<std::int32_t> DecodeCode(ByteView plaintext);

// Keys of the address change: the session cipher's label, and the transcript that binds its keys to one
// exchange (transaction, MAC, A and B).
constexpr std::string_view kAddressChangeLabel = "launara sadp address change v1";
Bytes ChangeTranscript(const TransactionId &transaction, const MacAddress &mac, ByteView clientPublic,
                       ByteView serverPublic);
// What the sealed parts authenticate besides themselves: message type, transaction and MAC.
Bytes ChangeAssociatedData(MessageType type, const TransactionId &transaction, const MacAddress &mac);

} // namespace sdk::sadp
