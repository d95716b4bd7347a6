/*
 * Runs both sides of an SRP login in one process and compares what they arrive at. The order is
 * fixed: the client takes the server's salt and public value and returns a proof, the server
 * checks it and returns its own, and the client checks that in turn. The published vectors pin
 * down the arithmetic on the 1024-bit group, and the default group is used for most of the
 * behaviour around it, such as wrong passwords and altered proofs.
 */
#include "sdk/protocol/srp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace sdk::protocol {
namespace {

// Skips everything that is not a hex digit, so the vectors can keep their groups of eight. An odd
// number of digits gets a zero in front: "ABC" becomes 0A BC.
Bytes Hex(std::string_view text) {
  Bytes out;
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c)))
      digits += c;
  if (digits.size() % 2)
    digits.insert(digits.begin(), '0');
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// The published test vectors for the 1024-bit group with SHA-1.
struct Rfc5054 {
  const char *user = "alice";
  const char *password = "password123";
  Bytes salt = Hex("BEB25379 D1A8581E B5A72767 3A2441EE");
  Bytes k = Hex("7556AA04 5AEF2CDD 07ABAF0F 665C3E81 8913186F");
  Bytes x = Hex("94B7555A ABE9127C C58CCF49 93DB6CF8 4D16C124");
  Bytes v = Hex("7E273DE8 696FFC4F 4E337D05 B4B375BE B0DDE156 9E8FA00A 9886D812 9BADA1F1 822223CA 1A605B53"
                "0E379BA4 729FDC59 F105B478 7E5186F5 C671085A 1447B52A 48CF1970 B4FB6F84 00BBF4CE BFBB1681"
                "52E08AB5 EA53D15C 1AFF87B2 B9DA6E04 E058AD51 CC72BFC9 033B564E 26480D78 E955A5E2 9E7AB245"
                "DB2BE315 E2099AFB");
  Bytes a = Hex("60975527 035CF2AD 1989806F 0407210B C81EDC04 E2762A56 AFD529DD DA2D4393");
  Bytes b = Hex("E487CB59 D31AC550 471E81F0 0F6928E0 1DDA08E9 74A004F4 9E61F5D1 05284D20");
  Bytes clientPublic =
      Hex("61D5E490 F6F1B795 47B0704C 436F523D D0E560F0 C64115BB 72557EC4 4352E890 3211C046 92272D8B 2D1A5358"
          "A2CF1B6E 0BFCF99F 921530EC 8E393561 79EAE45E 42BA92AE ACED8251 71E1E8B9 AF6D9C03 E1327F44 BE087EF0"
          "6530E69F 66615261 EEF54073 CA11CF58 58F0EDFD FE15EFEA B349EF5D 76988A36 72FAC47B 0769447B");
  Bytes serverPublic =
      Hex("BD0C6151 2C692C0C B6D041FA 01BB152D 4916A1E7 7AF46AE1 05393011 BAF38964 DC46A067 0DD125B9 5A981652"
          "236F99D9 B681CBF8 7837EC99 6C6DA044 53728610 D0C6DDB5 8B318885 D7D82C7F 8DEB75CE 7BD4FBAA 37089E6F"
          "9C6059F3 88838E7A 00030B33 1EB76840 910440B1 B27AAEAE EB4012B7 D7665238 A8E3FB00 4B117B58");
  Bytes u = Hex("CE38B959 3487DA98 554ED47D 70A7AE5F 462EF019");
  Bytes premaster =
      Hex("B0DC82BA BCF30674 AE450C02 87745E79 90A3381F 63B387AA F271A10D 233861E3 59B48220 F7C4693C 9AE12B0A"
          "6F67809F 0876E2D0 13800D6C 41BB59B6 D5979B5C 00A172B4 A2A5903A 0BDCAF8A 709585EB 2AFAFA8F 3499B200"
          "210DCC1F 10EB3394 3CD67FC8 8A2F39A4 BE5BEC4E C0A3212D C346D7E4 74B29EDE 8A469FFE CA686E5A");
};

TEST(Srp, PublishedVectorsForEachValue) {
  const Rfc5054 t;
  const auto &params = Srp1024Sha1Parameters();
  // Each intermediate value is checked by itself first, so a failure points at the step that broke
  // and not just at a key that differs.
  EXPECT_EQ(SrpMultiplier(params), t.k);
  EXPECT_EQ(SrpPrivateValue(params, t.salt, t.user, t.password), t.x);
  EXPECT_EQ(ComputeSrpVerifier(params, t.user, t.password, t.salt), t.v);
  EXPECT_EQ(SrpScrambler(params, t.clientPublic, t.serverPublic), t.u);

  // The last argument fixes the private value, so that the public keys can be compared with the
  // published ones. The other tests leave it out.
  SrpClient client(params, t.user, t.password, t.a);
  SrpServer server(params, t.user, {t.salt, t.v}, t.b);
  EXPECT_EQ(client.PublicKey(), t.clientPublic);
  EXPECT_EQ(server.PublicKey(), t.serverPublic);

  auto proof = client.ProcessChallenge(server.Salt(), server.PublicKey());
  ASSERT_TRUE(proof);
  // The secret can be read only after the challenge has been processed, and the server's only
  // after VerifyClient, hence the order of these checks.
  EXPECT_EQ(client.PremasterSecret(), t.premaster);
  auto serverProof = server.VerifyClient(client.PublicKey(), *proof);
  ASSERT_TRUE(serverProof);
  EXPECT_EQ(server.PremasterSecret(), t.premaster);
  // The proofs have no expected bytes here; each one counts as right when the other side accepts
  // it.
  EXPECT_TRUE(client.VerifyServerProof(*serverProof));
  EXPECT_EQ(client.SessionKey(), server.SessionKey());
}

