/*
 * Turns each discovery message into a datagram and back. The encoders begin through Start, which
 * writes a six-byte header, then append fields in a fixed order. The datagram decoders check that
 * header with PeekType, read the same fields in the same order and end in Finished, which refuses
 * leftovers. The settings and the result code are encoded without a header, because they travel
 * sealed inside other messages. A field added, moved or resized on one side must change on the
 * other too. No state is kept between calls, apart from the environment variable that sets the
 * port.
 */
#include "sdk/sadp/discovery_wire.h"

#include "sdk/protocol/session_crypto.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace sdk::sadp {
namespace {

using protocol::ByteReader;
using protocol::ByteWriter;

// PeekType reads the version and type at fixed offsets 4 and 5, right behind these four bytes, so
// a magic of another length would have to move those offsets too.
constexpr std::array<std::uint8_t, 4> kMagic = {'L', 'Q', 'S', 'D'};
constexpr std::uint8_t kWireVersion = 1;
// This limit and the next three are applied only when reading. The encoders don't check them, so a
// longer field is sent as it is and the receiver drops the whole message. A 2048-bit element takes
// 256 bytes, half of what is allowed here.
constexpr std::size_t kMaxKeySize = 512; // a group element of the 2048-bit group, with room
constexpr std::size_t kMaxSaltSize = 64;
constexpr std::size_t kMaxProofSize = 64;
constexpr std::size_t kMaxSealedSize = 256;
// The zero bytes after an inquiry's header and id.
constexpr std::size_t kInquiryPadding = kInquirySize - kMagic.size() - 2 - 4;

// Writes four bytes of magic, one of version and one of type. ChangeAssociatedData starts from it
// as well, so a new header layout also changes what the sealed parts authenticate.
ByteWriter Start(MessageType type) {
  ByteWriter writer;
  writer.Raw(kMagic);
  writer.U8(kWireVersion);
  writer.U8(static_cast<std::uint8_t>(type));
  return writer;
}

// A reader positioned after the header, when the datagram is a message of that type.
std::optional<ByteReader> Open(ByteView datagram, MessageType type) {
  // PeekType gives nullopt for a bad header, which compares unequal to every type, so this one
  // test covers both malformed datagrams and other messages.
  if (PeekType(datagram) != type)
    return std::nullopt;
  ByteReader reader(datagram);
  // The result can be ignored because PeekType has already made sure that these six bytes are
  // there.
  reader.Raw(kMagic.size() + 2);
  return reader;
}

// Cuts the text to the limit its reader applies, since one byte too many would make the receiver
// refuse the entire message. The limit counts bytes, not characters.
void Text(ByteWriter &writer, std::string_view text, std::size_t maxSize) {
  writer.Field(protocol::AsBytes(text.substr(0, maxSize)));
}

// A text of printable characters (UTF-8 allowed), at most maxSize bytes.
bool ReadText(ByteReader &reader, std::size_t maxSize, std::string &text) {
  auto field = reader.Field(maxSize);
  if (!field)
    return false;
  // Bytes from 0x80 up pass, which lets UTF-8 through without checking that its sequences are well
  // formed. An empty text passes too; a caller that needs content tests for it.
  for (auto byte : *field)
    if (byte < 0x20 || byte == 0x7f)
      return false;
  text.assign(field->begin(), field->end());
  return true;
}

// An empty field is valid and leaves bytes empty, which is how a change result without a server
// proof arrives.
bool ReadBytes(ByteReader &reader, std::size_t maxSize, Bytes &bytes) {
  auto field = reader.Field(maxSize);
  if (!field)
    return false;
  bytes.assign(field->begin(), field->end());
  return true;
}

template <std::size_t N> bool ReadArray(ByteReader &reader, std::array<std::uint8_t, N> &array) {
  auto raw = reader.Raw(N);
  if (!raw)
    return false;
  std::copy(raw->begin(), raw->end(), array.begin());
  return true;
}

// Takes the outcome of a read already made, so that numbers fit into the && chains of the
// decoders. These chains run left to right and stop at the first failure, which keeps the reads in
// wire order.
template <typename T> bool ReadNumber(std::optional<T> value, T &into) {
  if (!value)
    return false;
  into = *value;
  return true;
}

// Accepts just 0 and 1. A byte such as 2 fails the message instead of counting as true.
bool ReadFlag(ByteReader &reader, bool &flag) {
  auto value = reader.U8();
  if (!value || *value > 1)
    return false;
  flag = *value == 1;
  return true;
}

// The common end of the decoders: a half-filled message is discarded when a read failed, and bytes
// left after the last field make the message invalid.
template <typename T> std::optional<T> Finished(const ByteReader &reader, bool ok, T message) {
  if (!ok || !reader.AtEnd())
    return std::nullopt;
  return message;
}

} // namespace

