// The page bridge's decoding: bytes from the private socket cut into lines, each line decoded as a message.
// A message that decodes must encode again, and decode to the same encoding (NaN is not equal to itself).
// An external call then goes the whole way a real one goes: its arguments become VARIANTs and the view's
// dispatch runs the method by name, on the doubles, as the page's script would have it run.
#include "platform/automation/variant.h"
#include "platform/browser/bridge_protocol.h"
#include "platform/browser/page_bridge.h"
#include "platform/os/code_page.h"
#include "platform/testing/journal.h"
#include "tests/support/view_harness.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

namespace {

testsupport::ViewHarness &Harness() {
  static testsupport::ViewHarness *harness = [] {
    auto *made = new testsupport::ViewHarness;
    for (const char *name : {"CB_ResultSearchIPCam", "CB_ResultNetworkCardInfo", "CB_ResultSendIPLastError",
                             "CB_ResultSendIPAddress", "CB_ResultSetAuthorInfo",
                             "CB_ResultGetWirelessInfoList", "CB_ResultAddCameraToWifi"})
      made->Page().Define(name);
    made->BuildAndLoad();
    return made;
  }();
  return *harness;
}

void RunCall(const platform::bridge::ExternalCall &call) {
  // The one method that ends the process.
  if (strcasecmp(call.method.c_str(), "CB_Exit") == 0)
    return;
  testsupport::ViewHarness &harness = Harness();
  std::vector<VARIANT> arguments;
  for (const auto &arg : call.args)
    arguments.push_back(VariantFromScriptValue(platform::ToScriptValue(arg)));
  HRESULT exception = S_OK;
  harness.Call(platform::Utf16ToUtf8(platform::Utf8ToUtf16(call.method)), std::move(arguments), &exception);
  harness.Page().ClearCalls();
  harness.desktop.messageBoxes.clear();
  platform::testing::TheJournal().Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace platform::bridge;
  LineBuffer buffer;
  // Two pieces, as a socket may hand a line over in parts.
  const std::size_t half = size / 2;
  buffer.Append(reinterpret_cast<const char *>(data), half);
  buffer.Append(reinterpret_cast<const char *>(data) + half, size - half);
  while (auto line = buffer.NextLine()) {
    auto message = Decode(*line);
    if (!message)
      continue;
    std::string encoded = Encode(*message);
    if (encoded.empty() || encoded.back() != '\n')
      std::abort();
    encoded.pop_back();
    auto again = Decode(encoded);
    if (!again || Encode(*again) != encoded + '\n')
      std::abort();
    if (const auto *call = std::get_if<ExternalCall>(&*message))
      RunCall(*call);
  }
  return 0;
}
