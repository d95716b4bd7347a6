// Every datagram of the discovery protocol, as the library and the simulator's responder take it off the
// socket, and the sealed settings and codes of the address change. An answer that decodes goes on through
// the library's table of cameras and into the DeviceRecord that its callback receives.
#include "sdk/sadp/device_record.h"
#include "sdk/sadp/discovery_wire.h"
#include "sdk/sadp/known_cameras.h"

#include <cstdint>
#include <cstdlib>

namespace sadp = sdk::sadp;

namespace {

template <class Message>
void RoundTrip(const std::optional<Message> &message, std::optional<Message> (*decode)(sadp::ByteView)) {
  if (message && !decode(sadp::Encode(*message)))
    std::abort();
}

// Stays small: the table's own cap is tested elsewhere, and a long run must not grow.
sadp::KnownCameras &Table() {
  static sadp::KnownCameras table(64);
  return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const sadp::ByteView datagram(data, std::min(size, sadp::kMaxDatagramSize));
  (void)sadp::PeekType(datagram);
  RoundTrip(sadp::DecodeInquiry(datagram), &sadp::DecodeInquiry);
  // A camera never sends more than it was sent: every inquiry is at least as large as any answer.
  if (sadp::DecodeInquiry(datagram) && datagram.size() < sadp::kMaxAnswerSize)
    std::abort();
  RoundTrip(sadp::DecodeGoodbye(datagram), &sadp::DecodeGoodbye);
  RoundTrip(sadp::DecodeChangeBegin(datagram), &sadp::DecodeChangeBegin);
  RoundTrip(sadp::DecodeChangeChallenge(datagram), &sadp::DecodeChangeChallenge);
  RoundTrip(sadp::DecodeChangeProof(datagram), &sadp::DecodeChangeProof);
  RoundTrip(sadp::DecodeChangeResult(datagram), &sadp::DecodeChangeResult);
  if (auto settings = sadp::DecodeSettings(datagram);
      settings && !sadp::DecodeSettings(sadp::EncodeSettings(*settings)))
    std::abort();
  if (auto code = sadp::DecodeCode(datagram); code && sadp::DecodeCode(sadp::EncodeCode(*code)) != code)
    std::abort();
  (void)sadp::ParseMac(std::string_view(reinterpret_cast<const char *>(data), size));

  if (auto answer = sadp::DecodeAnswer(datagram)) {
    RoundTrip(answer, &sadp::DecodeAnswer);
    if (sadp::Encode(*answer).size() > sadp::kMaxAnswerSize)
      std::abort();
    sadp::KnownCameras &table = Table();
    if (auto kind = table.Observe(answer->camera)) {
      const sadp::DeviceRecordBytes record = sadp::MakeDeviceRecord(answer->camera, *kind);
      // The callback's validity test: one of the first texts ends within its first 64 bytes.
      bool shortText = false;
      for (std::size_t offset : {0u, 12u, 60u, 80u, 96u, 128u, 176u, 224u})
        for (std::size_t i = 0; i < 64 && !shortText; ++i)
          shortText = record[offset + i] == 0;
      if (!shortText)
        std::abort();
    }
    if (table.Size() >= 64)
      for (int i = 0; i < 4; ++i)
        (void)table.StartInquiry();
  }
  if (auto goodbye = sadp::DecodeGoodbye(datagram))
    (void)Table().Forget(goodbye->identity, goodbye->mac);
  return 0;
}
