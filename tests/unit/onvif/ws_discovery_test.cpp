#include "sdk/onvif/ws_discovery.h"

#include <gtest/gtest.h>

using namespace sdk::onvif;

namespace {

TargetService Camera() {
  TargetService service;
  service.endpointReference = "urn:uuid:6c1f0a52-9d3e-4b7a-8f21-3c4d5e6f7a8b";
  service.types = {DeviceType(), NetworkVideoTransmitterType()};
  service.scopes = {OnvifScope("name", "Front door"), OnvifScope("hardware", "LQ-5810A"),
                    "onvif://www.onvif.org/location/country/china",
                    "onvif://www.onvif.org/location/floor/R5"};
  service.xaddrs = {"http://192.168.1.64/onvif/device_service", "https://192.168.1.64/onvif/device_service"};
  service.metadataVersion = 7;
  return service;
}

DiscoveryMessage Parsed(const std::string &bytes) {
  std::string error;
  auto message = ParseDiscoveryMessage(bytes, error);
  EXPECT_TRUE(message) << error << "\n" << bytes;
  return message.value_or(Probe{});
}

TEST(WsDiscovery, EveryMessageReadsBackAsWritten) {
  Probe probe{"urn:uuid:1",
              {NetworkVideoTransmitterType(), {"urn:example:other", "Thing"}},
              {"onvif://www.onvif.org/location/floor/R5"},
              std::string(kMatchByStrcmp0)};
  EXPECT_EQ(std::get<Probe>(Parsed(WriteProbe(probe))), probe);
  EXPECT_EQ(std::get<Probe>(Parsed(WriteProbe(Probe{"urn:uuid:2", {}, {}, {}}))),
            (Probe{"urn:uuid:2", {}, {}, {}}));

  TargetService other = Camera();
  other.endpointReference = "urn:uuid:00000000-0000-4000-8000-000000000000";
  ProbeMatches matches{"urn:uuid:3", "urn:uuid:1", {1767225600, "urn:uuid:seq", 12}, {Camera(), other}};
  EXPECT_EQ(std::get<ProbeMatches>(Parsed(WriteProbeMatches(matches))), matches);

  Hello hello{"urn:uuid:4", {1767225600, "", 1}, Camera()};
  EXPECT_EQ(std::get<Hello>(Parsed(WriteHello(hello))), hello);

  Bye bye{"urn:uuid:5", {1767225600, "", 2}, {}};
  bye.service.endpointReference = Camera().endpointReference;
  EXPECT_EQ(std::get<Bye>(Parsed(WriteBye(bye))), bye);
}

TEST(WsDiscovery, AnswersAreAddressedAsTheStandardSays) {
  const auto text = WriteProbeMatches({"urn:uuid:3", "urn:uuid:1", {1, "", 2}, {Camera()}});
  std::string error;
  auto envelope = Envelope::Parse(text, error);
  ASSERT_TRUE(envelope) << error;
  EXPECT_EQ(Text(envelope->FindHeader(kAddressing.uri, "To")), kAnonymousAddress);
  EXPECT_EQ(Text(envelope->FindHeader(kAddressing.uri, "Action")), kProbeMatchesAction);
  EXPECT_EQ(Text(envelope->FindHeader(kAddressing.uri, "RelatesTo")), "urn:uuid:1");
  EXPECT_EQ(Attribute(envelope->FindHeader(kDiscovery.uri, "AppSequence"), "MessageNumber"), "2");
  EXPECT_NE(text.find("tds:Device dn:NetworkVideoTransmitter"), std::string::npos) << text;

  auto hello = Envelope::Parse(WriteHello({"urn:uuid:4", {1, "", 1}, Camera()}), error);
  ASSERT_TRUE(hello) << error;
  EXPECT_EQ(Text(hello->FindHeader(kAddressing.uri, "To")), kDiscoveryTo);
  EXPECT_EQ(ChildText(hello->BodyElement(), "MetadataVersion"), "7");
}

// Probes as the clients in the field send them.
TEST(WsDiscovery, ReadsClientsProbes) {
  struct Case {
    const char *what;
    std::string text;
    std::vector<QualifiedName> types;
  };
  const std::string addressing = "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\"";
  const std::vector<Case> cases = {
      {"default namespaces, an empty Scopes",
       "<Envelope xmlns=\"http://www.w3.org/2003/05/soap-envelope\" "
       "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\"><Header><wsa:MessageID "
       "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\">urn:uuid:9</wsa:MessageID></Header>"
       "<Body><Probe "
       "xmlns=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><Types>dn:NetworkVideoTransmitter"
       "</Types><Scopes /></Probe></Body></Envelope>",
       {NetworkVideoTransmitterType()}},
      {"a prefix of its own, declared on Types",
       "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" " + addressing +
           "><s:Header><a:MessageID>uuid:9</a:MessageID></s:Header><s:Body><Probe "
           "xmlns=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><d:Types "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
           "xmlns:dp0=\"http://www.onvif.org/ver10/network/wsdl\">dp0:Device</d:Types></Probe></s:Body>"
           "</s:Envelope>",
       {{std::string(kNetwork.uri), "Device"}}},
      {"the usual prefixes, never declared",
       "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" " + addressing +
           "><s:Header><a:MessageID>uuid:9</a:MessageID></s:Header><s:Body><d:Probe "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><d:Types>\n tds:Device\tdn:"
           "NetworkVideoTransmitter </d:Types></d:Probe></s:Body></s:Envelope>",
       {DeviceType(), NetworkVideoTransmitterType()}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto probe = std::get<Probe>(Parsed(c.text));
    EXPECT_EQ(probe.types, c.types);
    EXPECT_TRUE(probe.scopes.empty());
  }
}

TEST(WsDiscovery, RefusesWhatItCannotServe) {
  const auto envelope = [](const std::string &header, const std::string &body) {
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><s:Header>" +
           header + "</s:Header><s:Body>" + body + "</s:Body></s:Envelope>";
  };
  const std::string id = "<a:MessageID>urn:uuid:1</a:MessageID>";
  std::string manyScopes;
  for (std::size_t i = 0; i <= kMaxListEntries; ++i)
    manyScopes += "s:" + std::to_string(i) + " ";
  std::string manyMatches;
  for (std::size_t i = 0; i <= kMaxProbeMatches; ++i)
    manyMatches +=
        "<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:x</a:Address></a:EndpointReference>"
        "</d:ProbeMatch>";
  const std::vector<std::pair<const char *, std::string>> cases = {
      {"no MessageID", envelope("", "<d:Probe/>")},
      {"an empty MessageID", envelope("<a:MessageID> </a:MessageID>", "<d:Probe/>")},
      {"a type with an unknown, undeclared prefix",
       envelope(id, "<d:Probe><d:Types>x:Device</d:Types></d:Probe>")},
      {"too many scopes", envelope(id, "<d:Probe><d:Scopes>" + manyScopes + "</d:Scopes></d:Probe>")},
      {"too many matches", envelope(id, "<d:ProbeMatches>" + manyMatches + "</d:ProbeMatches>")},
      {"a Hello without its endpoint reference",
       envelope(id, "<d:Hello><d:XAddrs>http://a/</d:XAddrs></d:Hello>")},
      {"a Probe in another namespace", envelope(id, "<Probe xmlns=\"urn:other\"/>")},
      {"a device service request",
       envelope(id, "<GetUsers xmlns=\"http://www.onvif.org/ver10/device/wsdl\"/>")},
      {"a DTD", "<!DOCTYPE x [<!ENTITY e \"e\">]>" + envelope(id, "<d:Probe/>")},
      {"larger than a datagram",
       envelope(id, "<d:Probe><d:Scopes>" + std::string(kMaxDiscoveryMessageSize, ' ') +
                        "</d:Scopes></d:Probe>")},
      {"not XML", "\x01\x02 Probe"},
  };
  for (const auto &[what, text] : cases) {
    std::string error;
    EXPECT_FALSE(ParseDiscoveryMessage(text, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(WsDiscovery, MatchesTypesAndScopes) {
  const auto probe = [](std::vector<QualifiedName> types, std::vector<std::string> scopes,
                        std::string rule = "") {
    return Probe{"urn:uuid:1", types, scopes, rule};
  };
  struct Case {
    const char *what;
    Probe probe;
    std::optional<bool> match;
  };
  const std::vector<Case> cases = {
      {"any type, any scope", probe({}, {}), true},
      {"the transmitter", probe({NetworkVideoTransmitterType()}, {}), true},
      {"the device service", probe({DeviceType()}, {}), true},
      {"both", probe({DeviceType(), NetworkVideoTransmitterType()}, {}), true},
      {"a type in the wrong namespace", probe({{std::string(kNetwork.uri), "Device"}}, {}), false},
      {"a display", probe({{std::string(kNetwork.uri), "NetworkVideoDisplay"}}, {}), false},
      {"the ONVIF authority alone", probe({}, {"onvif://www.onvif.org"}), true},
      {"a location prefix", probe({}, {"onvif://www.onvif.org/location/country"}), true},
      {"a whole location, trailing slash", probe({}, {"onvif://www.onvif.org/location/country/china/"}),
       true},
      {"scheme and authority in capitals", probe({}, {"ONVIF://WWW.ONVIF.ORG/location/floor/R5"}), true},
      {"a path's case matters", probe({}, {"onvif://www.onvif.org/location/floor/r5"}), false},
      {"a segment's prefix is no match", probe({}, {"onvif://www.onvif.org/hardware/LQ"}), false},
      {"the hardware", probe({}, {"onvif://www.onvif.org/hardware/LQ-5810A"}), true},
      {"percent-encoding either way", probe({}, {"onvif://www.onvif.org/name/Front%20door"}), true},
      {"a longer path than any scope", probe({}, {"onvif://www.onvif.org/hardware/LQ-5810A/x"}), false},
      {"dot segments", probe({}, {"onvif://www.onvif.org/location/country/../country"}), false},
      {"one scope of two missing", probe({}, {"onvif://www.onvif.org/hardware", "onvif://other/x"}), false},
      {"type and scope", probe({DeviceType()}, {"onvif://www.onvif.org/name"}), true},
      {"a matching type, another scope", probe({DeviceType()}, {"onvif://www.onvif.org/name/Back"}), false},
      {"strcmp0, the same text",
       probe({}, {"onvif://www.onvif.org/hardware/LQ-5810A"}, std::string(kMatchByStrcmp0)), true},
      {"strcmp0, a prefix", probe({}, {"onvif://www.onvif.org/hardware"}, std::string(kMatchByStrcmp0)),
       false},
      {"an unknown rule", probe({}, {"onvif://www.onvif.org/hardware"}, "urn:rule"), std::nullopt},
      {"an unknown rule without scopes", probe({}, {}, "urn:rule"), true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Matches(c.probe, Camera()), c.match) << c.what;
}

TEST(WsDiscovery, ScopesCarryAnyValueAsOneSegment) {
  EXPECT_EQ(OnvifScope("name", "Front door/1 ü"), "onvif://www.onvif.org/name/Front%20door%2F1%20%C3%BC");
  const std::vector<std::string> scopes = {
      "onvif://www.onvif.org/hardware/LQ-5810A", OnvifScope("name", "Front door/1 ü"),
      "onvif://www.onvif.org/location/country/china", "ONVIF://www.onvif.org/macaddress/00-40-8C-12-34-56"};
  EXPECT_EQ(OnvifScopeValue(scopes, "name"), "Front door/1 ü");
  EXPECT_EQ(OnvifScopeValue(scopes, "location"), "country/china");
  EXPECT_EQ(OnvifScopeValue(scopes, "MacAddress"), "00-40-8C-12-34-56");
  EXPECT_EQ(OnvifScopeValue(scopes, "Profile"), std::nullopt);
  EXPECT_EQ(OnvifScopeValue({"onvif://other.org/name/x", "name/x"}, "name"), std::nullopt);
}

TEST(WsDiscovery, MessageIdsAreFreshUuidUrns) {
  const auto first = NewUuidUrn();
  EXPECT_EQ(first.size(), 45u);
  EXPECT_EQ(first.substr(0, 9), "urn:uuid:");
  EXPECT_EQ(first[23], '4');
  EXPECT_NE(first, NewUuidUrn());
}

} // namespace
