// Writes the seed corpus of the protocol targets: one well-formed message of each kind, encoded by the
// same code that sends it. Run once after a format change: make_seeds <fuzz/corpus folder>.
#include "camsim/camera_records.h"
#include "camsim/camera_state.h"
#include "camsim/command_line.h"
#include "sdk/protocol/framing.h"
#include "sdk/protocol/messages.h"
#include "sdk/sadp/discovery_wire.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace proto = sdk::protocol;
namespace sadp = sdk::sadp;

namespace {

// Set once by main before the first Write; each fuzz target gets a folder of its own below it.
std::filesystem::path root;

// With a prefix of 0 or more, one selector byte goes ahead of the message; the default of -1
// leaves it out, because 0 is itself a valid selector. An existing seed of the same name is
// replaced.
void Write(const std::string &target, const std::string &name, const proto::Bytes &bytes, int prefix = -1) {
  std::filesystem::create_directories(root / target);
  std::ofstream file(root / target / name, std::ios::binary | std::ios::trunc);
  if (prefix >= 0)
    file.put(static_cast<char>(prefix));
  file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

proto::Bytes Concat(const proto::Bytes &a, const proto::Bytes &b) {
  proto::Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

} // namespace

int main(int argc, char **argv) {
  // Anything but exactly one argument ends the run with code 2 before a folder or file is made.
  if (argc != 2)
    return 2;
  root = argv[1];
  // Each value is filled with a byte of its own, so the fields can be told apart in a dump of a
  // seed.
  const proto::Bytes salt(16, 0x11), pub(256, 0x22), proof(32, 0x33);

  // Device network protocol: the selector byte picks the parser (see netsdk_messages_fuzz.cpp).
  const proto::Bytes hello = proto::Encode(proto::HelloMessage{1, "admin", pub});
  // Two frames back to back under selector 0, so ReceiveFrames finds a second frame in the stream
  // after it has taken the first.
  Write("netsdk_messages_fuzz", "frames",
        Concat(proto::EncodeFrame(proto::FrameType::kHello, hello),
               proto::EncodeFrame(proto::FrameType::kProof, proto::Encode(proto::ProofMessage{proof}))),
        0);
  // Selector 1 runs all the login decoders over the same bytes, which is why hello, challenge and
  // refused share it.
  Write("netsdk_messages_fuzz", "hello", hello, 1);
  Write("netsdk_messages_fuzz", "challenge", proto::Encode(proto::ChallengeMessage{salt, pub}), 1);
  Write("netsdk_messages_fuzz", "refused", proto::Encode(proto::RefusedMessage{1}), 1);
  // Selector 2 tries the request decoder and then the response decoder, so both kinds of seed use
  // it.
  Write("netsdk_messages_fuzz", "request",
        proto::Encode(proto::Request{proto::RequestKind::kSetConfig, 306, proto::Bytes(296, 0)}), 2);
  Write("netsdk_messages_fuzz", "response", proto::Encode(proto::Response{0, proto::Bytes(1048, 0)}), 2);
  // No cipher runs here: these are 32 zero bytes for OpenSealed, which goes on to the request and
  // response decoders only if Open accepts them.
  Write("netsdk_messages_fuzz", "sealed", proto::Bytes(24 + 8, 0), 3);
  // The same message type as the challenge seed, but with a public value of 128 bytes instead of
  // 256: 128 bytes are the 1024 bits of the parameters that ExchangeValues uses.
  Write("netsdk_messages_fuzz", "exchange",
        proto::Encode(proto::ChallengeMessage{salt, proto::Bytes(128, 5)}), 4);

  // Discovery protocol.
  sadp::CameraDescription camera;
  camera.identity = "LQ-5810A0120260001";
  camera.mac = {0x02, 0, 0, 0, 0, 0x01};
  camera.address = 0x7f000002;
  camera.mask = 0xff000000;
  camera.loginPort = 8000;
  camera.httpPort = 80;
  camera.label = "Hall";
  camera.deviceType = "IPC";
  camera.model = "LQ-5810A";
  camera.firmware = "V1.0.0";
  const sadp::TransactionId transaction{1, 2, 3};
  // The discovery seeds take no prefix, because their target hands the input to its decoders from
  // the first byte on.
  Write("sadp_messages_fuzz", "inquiry", sadp::Encode(sadp::Inquiry{7}));
  // Answer and announce share one structure; they differ in the type and in the number, which is 7
  // here as in the inquiry and 0 in the announce.
  Write("sadp_messages_fuzz", "answer", sadp::Encode(sadp::Answer{sadp::MessageType::kAnswer, 7, camera}));
  Write("sadp_messages_fuzz", "announce",
        sadp::Encode(sadp::Answer{sadp::MessageType::kAnnounce, 0, camera}));
  // Carries the identity and MAC of the camera in the answer seed, the two values that the target
  // passes to Forget.
  Write("sadp_messages_fuzz", "goodbye", sadp::Encode(sadp::Goodbye{camera.identity, camera.mac}));
  // The four change messages repeat one transaction and one MAC, as the steps of a single exchange
  // would.
  Write("sadp_messages_fuzz", "change_begin", sadp::Encode(sadp::ChangeBegin{transaction, camera.mac, pub}));
  Write("sadp_messages_fuzz", "change_challenge",
        sadp::Encode(sadp::ChangeChallenge{transaction, camera.mac, salt, pub}));
  Write("sadp_messages_fuzz", "change_proof",
        sadp::Encode(sadp::ChangeProof{transaction, camera.mac, proof, proto::Bytes(64, 9)}));
  Write("sadp_messages_fuzz", "change_result",
        sadp::Encode(sadp::ChangeResult{transaction, camera.mac, 0, proof, proto::Bytes(28, 9)}));
  // Encoded settings without any sealing, since the target calls DecodeSettings directly on its
  // input.
  Write("sadp_messages_fuzz", "settings",
        sadp::EncodeSettings({"192.168.1.64", "255.255.255.0", "192.168.1.1", false, 8000, 80}));

  // The simulator's records, each starting from the camera's own (selector bit 0x40).
  const camsim::Camera cam = camsim::MakeCamera(0, "127.0.0.2", 8000, "12345", camsim::SampleNetworks());
  const camsim::PasswordMarker marker = camsim::MakePasswordMarker();
  Write("camsim_records_fuzz", "network_unchanged", proto::Bytes(1956, 0), 0x40);
  Write("camsim_records_fuzz", "accounts_unchanged", proto::Bytes(25348, 0), 0x41);
  // Without the bit 0x40 the seed holds a complete record, built from cam.
  Write("camsim_records_fuzz", "network_raw", camsim::BuildNetworkConfig(cam), 0x00);
  proto::Bytes wifi(296, 0);
  // The record's own size, low byte first: 0x0128 is 296, the length of the vector.
  wifi[0] = 0x28;
  wifi[1] = 0x01;
  // Only the characters are copied. The vector starts as zeros, so the 12 characters fill bytes 4
  // to 15 and byte 16 ends the text; the later texts end the same way.
  for (std::size_t i = 0; i < 12; ++i)
    wifi[4 + i] = static_cast<std::uint8_t>("192.168.1.64"[i]);
  for (std::size_t i = 0; i < 13; ++i)
    wifi[20 + i] = static_cast<std::uint8_t>("255.255.255.0"[i]);
  for (std::size_t i = 0; i < 4; ++i)
    wifi[108 + i] = static_cast<std::uint8_t>("home"[i]);
  wifi[144] = 2;
  // Equals the number of 'k' bytes written from 152 to 159; change the two together.
  wifi[148] = 8;
  for (std::size_t i = 0; i < 8; ++i)
    wifi[152 + i] = static_cast<std::uint8_t>('k');
  wifi[215] = 1;
  Write("camsim_records_fuzz", "wireless", wifi, 0x02);

  // The state file, as the simulator saves it.
  std::string error;
  const std::filesystem::path state = root / "camsim_state_fuzz" / "two_cameras.json";
  // SaveCameras writes this file itself, so the folder that Write would have made has to be made
  // here.
  std::filesystem::create_directories(state.parent_path());
  // The second camera differs in index, address, port and password and has an empty network list,
  // so the file holds both a filled and an empty list.
  camsim::SaveCameras(state, {cam, camsim::MakeCamera(1, "127.0.0.3", 8001, "54321", {})}, error);
  return 0;
}