std::uint16_t DiscoveryPort() {
  // A setting for tests and crowded hosts; anything but a number from 1 to 65534 keeps the default.
  if (const char *text = std::getenv("LAUNARA_SADP_PORT")) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An empty value stops at end == text, and "37020x" at the trailing character. A number too
    // large for long comes back as LONG_MAX and fails the range. The top is 65534 because
    // AnnouncePort adds one, giving 65535 at most.
    if (end != text && *end == '\0' && value >= 1 && value <= 65534)
      return static_cast<std::uint16_t>(value);
  }
  return kDefaultDiscoveryPort;
}

std::uint16_t AnnouncePort() {
  return static_cast<std::uint16_t>(DiscoveryPort() + 1);
}

bool SameData(const CameraDescription &a, const CameraDescription &b) {
  // Takes its camera by value, so the counters are cleared in copies. Comparing with the struct's
  // own == means that a field added to CameraDescription later counts as data without a change
  // here.
  auto withoutOrder = [](CameraDescription camera) {
    camera.boot = 0;
    camera.revision = 0;
    return camera;
  };
  return withoutOrder(a) == withoutOrder(b);
}

std::optional<MessageType> PeekType(ByteView datagram) {
  // The size is tested first, as the comparisons after it read up to byte 4 and the type is at
  // byte 5.
  if (datagram.size() < kMagic.size() + 2 || datagram.size() > kMaxDatagramSize ||
      !std::equal(kMagic.begin(), kMagic.end(), datagram.begin()) || datagram[4] != kWireVersion)
    return std::nullopt;
  const auto type = datagram[5];
  // The range test relies on the enum running from 1 to 8 without gaps, so a type added after
  // kChangeResult needs a new upper bound here; until then a 9 is refused.
  if (type < static_cast<std::uint8_t>(MessageType::kInquiry) ||
      type > static_cast<std::uint8_t>(MessageType::kChangeResult))
    return std::nullopt;
  return static_cast<MessageType>(type);
}

Bytes Encode(const Inquiry &message) {
  auto writer = Start(MessageType::kInquiry);
  writer.U32(message.id);
  // 6 bytes of header, 4 of id and 246 of padding make the 256 bytes of kInquirySize.
  writer.Raw(Bytes(kInquiryPadding, 0));
  return writer.Take();
}

Bytes Encode(const Answer &message) {
  // The type comes from the message, so announcements share this layout; DecodeAnswer reports
  // which of the two it read.
  auto writer = Start(message.type);
  const auto &camera = message.camera;
  writer.U32(message.inquiryId);
  Text(writer, camera.identity, kMaxIdentitySize);
  writer.Raw(camera.mac);
  writer.U32(camera.address);
  writer.U32(camera.mask);
  writer.U32(camera.gateway);
  writer.U8(camera.dhcp ? 1 : 0);
  writer.U16(camera.loginPort);
  writer.U16(camera.httpPort);
  Text(writer, camera.label, kMaxLabelSize);
  Text(writer, camera.deviceType, kMaxDeviceTypeSize);
  Text(writer, camera.model, kMaxDescriptionTextSize);
  Text(writer, camera.firmware, kMaxDescriptionTextSize);
  writer.U32(camera.boot);
  writer.U32(camera.revision);
  return writer.Take();
}

Bytes Encode(const Goodbye &message) {
  auto writer = Start(MessageType::kGoodbye);
  Text(writer, message.identity, kMaxIdentitySize);
  writer.Raw(message.mac);
  return writer.Take();
}

