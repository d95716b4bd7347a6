/*
 * Checks how ONVIF device messages are written and read, and the tables and rules that go with
 * them. Round trips write a message with an EnvelopeBuilder, cut its body out of the serialized
 * text and parse that again inside a fresh envelope, so the readers see parsed XML and not the
 * builder's own tree. Hand-written requests cover what clients send in practice and what the
 * readers must refuse. A reader refuses by returning an empty result, which is why each result is
 * asserted before it is dereferenced.
 */
#include "sdk/onvif/device_messages.h"
#include "sdk/onvif/username_token.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sdk::onvif;

// The body element of a request as a client writes it.
struct Request {
  explicit Request(const std::string &body) {
    std::string error;
    envelope = Envelope::Parse(R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope" )"
                               R"(xmlns:tds="http://www.onvif.org/ver10/device/wsdl" )"
                               R"(xmlns:tt="http://www.onvif.org/ver10/schema"><s:Body>)" +
                                   body + "</s:Body></s:Envelope>",
                               error);
    // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a constructor.
    // Body() relies on this parse having succeeded.
    EXPECT_TRUE(envelope) << error;
  }
  // Treat the node as borrowed from the envelope: keep the Request alive while using it. A
  // temporary Request works inside a single call, since it lives to the end of the full
  // expression.
  const xmlNode *Body() const { return envelope->BodyElement(); }
  std::optional<Envelope> envelope;
};

// What a builder wrote, read back as the other side reads it.
struct Written {
  explicit Written(const EnvelopeBuilder &builder) : request(ExtractBody(builder.Serialize())) {}
  static std::string ExtractBody(const std::string &text) {
    // The 8 is the length of the opening tag, so the cut starts just after it. The fragment loses
    // the builder's namespace declarations, and the prefixes s, tds and tt resolve again only
    // because Request declares the same ones.
    const auto begin = text.find("<s:Body>") + 8;
    return text.substr(begin, text.find("</s:Body>") - begin);
  }
  Request request;
};

TEST(DeviceMessages, TheTableFollowsTheOperationsAndTheirAccessClasses) {
  for (const auto &info : kOperations) {
    // Comparing addresses proves that the lookup returns this very entry, so an entry out of step
    // with its operation fails even if its contents look alike.
    EXPECT_EQ(&Info(info.operation), &info) << info.request;
    EXPECT_EQ(FindOperation(info.service.uri, info.request), &info);
  }
  EXPECT_EQ(FindOperation(kMedia.uri, "GetUsers"), nullptr) << "the namespace is part of the name";
  EXPECT_EQ(Info(Operation::kGetSystemDateAndTime).access, AccessClass::kPreAuth);
  EXPECT_EQ(Info(Operation::kGetUsers).access, AccessClass::kReadSystemSecret);
  EXPECT_EQ(Info(Operation::kSystemReboot).access, AccessClass::kUnrecoverable);
  EXPECT_EQ(ResponseName(Info(Operation::kGetDNS)), "GetDNSResponse");
  // Who may do what.
  const struct {
    UserLevel level;
    AccessClass access;
    bool granted;
  } grants[] = {
      {UserLevel::kAnonymous, AccessClass::kPreAuth, true},
      {UserLevel::kAnonymous, AccessClass::kReadSystem, false},
      {UserLevel::kUser, AccessClass::kReadSystem, true},
      {UserLevel::kUser, AccessClass::kReadMedia, true},
      {UserLevel::kUser, AccessClass::kReadSystemSecret, false},
      {UserLevel::kOperator, AccessClass::kReadSystemSensitive, true},
      {UserLevel::kOperator, AccessClass::kWriteSystem, false},
      {UserLevel::kAdministrator, AccessClass::kUnrecoverable, true},
  };
  // The rows sit on both sides of each limit: a user reads system and media data but no secrets,
  // and an operator reads sensitive data but may not write to the system.
  for (const auto &g : grants)
    EXPECT_EQ(Grants(g.level, g.access), g.granted) << UserLevelName(g.level);
}

