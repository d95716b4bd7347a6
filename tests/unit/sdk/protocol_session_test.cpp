/*
 * Checks the protocol from the inside out: key derivation, the sealing of messages between two
 * ciphers, the encoding of hello and request messages, and frames sent over a local socket pair.
 * The cipher tests hold both ends in one process and pass sealed bytes straight from one to the
 * other. Order matters there, since a message opens only in its turn and one failure ends the
 * session for good.
 */
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/protocol/session_crypto.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace sdk::protocol {
namespace {

// Turns each pair of hex digits into a byte. A single digit left at the end would be dropped, so
// the texts need an even length.
Bytes Hex(std::string_view text) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  return out;
}

// The 42 bytes asked for are more than one SHA-256 output of 32, so the expansion has to run a
// second round and cut it short.
TEST(Hkdf, Rfc5869FirstVector) {
  const Bytes ikm(22, 0x0b);
  const Bytes salt = Hex("000102030405060708090a0b0c");
  const Bytes info = Hex("f0f1f2f3f4f5f6f7f8f9");
  EXPECT_EQ(HkdfSha256(ikm, salt, info, 42),
            Hex("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"));
}

// Both ends share key, transcript and label and differ only in role, which decides which key each
// one sends with. The ciphers are built from key and transcript, so those two must stay declared
// above them.
struct SessionPair {
  Bytes key = Bytes(32, 7);
  Bytes transcript = Bytes(32, 9);
  SessionCipher client{key, transcript, "test", SessionRole::kClient};
  SessionCipher server{key, transcript, "test", SessionRole::kServer};
};

TEST(SessionCipher, RoundTripsInOrderBothWays) {
  SessionPair pair;
  const Bytes header = {1, 2, 3};
  // Several rounds show that both directions move on together from message to message, not only
  // that the first one opens.
  for (int i = 0; i < 3; ++i) {
    const Bytes message = {static_cast<std::uint8_t>(i), 'x'};
    auto sealed = pair.client.Seal(message, header);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), message.size() + kSealOverhead);
    EXPECT_EQ(pair.server.Open(*sealed, header), message);
    auto reply = pair.server.Seal(message, header);
    EXPECT_EQ(pair.client.Open(*reply, header), message);
  }
}

TEST(SessionCipher, EveryKindOfTamperingEndsTheSession) {
  enum class Fault {
    kReplay,
    kSkip,
    kFlipBody,
    kFlipTag,
    kFlipSequence,
    kOtherHeader,
    kTruncate,
    kOwnMessage
  };
  for (Fault fault : {Fault::kReplay, Fault::kSkip, Fault::kFlipBody, Fault::kFlipTag, Fault::kFlipSequence,
                      Fault::kOtherHeader, Fault::kTruncate, Fault::kOwnMessage}) {
    // A fresh pair for each fault, because the fault before it has ended its session.
    SessionPair pair;
    const Bytes header = {6, 0, 0, 0, 26};
    auto first = *pair.client.Seal(Bytes(10, 'a'), header);
    auto second = *pair.client.Seal(Bytes(10, 'b'), header);
    // Opening the first message makes the second the one the server expects next.
    ASSERT_TRUE(pair.server.Open(first, header));
    Bytes bad = second;
    Bytes badHeader = header;
    switch (fault) {
    case Fault::kReplay:
      // This message was already opened once, so its turn has passed.
      bad = first;
      break;
    case Fault::kSkip:
      // A third message, genuine but early, as the second has not been opened yet.
      bad = *pair.client.Seal(Bytes(10, 'c'), header);
      break;
    case Fault::kFlipBody:
      // The first byte after the sequence number, which is part of the encrypted body.
      bad[kSealSequenceSize] ^= 0x01;
      break;
    case Fault::kFlipTag:
      bad.back() ^= 0x80;
      break;
    case Fault::kFlipSequence:
      bad[kSealSequenceSize - 1] ^= 0x01;
      break;
    case Fault::kOtherHeader:
      // The header is not carried in the sealed bytes, but both sides feed it in, so changing one
      // byte of it must make opening fail.
      badHeader[4] = 27;
      break;
    case Fault::kTruncate:
      // One byte less than the fixed overhead, too short even for an empty message.
      bad.resize(kSealOverhead - 1);
      break;
    case Fault::kOwnMessage: // reflected back: the other direction has another key
      bad = *pair.server.Seal(Bytes(10, 'b'), header);
      break;
    }
    EXPECT_FALSE(pair.server.Open(bad, badHeader)) << static_cast<int>(fault);
    // The genuine next message no longer opens either: the session is over.
    EXPECT_FALSE(pair.server.Open(second, header)) << static_cast<int>(fault);
  }
}