Bytes Encode(const ChangeBegin &message) {
  auto writer = Start(MessageType::kChangeBegin);
  writer.Raw(message.transaction);
  writer.Raw(message.mac);
  writer.Field(message.clientPublic);
  return writer.Take();
}

Bytes Encode(const ChangeChallenge &message) {
  auto writer = Start(MessageType::kChangeChallenge);
  writer.Raw(message.transaction);
  writer.Raw(message.mac);
  writer.Field(message.salt);
  writer.Field(message.serverPublic);
  return writer.Take();
}

Bytes Encode(const ChangeProof &message) {
  auto writer = Start(MessageType::kChangeProof);
  writer.Raw(message.transaction);
  writer.Raw(message.mac);
  writer.Field(message.clientProof);
  writer.Field(message.sealedSettings);
  return writer.Take();
}

Bytes Encode(const ChangeResult &message) {
  auto writer = Start(MessageType::kChangeResult);
  writer.Raw(message.transaction);
  writer.Raw(message.mac);
  // A negative code travels as its two's complement, -1 as 0xFFFFFFFF, and DecodeChangeResult
  // casts it back.
  writer.U32(static_cast<std::uint32_t>(message.code));
  writer.Field(message.serverProof);
  writer.Field(message.sealedCode);
  return writer.Take();
}

Bytes EncodeSettings(const AddressSettings &settings) {
  ByteWriter writer;
  Text(writer, settings.address, 16);
  Text(writer, settings.mask, 16);
  Text(writer, settings.gateway, 16);
  writer.U8(settings.dhcp ? 1 : 0);
  writer.U16(settings.loginPort);
  writer.U16(settings.httpPort);
  return writer.Take();
}

Bytes EncodeCode(std::int32_t code) {
  ByteWriter writer;
  writer.U32(static_cast<std::uint32_t>(code));
  return writer.Take();
}

std::optional<Inquiry> DecodeInquiry(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kInquiry);
  if (!reader)
    return std::nullopt;
  Inquiry message;
  bool ok = ReadNumber(reader->U32(), message.id);
  const auto padding = reader->Raw(kInquiryPadding);
  // With the end check in Finished, this admits inquiries of exactly kInquirySize bytes. Taking
  // shorter ones would let an answer be larger than the inquiry that caused it.
  ok = ok && padding && std::all_of(padding->begin(), padding->end(), [](auto byte) { return byte == 0; });
  return Finished(*reader, ok, message);
}

std::optional<Answer> DecodeAnswer(ByteView datagram) {
  const auto type = PeekType(datagram);
  if (type != MessageType::kAnswer && type != MessageType::kAnnounce)
    return std::nullopt;
  // Cannot fail, since the type was just read from this same datagram; that is why the reader is
  // used unchecked.
  auto reader = Open(datagram, *type);
  Answer message;
  message.type = *type;
  auto &camera = message.camera;
  // An empty identity is refused here, as it is half of the key under which KnownCameras files the
  // camera.
  const bool ok = ReadNumber(reader->U32(), message.inquiryId) &&
                  ReadText(*reader, kMaxIdentitySize, camera.identity) && !camera.identity.empty() &&
                  ReadArray(*reader, camera.mac) && ReadNumber(reader->U32(), camera.address) &&
                  ReadNumber(reader->U32(), camera.mask) && ReadNumber(reader->U32(), camera.gateway) &&
                  ReadFlag(*reader, camera.dhcp) && ReadNumber(reader->U16(), camera.loginPort) &&
                  ReadNumber(reader->U16(), camera.httpPort) &&
                  ReadText(*reader, kMaxLabelSize, camera.label) &&
                  ReadText(*reader, kMaxDeviceTypeSize, camera.deviceType) &&
                  ReadText(*reader, kMaxDescriptionTextSize, camera.model) &&
                  ReadText(*reader, kMaxDescriptionTextSize, camera.firmware) &&
                  ReadNumber(reader->U32(), camera.boot) && ReadNumber(reader->U32(), camera.revision);
  return Finished(*reader, ok, message);
}