TEST(DeviceMessages, NetworkInterfaceChangeRoundTripsAndReadsClientsNamespaces) {
  EnvelopeBuilder builder;
  // The SSID holds five bytes, three letters and a two-byte UTF-8 character, so a reader that
  // counts characters or drops non-ASCII bytes fails the comparison below.
  const NetworkInterfaceChange change{"wlan0", true, false, Ipv4Address{"192.168.1.70", 24},
                                      Dot11Join{std::string("caf\xc3\xa9", 5), "PSK", "a passphrase"}};
  // The last argument picks the request element; the test of answers passes true to get the
  // response element.
  WriteNetworkInterfaceChange(builder, AddOperationBody(builder, Operation::kSetNetworkInterfaces, false),
                              change);
  Written written(builder);
  auto read = ReadNetworkInterfaceChange(written.request.Body());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->token, "wlan0");
  EXPECT_EQ(read->enabled, true);
  EXPECT_EQ(read->dhcp, false);
  EXPECT_EQ(read->manual->address, "192.168.1.70");
  EXPECT_EQ(read->manual->prefixLength, 24);
  EXPECT_EQ(read->dot11->ssid, change.dot11->ssid);
  EXPECT_EQ(read->dot11->passphrase, "a passphrase");

  // onvif-util puts tt: on the request's own children.
  Request quirk(
      "<tds:SetNetworkInterfaces><tt:InterfaceToken>eth0</tt:InterfaceToken><tt:NetworkInterface>"
      "<tt:IPv4><tt:Manual><tt:Address>10.1.2.3</tt:Address><tt:PrefixLength>8</tt:PrefixLength></tt:Manual>"
      "</tt:IPv4></tt:NetworkInterface></tds:SetNetworkInterfaces>");
  read = ReadNetworkInterfaceChange(quirk.Body());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->token, "eth0");
  // The request has no DHCP element, and leaving it out must not turn DHCP on.
  EXPECT_FALSE(read->dhcp);
  EXPECT_EQ(read->manual->address, "10.1.2.3");

  // In turn: no interface token, a DHCP value that is not a boolean, a prefix length above 32, and
  // an SSID that is not hexadecimal, the form the ONVIF schema gives it.
  for (const char *bad :
       {"<tds:SetNetworkInterfaces><tds:NetworkInterface/></tds:SetNetworkInterfaces>",
        "<tds:SetNetworkInterfaces><tds:InterfaceToken>eth0</tds:InterfaceToken><tds:NetworkInterface>"
        "<tt:IPv4><tt:DHCP>maybe</tt:DHCP></tt:IPv4></tds:NetworkInterface></tds:SetNetworkInterfaces>",
        "<tds:SetNetworkInterfaces><tds:InterfaceToken>eth0</tds:InterfaceToken><tds:NetworkInterface>"
        "<tt:IPv4><tt:Manual><tt:Address>10.1.2.3</tt:Address><tt:PrefixLength>33</tt:PrefixLength>"
        "</tt:Manual></tt:IPv4></tds:NetworkInterface></tds:SetNetworkInterfaces>",
        "<tds:SetNetworkInterfaces><tds:InterfaceToken>wlan0</tds:InterfaceToken><tds:NetworkInterface>"
        "<tt:Extension><tt:Dot11><tt:SSID>zz</tt:SSID><tt:Security><tt:Mode>None</tt:Mode></tt:Security>"
        "</tt:Dot11></tt:Extension></tds:NetworkInterface></tds:SetNetworkInterfaces>"})
    EXPECT_FALSE(ReadNetworkInterfaceChange(Request(bad).Body())) << bad;
}

TEST(DeviceMessages, AnswersReadBackOnTheClientsSide) {
  EnvelopeBuilder builder;
  xmlNode *body = AddOperationBody(builder, Operation::kGetNetworkInterfaces, true);
  NetworkInterface wired;
  wired.token = "eth0";
  wired.hwAddress = "02:4c:51:00:00:01";
  wired.dhcp = true;
  // Only the DHCP address is set. The manual one must read back as absent, so the two sources of
  // an address are not mixed up.
  wired.fromDhcp = Ipv4Address{"192.168.1.100", 24};
  WriteNetworkInterface(builder, body, wired);
  Written written(builder);
  // In an answer the interface sits one level down, inside the response element, so it has to be
  // looked up first.
  auto read = ReadNetworkInterface(FindChild(written.request.Body(), "NetworkInterfaces"));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->dhcp);
  EXPECT_EQ(read->fromDhcp->address, "192.168.1.100");
  EXPECT_FALSE(read->manual);
  EXPECT_EQ(read->hwAddress, "02:4c:51:00:00:01");
}