TEST(Srp, DefaultGroupAgreesOnKeyWithTheRightPassword) {
  const auto &params = DefaultSrpParameters();
  const auto stored = MakeSrpVerifier(params, "admin", "correct horse");
  EXPECT_EQ(stored.salt.size(), kSrpSaltSize);
  // 256 bytes are 2048 bits, the size of the default group.
  EXPECT_EQ(stored.verifier.size(), 256u);

  SrpClient client(params, "admin", "correct horse");
  SrpServer server(params, "admin", stored);
  auto proof = client.ProcessChallenge(server.Salt(), server.PublicKey());
  ASSERT_TRUE(proof);
  auto serverProof = server.VerifyClient(client.PublicKey(), *proof);
  ASSERT_TRUE(serverProof);
  EXPECT_TRUE(client.VerifyServerProof(*serverProof));
  EXPECT_EQ(client.SessionKey(), server.SessionKey());
  // Both sides must end with the same key, and its 32 bytes are what the session ciphers in the
  // protocol tests are built with.
  EXPECT_EQ(client.SessionKey().size(), 32u);
}

TEST(Srp, RefusesWrongPasswordAndWrongUser) {
  const auto &params = DefaultSrpParameters();
  const auto stored = MakeSrpVerifier(params, "admin", "right");
  struct Case {
    const char *user;
    // Password and user name both count letter by letter, case included, and an empty password is
    // tried like any other.
    const char *password;
  } cases[] = {{"admin", "wrong"}, {"admin", "Right"}, {"Admin", "right"}, {"admin", ""}};
  for (const auto &c : cases) {
    SrpClient client(params, c.user, c.password);
    SrpServer server(params, "admin", stored);
    auto proof = client.ProcessChallenge(server.Salt(), server.PublicKey());
    // The client cannot tell that its password is wrong: it still produces a proof, and only the
    // server's check fails.
    ASSERT_TRUE(proof);
    EXPECT_FALSE(server.VerifyClient(client.PublicKey(), *proof)) << c.user << "/" << c.password;
    // After a refusal the server must hold no session key that a caller could go on to use.
    EXPECT_TRUE(server.SessionKey().empty());
  }
}

TEST(Srp, RefusesPublicValuesThatAreZeroModuloTheGroup) {
  const auto &params = Srp1024Sha1Parameters();
  const Rfc5054 t;
  // The prime itself is zero modulo the group, just like a plain 0, though its bytes are not zero.
  Bytes n = Hex(params.primeHex);
  Bytes zero = {0};
  // One byte longer than the prime, so it is refused as out of range and not silently reduced.
  Bytes tooLong(n.size() + 1, 1);
  // A public value of zero would make the shared secret the same whatever the password is, so both
  // sides must stop before they compute anything from it.
  for (const Bytes &bad : {n, zero, tooLong, Bytes{}}) {
    SrpClient client(params, t.user, t.password);
    EXPECT_FALSE(client.ProcessChallenge(t.salt, bad));
    SrpServer server(params, t.user, {t.salt, t.v});
    // Twenty bytes is the length of a SHA-1 digest, so the proof has a plausible size and the
    // public value is what gets refused.
    EXPECT_FALSE(server.VerifyClient(bad, Bytes(20, 0)));
  }
}

TEST(Srp, ClientRefusesAServerProofThatDoesNotFit) {
  const auto &params = DefaultSrpParameters();
  SrpClient client(params, "admin", "pw");
  SrpServer server(params, "admin", MakeSrpVerifier(params, "admin", "pw"));
  // Before the challenge there is nothing to check against.
  EXPECT_FALSE(client.VerifyServerProof(Bytes(32, 0)));
  auto proof = client.ProcessChallenge(server.Salt(), server.PublicKey());
  ASSERT_TRUE(proof);
  // Taken without a check because user and password are right, so the server has to answer with a
  // proof.
  auto serverProof = *server.VerifyClient(client.PublicKey(), *proof);
  Bytes altered = serverProof;
  // A single changed bit is enough to refuse the proof.
  altered[0] ^= 1;
  EXPECT_FALSE(client.VerifyServerProof(altered));
  // A correct beginning is not enough: the length has to match as well.
  EXPECT_FALSE(client.VerifyServerProof(Bytes(serverProof.begin(), serverProof.end() - 1)));
  // The failed attempts above must not spoil the client's state, so the genuine proof is still
  // accepted.
  EXPECT_TRUE(client.VerifyServerProof(serverProof));
}

TEST(Srp, FreshSaltsMakeDifferentVerifiers) {
  const auto &params = DefaultSrpParameters();
  // User and password are the same both times, so the difference can come only from the salt drawn
  // on each call.
  EXPECT_NE(MakeSrpVerifier(params, "admin", "pw"), MakeSrpVerifier(params, "admin", "pw"));
}

} // namespace
} // namespace sdk::protocol