std::optional<Goodbye> DecodeGoodbye(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kGoodbye);
  if (!reader)
    return std::nullopt;
  Goodbye message;
  const bool ok = ReadText(*reader, kMaxIdentitySize, message.identity) && ReadArray(*reader, message.mac);
  return Finished(*reader, ok, message);
}

std::optional<ChangeBegin> DecodeChangeBegin(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kChangeBegin);
  if (!reader)
    return std::nullopt;
  ChangeBegin message;
  // Just the upper size of the public value is checked; whether it is a usable group element is
  // left to the caller.
  const bool ok = ReadArray(*reader, message.transaction) && ReadArray(*reader, message.mac) &&
                  ReadBytes(*reader, kMaxKeySize, message.clientPublic);
  return Finished(*reader, ok, message);
}

std::optional<ChangeChallenge> DecodeChangeChallenge(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kChangeChallenge);
  if (!reader)
    return std::nullopt;
  ChangeChallenge message;
  const bool ok = ReadArray(*reader, message.transaction) && ReadArray(*reader, message.mac) &&
                  ReadBytes(*reader, kMaxSaltSize, message.salt) &&
                  ReadBytes(*reader, kMaxKeySize, message.serverPublic);
  return Finished(*reader, ok, message);
}

std::optional<ChangeProof> DecodeChangeProof(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kChangeProof);
  if (!reader)
    return std::nullopt;
  ChangeProof message;
  const bool ok = ReadArray(*reader, message.transaction) && ReadArray(*reader, message.mac) &&
                  ReadBytes(*reader, kMaxProofSize, message.clientProof) &&
                  ReadBytes(*reader, kMaxSealedSize, message.sealedSettings);
  return Finished(*reader, ok, message);
}

std::optional<ChangeResult> DecodeChangeResult(ByteView datagram) {
  auto reader = Open(datagram, MessageType::kChangeResult);
  if (!reader)
    return std::nullopt;
  ChangeResult message;
  std::uint32_t code = 0;
  const bool ok = ReadArray(*reader, message.transaction) && ReadArray(*reader, message.mac) &&
                  ReadNumber(reader->U32(), code) && ReadBytes(*reader, kMaxProofSize, message.serverProof) &&
                  ReadBytes(*reader, kMaxSealedSize, message.sealedCode);
  message.code = static_cast<std::int32_t>(code);
  return Finished(*reader, ok, message);
}

std::optional<AddressSettings> DecodeSettings(ByteView plaintext) {
  ByteReader reader(plaintext);
  AddressSettings settings;
  // The texts are checked for length and printable characters only, so "abc" decodes as an
  // address.
  const bool ok = ReadText(reader, 16, settings.address) && ReadText(reader, 16, settings.mask) &&
                  ReadText(reader, 16, settings.gateway) && ReadFlag(reader, settings.dhcp) &&
                  ReadNumber(reader.U16(), settings.loginPort) && ReadNumber(reader.U16(), settings.httpPort);
  return Finished(reader, ok, settings);
}

std::optional<std::int32_t> DecodeCode(ByteView plaintext) {
  ByteReader reader(plaintext);
  std::uint32_t code = 0;
  const bool ok = ReadNumber(reader.U32(), code);
  return Finished(reader, ok, static_cast<std::int32_t>(code));
}

Bytes ChangeTranscript(const TransactionId &transaction, const MacAddress &mac, ByteView clientPublic,
                       ByteView serverPublic) {
  // Both sides must pass the parts in this order with identical bytes, or their hashes, and the
  // keys bound to them, differ.
  return protocol::Sha256({transaction, mac, clientPublic, serverPublic});
}

// Yields the same 28 bytes that open a change message of this type: 6 of header, 16 of transaction
// and 6 of MAC. Because the type is included, a part sealed for one message does not authenticate
// in another.
Bytes ChangeAssociatedData(MessageType type, const TransactionId &transaction, const MacAddress &mac) {
  auto writer = Start(type);
  writer.Raw(transaction);
  writer.Raw(mac);
  return writer.Take();
}

} // namespace sdk::sadp