TEST(DeviceMessages, DnsUsersAndDatesAsClientsSendThem) {
  // SetDNS without its required FromDHCP, as onvif-util sends it, reads as manual servers.
  auto dns = ReadDnsInformation(
      Request("<tds:SetDNS><tds:DNSManual><tt:Type>IPv4</tt:Type><tt:IPv4Address>192.168.1.53"
              "</tt:IPv4Address></tds:DNSManual></tds:SetDNS>")
          .Body());
  ASSERT_TRUE(dns);
  EXPECT_FALSE(dns->fromDhcp);
  EXPECT_EQ(dns->servers, std::vector<std::string>{"192.168.1.53"});
  // A server of type IPv6 makes the whole request unreadable; it is not skipped to leave an empty
  // list.
  EXPECT_FALSE(
      ReadDnsInformation(Request("<tds:SetDNS><tds:DNSManual><tt:Type>IPv6</tt:Type><tt:IPv6Address>::1"
                                 "</tt:IPv6Address></tds:DNSManual></tds:SetDNS>")
                             .Body()));

  // A password keeps its spaces; a user level must be one of ONVIF's.
  Request users(
      "<tds:CreateUsers><tds:User><tt:Username> ann </tt:Username><tt:Password> two words </tt:Password>"
      "<tt:UserLevel>Operator</tt:UserLevel></tds:User><tds:User><tt:Username>bo</tt:Username>"
      "<tt:UserLevel>Root</tt:UserLevel></tds:User></tds:CreateUsers>");
  const auto records = FindChildren(users.Body(), "User");
  ASSERT_EQ(records.size(), 2u);
  auto ann = ReadUser(records[0]);
  ASSERT_TRUE(ann);
  // The user name loses its outer spaces while the password below keeps them, since there they may
  // be part of the secret.
  EXPECT_EQ(ann->username, "ann");
  EXPECT_EQ(ann->password, " two words ");
  EXPECT_EQ(ann->level, UserLevel::kOperator);
  // Each record is read by itself, so the unknown level refuses this user without affecting the
  // one before.
  EXPECT_FALSE(ReadUser(records[1]));

  EnvelopeBuilder builder;
  const auto when = *ParseDateTime("2030-06-01T01:02:03Z");
  WriteSystemDateTime(builder, AddOperationBody(builder, Operation::kSetSystemDateAndTime, false), "",
                      {false, true, "CET-1", when});
  auto date = ReadSystemDateTime(Written(builder).request.Body());
  ASSERT_TRUE(date);
  EXPECT_FALSE(date->ntp);
  EXPECT_TRUE(date->daylightSavings);
  EXPECT_EQ(date->timeZone, "CET-1");
  EXPECT_EQ(date->utc, when);
  // Hour 25 is the one field out of range here, and it is enough to refuse the request.
  EXPECT_FALSE(
      ReadSystemDateTime(Request("<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType>"
                                 "<tds:UTCDateTime><tt:Time><tt:Hour>25</tt:Hour><tt:Minute>0</tt:Minute>"
                                 "<tt:Second>0</tt:Second></tt:Time><tt:Date><tt:Year>2030</tt:Year>"
                                 "<tt:Month>1</tt:Month><tt:Day>1</tt:Day></tt:Date></tds:UTCDateTime>"
                                 "</tds:SetSystemDateAndTime>")
                             .Body()));
}

TEST(DeviceMessages, PasswordRulesAndMasks) {
  // At least 8 characters, one of each required kind, and no user name inside the password.
  const PasswordComplexity rules{8, 1, 1, 1, true};
  const struct {
    const char *password;
    bool keeps;
  } cases[] = {{"Aa1!aaaa", true},  {"Aa1!aaa", false},  {"aa1!aaaa", false},
               {"Aa!aaaaa", false}, {"Aa1aaaaa", false}, {"Aa1!admin", false}};
  // The first password just meets the rules. The others each break one: 7 characters, no capital,
  // no digit, no special character, and the user name inside. A broken rule makes the result true,
  // hence the negation.
  for (const auto &c : cases)
    EXPECT_EQ(!PasswordRuleBroken(rules, "admin", c.password), c.keeps) << c.password;

  EXPECT_EQ(PrefixLength("255.255.255.0"), 24);
  // Zero is a valid length and must stay distinct from the empty result, which marks a mask whose
  // one bits are not contiguous or an octet above 255.
  EXPECT_EQ(PrefixLength("0.0.0.0"), 0);
  EXPECT_EQ(PrefixLength("255.0.255.0"), std::nullopt);
  EXPECT_EQ(PrefixLength("255.255.255.256"), std::nullopt);
  EXPECT_EQ(MaskOfPrefix(24), "255.255.255.0");
  EXPECT_EQ(MaskOfPrefix(32), "255.255.255.255");
  // The edge case for shift arithmetic: shifting a 32-bit value by 32 is undefined in C++, so a
  // prefix of 0 can't be left to a plain shift.
  EXPECT_EQ(MaskOfPrefix(0), "0.0.0.0");
}

} // namespace
