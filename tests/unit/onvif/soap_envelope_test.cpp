/*
 * Checks the SOAP 1.2 layer in both directions: envelopes and faults that are built, serialized
 * and parsed again must come back unchanged, and malformed ones must be refused. Parsing has two
 * stages. Envelope::Parse judges the envelope and explains a refusal in its error text, and
 * ParseFault then judges the fault inside an envelope that was accepted. Hand-written messages
 * vary prefixes and namespaces, because clients choose their own.
 */
#include "sdk/onvif/soap_envelope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sdk::onvif;

std::string Wrap(const std::string &header, const std::string &body,
                 const std::string &declarations = R"( xmlns:s="http://www.w3.org/2003/05/soap-envelope")") {
  // The XML declaration is 21 characters long, and the entity cases cut it off with substr(21) to
  // put their own and a DOCTYPE in front of the root. Changing it here means changing that number
  // there.
  return "<?xml version=\"1.0\"?><s:Envelope" + declarations + ">" + header + "<s:Body>" + body +
         "</s:Body></s:Envelope>";
}

TEST(SoapEnvelope, BuiltEnvelopeReadsBackWithHeaderBeforeBody) {
  EnvelopeBuilder builder;
  // The body is asked for first: the Header must still come before it.
  xmlNode *request = builder.AddBody(kDevice, "SetHostname");
  builder.AddChild(request, kDevice, "Name", "cam <1> & co");
  xmlNode *action = builder.AddHeader(kAddressing, "Action");
  // The new text node passes to the tree, which frees it along with the document.
  xmlAddChild(action, xmlNewText(reinterpret_cast<const xmlChar *>("urn:act")));
  const std::string text = builder.Serialize();
  EXPECT_NE(text.find("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\""), std::string::npos);
  EXPECT_NE(text.find("xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\""), std::string::npos);
  EXPECT_NE(text.find("cam &lt;1&gt; &amp; co"), std::string::npos);
  EXPECT_LT(text.find("<s:Header>"), text.find("<s:Body>"));

  std::string error;
  auto envelope = Envelope::Parse(text, error);
  ASSERT_TRUE(envelope) << error;
  ASSERT_EQ(envelope->HeaderBlocks().size(), 1u);
  EXPECT_EQ(Text(envelope->FindHeader(kAddressing.uri, "Action")), "urn:act");
  EXPECT_TRUE(envelope->BodyIs(kDevice.uri, "SetHostname"));
  // The text was escaped on the way out, so equality here shows that it is escaped once and
  // unescaped once.
  EXPECT_EQ(ChildText(envelope->BodyElement(), "Name"), "cam <1> & co");
}

