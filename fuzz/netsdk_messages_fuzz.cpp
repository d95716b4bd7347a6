// Every message of the device network protocol that either side takes from the connection: frames off a
// socket, the login exchange's messages, the camera's values in the key exchange, sealed messages, and the
// requests and responses inside them. The first byte picks the parser.
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/session_crypto.h"
#include "sdk/protocol/srp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace proto = sdk::protocol;

namespace {

// A frame's bytes as they arrive on a connection whose peer then closes it.
void ReceiveFrames(proto::ByteView bytes) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    return;
  // Within the socket buffer: the whole input is written before anything is read.
  const std::size_t size = std::min<std::size_t>(bytes.size(), 64 * 1024);
  if (size > 0 && write(fds[1], bytes.data(), size) < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  shutdown(fds[1], SHUT_WR);
  proto::Frame frame;
  for (int i = 0; i < 8; ++i) {
    const auto deadline = proto::Clock::now() + std::chrono::seconds(1);
    if (proto::ReceiveFrame(fds[0], frame, deadline) != proto::IoStatus::kOk)
      break;
    if (frame.body.size() > proto::kMaxFrameBody)
      std::abort();
  }
  close(fds[0]);
  close(fds[1]);
}

template <class Message>
void RoundTrip(const std::optional<Message> &message, std::optional<Message> (*decode)(proto::ByteView)) {
  if (!message)
    return;
  if (!decode(proto::Encode(*message)))
    std::abort();
}

// A session keyed with fixed values; the fuzzer's bytes are opened as the peer's next message.
void OpenSealed(proto::ByteView bytes) {
  static const proto::Bytes key(32, 7);
  static const proto::Bytes transcript(32, 9);
  proto::SessionCipher server(key, transcript, proto::kLoginSessionLabel, proto::SessionRole::kServer);
  const proto::Bytes header = proto::FrameHeader(proto::FrameType::kSealed, bytes.size());
  if (auto plain = server.Open(bytes, header)) {
    (void)proto::DecodeRequest(*plain);
    (void)proto::DecodeResponse(*plain);
  }
}

// The camera's salt and public key, and the client's public key and proof, as the key exchange takes them.
void ExchangeValues(proto::ByteView bytes) {
  static const proto::Bytes clientPrivate(32, 3);
  static const proto::Bytes serverPrivate(32, 5);
  const proto::SrpParameters &params = proto::Srp1024Sha1Parameters();
  if (auto challenge = proto::DecodeChallenge(bytes)) {
    proto::SrpClient client(params, "admin", "password", clientPrivate);
    if (client.ProcessChallenge(challenge->salt, challenge->serverPublic))
      (void)client.VerifyServerProof(bytes);
  }
  if (auto hello = proto::DecodeHello(bytes)) {
    static const proto::SrpVerifier verifier{
        proto::Bytes(16, 1), proto::ComputeSrpVerifier(params, "admin", "password", proto::Bytes(16, 1))};
    proto::SrpServer server(params, hello->user, verifier, serverPrivate);
    (void)server.VerifyClient(hello->clientPublic, bytes.subspan(bytes.size() / 2));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const proto::ByteView bytes(data + 1, size - 1);
  switch (data[0] % 5) {
  case 0:
    ReceiveFrames(bytes);
    break;
  case 1:
    RoundTrip(proto::DecodeHello(bytes), &proto::DecodeHello);
    RoundTrip(proto::DecodeChallenge(bytes), &proto::DecodeChallenge);
    RoundTrip(proto::DecodeProof(bytes), &proto::DecodeProof);
    RoundTrip(proto::DecodeAccepted(bytes), &proto::DecodeAccepted);
    RoundTrip(proto::DecodeRefused(bytes), &proto::DecodeRefused);
    break;
  case 2:
    RoundTrip(proto::DecodeRequest(bytes), &proto::DecodeRequest);
    RoundTrip(proto::DecodeResponse(bytes), &proto::DecodeResponse);
    break;
  case 3:
    OpenSealed(bytes);
    break;
  case 4:
    ExchangeValues(bytes);
    break;
  }
  return 0;
}
