/*
 * Translates the login messages and the sealed requests and responses to and from bytes. Login
 * messages consist of integers and length-prefixed fields and, except for a hello of another
 * version, must fill their body exactly. Requests and responses start with fixed-size numbers, and
 * whatever follows is the record.
 */
#include "sdk/protocol/messages.h"

#include "sdk/protocol/srp.h"

namespace sdk::protocol {

namespace {

// Gives a message its own bytes: the views a ByteReader returns point into the received body and
// would dangle once it is gone.
Bytes Copy(ByteView view) {
  return Bytes(view.begin(), view.end());
}

// The decoded message, if the reader ended exactly at the body's end.
template <typename T> std::optional<T> Complete(const ByteReader &reader, T message) {
  if (!reader.AtEnd())
    return std::nullopt;
  return message;
}

// The decoders accept any proof length from 0 to 64, so code that compares proofs must cope with
// empty and short ones.
constexpr std::size_t kMaxProofSize = 64;

} // namespace

Bytes Encode(const HelloMessage &message) {
  ByteWriter writer;
  // The version stays first so that a decoder can read it whatever layout follows.
  writer.U8(message.version);
  writer.Field(AsBytes(message.user));
  writer.Field(message.clientPublic);
  return writer.Take();
}

Bytes Encode(const ChallengeMessage &message) {
  ByteWriter writer;
  writer.Field(message.salt);
  writer.Field(message.serverPublic);
  return writer.Take();
}

Bytes Encode(const ProofMessage &message) {
  ByteWriter writer;
  writer.Field(message.clientProof);
  return writer.Take();
}

Bytes Encode(const AcceptedMessage &message) {
  ByteWriter writer;
  writer.Field(message.serverProof);
  return writer.Take();
}

Bytes Encode(const RefusedMessage &message) {
  ByteWriter writer;
  writer.U32(message.code);
  return writer.Take();
}

std::optional<HelloMessage> DecodeHello(ByteView body) {
  ByteReader reader(body);
  auto version = reader.U8();
  if (!version)
    return std::nullopt;
  HelloMessage message;
  message.version = *version;
  // A newer client's hello may carry more: the version alone decides, and the camera refuses it.
  if (*version != kProtocolVersion)
    return message;
  // If user fails, clientPublic is read from the same place, but the check below then discards
  // both.
  auto user = reader.Field(kMaxUserNameSize);
  auto clientPublic = reader.Field(kSrpMaxNumberSize);
  if (!user || !clientPublic)
    return std::nullopt;
  // Only the length was limited: the name may be empty or hold arbitrary bytes, zeros included.
  message.user.assign(user->begin(), user->end());
  message.clientPublic = Copy(*clientPublic);
  return Complete(reader, std::move(message));
}

std::optional<ChallengeMessage> DecodeChallenge(ByteView body) {
  ByteReader reader(body);
  auto salt = reader.Field(kSrpMaxNumberSize);
  auto serverPublic = reader.Field(kSrpMaxNumberSize);
  if (!salt || !serverPublic)
    return std::nullopt;
  return Complete(reader, ChallengeMessage{Copy(*salt), Copy(*serverPublic)});
}

std::optional<ProofMessage> DecodeProof(ByteView body) {
  ByteReader reader(body);
  auto proof = reader.Field(kMaxProofSize);
  if (!proof)
    return std::nullopt;
  return Complete(reader, ProofMessage{Copy(*proof)});
}

std::optional<AcceptedMessage> DecodeAccepted(ByteView body) {
  ByteReader reader(body);
  auto proof = reader.Field(kMaxProofSize);
  if (!proof)
    return std::nullopt;
  return Complete(reader, AcceptedMessage{Copy(*proof)});
}

std::optional<RefusedMessage> DecodeRefused(ByteView body) {
  ByteReader reader(body);
  auto code = reader.U32();
  if (!code)
    return std::nullopt;
  return Complete(reader, RefusedMessage{*code});
}

Bytes Encode(const Request &request) {
  ByteWriter writer;
  writer.U8(static_cast<std::uint8_t>(request.kind));
  writer.U32(request.command);
  // The record has no length prefix; the end of the message ends it. A request without a record is
  // thus five bytes long, and a four-byte record makes it nine.
  writer.Raw(request.record);
  return writer.Take();
}

Bytes Encode(const Response &response) {
  ByteWriter writer;
  writer.U32(response.code);
  writer.Raw(response.record);
  return writer.Take();
}

std::optional<Request> DecodeRequest(ByteView plaintext) {
  ByteReader reader(plaintext);
  auto kind = reader.U8();
  auto command = reader.U32();
  // The range is checked before the cast below, so these limits must grow along with RequestKind.
  if (!kind || !command || *kind < 1 || *kind > 3)
    return std::nullopt;
  Request request{static_cast<RequestKind>(*kind), *command, Copy(reader.Rest())};
  // Trailing bytes are an error for a get or a logout. A set with an empty record passes, since
  // record sizes aren't checked here.
  if (request.kind != RequestKind::kSetConfig && !request.record.empty())
    return std::nullopt;
  return request;
}

std::optional<Response> DecodeResponse(ByteView plaintext) {
  ByteReader reader(plaintext);
  auto code = reader.U32();
  if (!code)
    return std::nullopt;
  // Record bytes are accepted with any code, so the caller has to check both the code and the
  // record's size.
  return Response{*code, Copy(reader.Rest())};
}

} // namespace sdk::protocol
