// The messages of the login exchange and of the sealed requests, with their encodings. Decoders return
// nullopt for anything malformed; nothing is trusted before it is checked.
#pragma once

#include "sdk/protocol/bytes.h"
#include "sdk/protocol/framing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sdk::protocol {

constexpr std::size_t kMaxUserNameSize = 255;

struct HelloMessage {
  std::uint8_t version = kProtocolVersion;
  std::string user;
  Bytes clientPublic; // A
};
struct ChallengeMessage {
  Bytes salt;
  Bytes serverPublic; // B
};
struct ProofMessage {
  Bytes clientProof; // M1
};
struct AcceptedMessage {
  Bytes serverProof; // M2
};
struct RefusedMessage {
  std::uint32_t code = 0; // an ErrorCode
};

Bytes Encode(const HelloMessage &message);
Bytes Encode(const ChallengeMessage &message);
Bytes Encode(const ProofMessage &message);
Bytes Encode(const AcceptedMessage &message);
Bytes Encode(const RefusedMessage &message);
std::optional<HelloMessage> DecodeHello(ByteView body);
std::optional<ChallengeMessage> DecodeChallenge(ByteView body);
std::optional<ProofMessage> DecodeProof(ByteView body);
std::optional<AcceptedMessage> DecodeAccepted(ByteView body);
std::optional<RefusedMessage> DecodeRefused(ByteView body);

// What a sealed request asks for.
enum class RequestKind : std::uint8_t { kGetConfig = 1, kSetConfig = 2, kLogout = 3 };

struct Request {
  RequestKind kind = RequestKind::kGetConfig;
  std::uint32_t command = 0;
  Bytes record; // the record for kSetConfig, empty otherwise
};
struct Response {
  std::uint32_t code = 0; // kNoError or an ErrorCode
  Bytes record;           // the record for a successful kGetConfig, empty otherwise
};

Bytes Encode(const Request &request);
Bytes Encode(const Response &response);
std::optional<Request> DecodeRequest(ByteView plaintext);
std::optional<Response> DecodeResponse(ByteView plaintext);

// Label of the login session's keys (see SessionCipher).
constexpr std::string_view kLoginSessionLabel = "launara netsdk session v1";

} // namespace sdk::protocol