TEST(SoapEnvelope, ParserRefusesWhatIsNoEnvelope) {
  // Already one character over the limit before the envelope around it is added.
  const std::string big(kMaxEnvelopeSize + 1, ' ');
  const struct {
    const char *what;
    std::string message;
  } cases[] = {
      {"not XML", "<s:Envelope"},
      {"too large", Wrap("", "<x/>" + big)},
      {"SOAP 1.1", Wrap("", "", R"( xmlns:s="http://schemas.xmlsoap.org/soap/envelope/")")},
      {"no body",
       R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Header/></s:Envelope>)"},
      {"body before header", R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body/>)"
                             R"(<s:Header/></s:Envelope>)"},
      {"internal entities",
       R"(<?xml version="1.0"?><!DOCTYPE s:Envelope [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)" +
           Wrap("", "<x>&b;</x>").substr(21)},
      {"external entity", R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY e SYSTEM "file:///etc/passwd">]>)" +
                              Wrap("", "<x>&e;</x>").substr(21)},
  };
  // A refusal must also leave an error text. The internal entities would expand to just 40
  // characters, four times ten, so the size limit can't be what refuses them.
  for (const auto &c : cases) {
    std::string error;
    EXPECT_FALSE(Envelope::Parse(c.message, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(SoapEnvelope, ChildrenAreFoundWhateverPrefixTheClientChose) {
  // A client that writes tt: where the schema says tds:, and one with prefixes of its own.
  const std::string body = R"(<tds:SetNetworkInterfaces xmlns:tds="http://www.onvif.org/ver10/device/wsdl" )"
                           R"(xmlns:tt="http://www.onvif.org/ver10/schema"><tt:InterfaceToken> eth0 )"
                           R"(</tt:InterfaceToken><tds:NetworkInterface/><tds:NetworkInterface/>)"
                           R"(</tds:SetNetworkInterfaces>)";
  std::string error;
  auto envelope =
      Envelope::Parse(Wrap("", body, R"( xmlns:s="http://www.w3.org/2003/05/soap-envelope")"), error);
  ASSERT_TRUE(envelope) << error;
  EXPECT_TRUE(envelope->BodyIs(kDevice.uri, "SetNetworkInterfaces"));
  // The body's own element is matched by namespace as well as name, unlike its children, which are
  // looked up by local name alone.
  EXPECT_FALSE(envelope->BodyIs(kSchema.uri, "SetNetworkInterfaces"));
  // Found although the client put it in the schema's namespace, and stripped of the spaces around
  // it.
  EXPECT_EQ(ChildText(envelope->BodyElement(), "InterfaceToken"), "eth0");
  EXPECT_EQ(FindChildren(envelope->BodyElement(), "NetworkInterface").size(), 2u);
  // A child that isn't there gives an empty result, which callers can tell from a child with no
  // text.
  EXPECT_FALSE(ChildText(envelope->BodyElement(), "Missing"));

  // The request declares its namespace as the default one and has no prefix at all; the Header,
  // which is optional, is left out.
  auto other = Envelope::Parse(R"(<env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope">)"
                               R"(<env:Body><GetUsers xmlns="http://www.onvif.org/ver10/device/wsdl"/>)"
                               R"(</env:Body></env:Envelope>)",
                               error);
  ASSERT_TRUE(other) << error;
  EXPECT_TRUE(other->BodyIs(kDevice.uri, "GetUsers"));
  EXPECT_TRUE(other->HeaderBlocks().empty());
}

TEST(SoapFault, WrittenFaultsReadBack) {
  // They cover a single subcode, nested subcodes, a subcode from a foreign namespace with a reason
  // that needs escaping, and a code with no subcode.
  const Fault faults[] = {
      {FaultCode::kSender, {ErrorSubcode("NotAuthorized")}, "Sender not authorized"},
      {FaultCode::kSender,
       {ErrorSubcode("InvalidArgVal"), ErrorSubcode("PasswordTooWeak")},
       "The password is too weak"},
      {FaultCode::kReceiver, {ErrorSubcode("Action"), {"urn:example:other", "Busy"}}, "busy & <late>"},
      {FaultCode::kMustUnderstand, {}, ""},
  };
  for (const auto &fault : faults) {
    const std::string text = WriteFault(fault);
    std::string error;
    auto envelope = Envelope::Parse(text, error);
    ASSERT_TRUE(envelope) << error;
    EXPECT_EQ(ParseFault(*envelope), fault) << text;
  }
  // The round trip would pass with any declared prefix, so the customary ter is checked in the
  // text itself.
  EXPECT_NE(WriteFault(faults[1]).find("<s:Value>ter:InvalidArgVal</s:Value>"), std::string::npos);
}

TEST(SoapFault, MalformedFaultsAreNoFaults) {
  // In turn: no fault element, a code without a value, an unknown code name, a known name under an
  // undeclared prefix, and a subcode with an undeclared prefix.
  const char *const bodies[] = {
      "<x/>",
      "<s:Fault><s:Code/></s:Fault>",
      "<s:Fault><s:Code><s:Value>s:Nonsense</s:Value></s:Code></s:Fault>",
      "<s:Fault><s:Code><s:Value>q:Sender</s:Value></s:Code></s:Fault>",
      "<s:Fault><s:Code><s:Value>s:Sender</s:Value><s:Subcode><s:Value>undeclared:X</s:Value></s:Subcode>"
      "</s:Code></s:Fault>",
  };
  for (const char *body : bodies) {
    std::string error;
    auto envelope = Envelope::Parse(Wrap("", body), error);
    // Prefixes inside text mean nothing to an XML parser, so these envelopes are all accepted and
    // the refusal has to come from ParseFault.
    ASSERT_TRUE(envelope) << error;
    EXPECT_FALSE(ParseFault(*envelope)) << body;
  }
}

} // namespace
