// Any bytes that reach the ONVIF face or a library as a SOAP message: an envelope or a reason, and every
// reader of what a client sends (header blocks, the body's children, a fault, a UsernameToken) keeps to
// the parsed tree.
#include "sdk/onvif/soap_envelope.h"
#include "sdk/onvif/username_token.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace sdk::onvif;
  std::string error;
  auto envelope = Envelope::Parse(std::string_view(reinterpret_cast<const char *>(data), size), error);
  if (!envelope) {
    if (error.empty())
      std::abort();
    return 0;
  }
  for (const xmlNode *block : envelope->HeaderBlocks())
    (void)Text(block);
  if (const xmlNode *body = envelope->BodyElement())
    for (const xmlNode *child : FindChildren(body, "NetworkInterface"))
      (void)ChildText(child, "Enabled");
  if (auto fault = ParseFault(*envelope)) {
    // A fault we read must write and read back the same.
    auto again = Envelope::Parse(WriteFault(*fault), error);
    if (!again || ParseFault(*again) != fault)
      std::abort();
  }
  if (auto token = ParseUsernameToken(*envelope)) {
    (void)CheckPasswordDigest(*token, "password");
    if (token->created)
      (void)ParseDateTime(*token->created);
  }
  return 0;
}
