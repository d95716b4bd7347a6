#include "sdk/onvif/username_token.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace sdk::onvif;
using namespace std::chrono;

// Worked by hand from the definition: SHA-1 over "0123456789abcdef" "2027-01-02T03:04:05.678Z" "s3cr&t".
constexpr char kNonce[] = "0123456789abcdef";
constexpr char kNonceBase64[] = "MDEyMzQ1Njc4OWFiY2RlZg==";
constexpr char kCreated[] = "2027-01-02T03:04:05.678Z";
constexpr char kPassword[] = "s3cr&t";
constexpr char kDigest[] = "XfCPUh78bJGmGByO8O4LFjt+yv4=";

std::string RequestWith(const std::string &token) {
  return R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Header>)"
         R"(<wsse:Security xmlns:wsse="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd" )"
         R"(xmlns:wsu="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd">)"
         R"(<wsse:UsernameToken>)" +
         token + R"(</wsse:UsernameToken></wsse:Security></s:Header><s:Body/></s:Envelope>)";
}

std::optional<UsernameToken> Parse(const std::string &message) {
  std::string error;
  auto envelope = Envelope::Parse(message, error);
  EXPECT_TRUE(envelope) << error;
  return envelope ? ParseUsernameToken(*envelope) : std::nullopt;
}

TEST(UsernameToken, DigestMatchesTheWorkedVector) {
  EXPECT_EQ(PasswordDigest(kNonce, kCreated, kPassword), kDigest);
  const UsernameToken token{"admin", PasswordType::kDigest, kDigest, kNonce, kCreated};
  EXPECT_TRUE(CheckPasswordDigest(token, kPassword));
  EXPECT_FALSE(CheckPasswordDigest(token, "s3cr&T"));
  EXPECT_FALSE(CheckPasswordDigest(token, ""));
}

TEST(UsernameToken, CheckRefusesTokensThatProveNothing) {
  const UsernameToken good{"admin", PasswordType::kDigest, kDigest, kNonce, kCreated};
  UsernameToken noNonce = good, noCreated = good, text = good, otherCreated = good, shortDigest = good;
  noNonce.nonce.reset();
  noCreated.created.reset();
  text.passwordType = PasswordType::kText;
  text.password = kPassword;
  otherCreated.created = "2027-01-02T03:04:05.679Z";
  shortDigest.password.pop_back();
  for (const auto *token : {&noNonce, &noCreated, &text, &otherCreated, &shortDigest})
    EXPECT_FALSE(CheckPasswordDigest(*token, kPassword)) << token->password;
}

TEST(UsernameToken, MadeTokenSurvivesTheEnvelope) {
  const auto created = sys_days(2027y / 1 / 2) + 3h + 4min + 5s + 678ms;
  auto token = MakeUsernameToken("admin", kPassword, created);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->created, kCreated);
  EXPECT_EQ(token->nonce->size(), kNonceSize);
  auto again = MakeUsernameToken("admin", kPassword, created);
  EXPECT_NE(again->nonce, token->nonce);

  EnvelopeBuilder builder;
  AddSecurityHeader(builder, *token);
  builder.AddBody(kDevice, "GetUsers");
  auto parsed = Parse(builder.Serialize());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, *token);
  EXPECT_TRUE(CheckPasswordDigest(*parsed, kPassword));
}

TEST(UsernameToken, ReadsWhatClientsSend) {
  const std::string password = std::string("<wsse:Password Type=\"") + std::string(kPasswordDigestType) +
                               "\">" + kDigest + "</wsse:Password>";
  const struct {
    const char *what;
    std::string token;
    std::optional<UsernameToken> expected;
  } cases[] = {
      {"complete",
       "<wsse:Username>admin</wsse:Username>" + password + "<wsse:Nonce>" + kNonceBase64 +
           "</wsse:Nonce><wsu:Created>" + kCreated + "</wsu:Created>",
       UsernameToken{"admin", PasswordType::kDigest, kDigest, kNonce, kCreated}},
      {"nonce wrapped over lines, Created in wsse",
       "<wsse:Username>admin</wsse:Username>" + password +
           "<wsse:Nonce>MDEyMzQ1Njc4\n OWFiY2RlZg==</wsse:Nonce>"
           "<wsse:Created>" +
           kCreated + "</wsse:Created>",
       UsernameToken{"admin", PasswordType::kDigest, kDigest, kNonce, kCreated}},
      {"no nonce, no created", "<wsse:Username>admin</wsse:Username>" + password,
       UsernameToken{"admin", PasswordType::kDigest, kDigest, std::nullopt, std::nullopt}},
      {"no Type means text", "<wsse:Username>admin</wsse:Username><wsse:Password>pw</wsse:Password>",
       UsernameToken{"admin", PasswordType::kText, "pw", std::nullopt, std::nullopt}},
      {"unknown type", "<wsse:Username>a</wsse:Username><wsse:Password Type=\"x\">pw</wsse:Password>",
       UsernameToken{"a", PasswordType::kOther, "pw", std::nullopt, std::nullopt}},
      {"nonce not Base64",
       "<wsse:Username>admin</wsse:Username>" + password + "<wsse:Nonce>abc!</wsse:Nonce>", std::nullopt},
      {"no password", "<wsse:Username>admin</wsse:Username>", std::nullopt},
      {"no username", password, std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Parse(RequestWith(c.token)), c.expected) << c.what;
  EXPECT_FALSE(
      Parse(R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body/></s:Envelope>)"));
}

TEST(Base64, DecodesOnlyWellFormedText) {
  const struct {
    const char *text;
    std::optional<std::string> bytes;
  } cases[] = {
      {"", ""},
      {"YQ==", "a"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      {"YW Jj\n", "abc"},
      {"YQ=", std::nullopt},
      {"Y===", std::nullopt},
      {"Y=Jj", std::nullopt},
      {"YW-j", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  EXPECT_EQ(Base64Encode("abc"), "YWJj");
}

TEST(DateTime, ParsesZonesAndFractionsAndRefusesTheRest) {
  const auto base = sys_days(2027y / 1 / 2) + 3h + 4min + 5s;
  const struct {
    const char *text;
    std::optional<system_clock::time_point> when;
  } cases[] = {
      {"2027-01-02T03:04:05Z", base},
      {"2027-01-02T03:04:05.678Z", base + 678ms},
      {"2027-01-02T03:04:05.6789123Z", base + 678ms},
      {"2027-01-02T05:04:05+02:00", base},
      {"2027-01-01T23:04:05-04:00", base},
      {"2027-01-02T03:04:05", std::nullopt},
      {"9999-01-02T03:04:05Z", std::nullopt}, // past what the clock's time points hold
      {"1899-12-31T23:59:59Z", std::nullopt},
      {"2027-02-31T03:04:05Z", std::nullopt},
      {"2027-01-02T03:04:05.Z", std::nullopt},
      {"2027-01-02 03:04:05Z", std::nullopt},
      {"2027-1-02T03:04:05Z", std::nullopt},
      {"2027-01-02T03:04:05Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseDateTime(c.text), c.when) << c.text;
  EXPECT_EQ(FormatDateTime(base + 7ms), "2027-01-02T03:04:05.007Z");
}

} // namespace