TEST(SessionCipher, DifferentLabelOrTranscriptGivesDifferentKeys) {
  const Bytes key(32, 7);
  const Bytes transcript(32, 9);
  SessionCipher client(key, transcript, "one", SessionRole::kClient);
  SessionCipher otherLabel(key, transcript, "two", SessionRole::kServer);
  SessionCipher otherTranscript(key, Bytes(32, 8), "one", SessionRole::kServer);
  // The key is the same for all three ciphers, so only the label or the transcript can cause the
  // refusals below.
  auto sealed = *client.Seal(Bytes{1}, {});
  EXPECT_FALSE(otherLabel.Open(sealed, {}));
  EXPECT_FALSE(otherTranscript.Open(sealed, {}));
}

TEST(Messages, RoundTripAndRejectMalformed) {
  HelloMessage hello{kProtocolVersion, "admin", Bytes(256, 5)};
  auto decoded = DecodeHello(Encode(hello));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->user, "admin");
  EXPECT_EQ(decoded->clientPublic, hello.clientPublic);

  // One byte too many and one too few are both refused: the fields must fill the message exactly.
  Bytes extra = Encode(hello);
  extra.push_back(0);
  Bytes cut = Encode(hello);
  cut.pop_back();
  for (const Bytes &bad : {extra, cut, Bytes{}})
    EXPECT_FALSE(DecodeHello(bad));
  // Another version decodes to its version alone, so the camera can say why it refuses.
  auto other = DecodeHello(Bytes{2, 0xff});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->version, 2);

  Request request{RequestKind::kSetConfig, 306, Bytes(296, 1)};
  auto back = DecodeRequest(Encode(request));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->command, 306u);
  EXPECT_EQ(back->record, request.record);
  EXPECT_FALSE(DecodeRequest(Bytes{9, 0, 0, 0, 1}));             // unknown kind
  EXPECT_FALSE(DecodeRequest(Bytes{1, 0, 0, 3, 0xe8, 1, 2, 3})); // a read that carries a record
  // Cut off before the command number is complete.
  EXPECT_FALSE(DecodeRequest(Bytes{1, 0, 0}));
}

TEST(Framing, ReceivesWholeFramesAndRefusesOversizedOrUnknown) {
  int fds[2];
  // Two connected ends in one process, so real socket reads and time limits are tested without a
  // network.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // Worked out anew at each call, so that a slow step does not use up the time of the next.
  const auto deadline = [] { return Clock::now() + std::chrono::seconds(2); };
  ASSERT_EQ(SendAll(fds[0], EncodeFrame(FrameType::kProof, Bytes{1, 2, 3}), deadline()), IoStatus::kOk);
  Frame frame;
  ASSERT_EQ(ReceiveFrame(fds[1], frame, deadline()), IoStatus::kOk);
  EXPECT_EQ(frame.type, FrameType::kProof);
  EXPECT_EQ(frame.body, (Bytes{1, 2, 3}));

  // Only the header is sent. The answer must be kMalformed and not a time-out, which shows that
  // the length is refused before any body is awaited.
  ASSERT_EQ(SendAll(fds[0], FrameHeader(FrameType::kSealed, kMaxFrameBody + 1), deadline()), IoStatus::kOk);
  EXPECT_EQ(ReceiveFrame(fds[1], frame, deadline()), IoStatus::kMalformed);
  // An unknown type with a length of zero, so the type alone is the reason for the refusal.
  ASSERT_EQ(SendAll(fds[0], Bytes{0x42, 0, 0, 0, 0}, deadline()), IoStatus::kOk);
  EXPECT_EQ(ReceiveFrame(fds[1], frame, deadline()), IoStatus::kMalformed);

  // Half a frame and then silence: the deadline ends the wait.
  ASSERT_EQ(SendAll(fds[0], Bytes{6, 0, 0}, deadline()), IoStatus::kOk);
  // Three bytes of a five-byte header have arrived, and the short limit keeps the test quick.
  EXPECT_EQ(ReceiveFrame(fds[1], frame, Clock::now() + std::chrono::milliseconds(20)), IoStatus::kTimedOut);
  ::close(fds[0]);
  // A closed peer is told apart from a silent one: this returns kClosed although the deadline is
  // still two seconds away.
  EXPECT_EQ(ReceiveFrame(fds[1], frame, deadline()), IoStatus::kClosed);
  ::close(fds[1]);
}

} // namespace
} // namespace sdk::protocol
