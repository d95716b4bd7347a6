// The camera's rules for UsernameTokens beyond the digest, on a clock the test sets.
#include "camsim/onvif/token_rules.h"

#include <gtest/gtest.h>

namespace camsim {
namespace {

using namespace std::chrono_literals;
using TimePoint = TokenRules::TimePoint;

const TimePoint kNow = TimePoint{} + 100'000h;

TEST(TokenRules, NonceCreatedAndTheWindowOfTheCamerasClock) {
  TokenRules rules;
  const struct {
    bool nonce;
    std::optional<TimePoint> created;
    TokenVerdict verdict;
  } cases[] = {
      {true, kNow, TokenVerdict::kFresh},
      {true, kNow - TokenRules::kWindow, TokenVerdict::kFresh},
      {true, kNow + TokenRules::kWindow, TokenVerdict::kFresh},
      {true, kNow - TokenRules::kWindow - 1s, TokenVerdict::kStale},
      {true, kNow + TokenRules::kWindow + 1s, TokenVerdict::kStale},
      {false, kNow, TokenVerdict::kNoNonceOrCreated},
      {true, std::nullopt, TokenVerdict::kNoNonceOrCreated},
  };
  for (const auto &c : cases)
    EXPECT_EQ(rules.Admit(c.nonce, c.created, kNow), c.verdict);
}

TEST(TokenRules, ANonceIsTakenAgainOnlyFromItsOwnClientWithinTheWindow) {
  TokenRules rules;
  EXPECT_EQ(rules.Remember("n1", "admin", "192.168.1.10", kNow, kNow), TokenVerdict::kFresh);
  // The same client's session: one nonce, creation times a few milliseconds apart.
  EXPECT_EQ(rules.Remember("n1", "admin", "192.168.1.10", kNow + 3ms, kNow + 1s), TokenVerdict::kReused);
  // Someone who recorded it, from elsewhere or for another user.
  EXPECT_EQ(rules.Remember("n1", "admin", "192.168.1.11", kNow, kNow + 2s), TokenVerdict::kReplayed);
  EXPECT_EQ(rules.Remember("n1", "viewer", "192.168.1.10", kNow, kNow + 2s), TokenVerdict::kReplayed);
  // Once the window no longer holds its first use, not even its own client.
  EXPECT_EQ(rules.Remember("n1", "admin", "192.168.1.10", kNow + TokenRules::kWindow,
                           kNow + TokenRules::kWindow + 1s),
            TokenVerdict::kReplayed);
  EXPECT_EQ(rules.Remember("n2", "admin", "192.168.1.11", kNow, kNow), TokenVerdict::kFresh);
}

TEST(TokenRules, AFullMemoryForgetsTheOldestFirst) {
  TokenRules rules;
  for (std::size_t i = 0; i < TokenRules::kCapacity; ++i)
    ASSERT_EQ(
        rules.Remember("n" + std::to_string(i), "admin", "a", kNow + std::chrono::milliseconds(i), kNow),
        TokenVerdict::kFresh);
  EXPECT_EQ(rules.Remember("new", "admin", "a", kNow + 1h, kNow), TokenVerdict::kFresh);
  // The oldest was forgotten; the next oldest is still known.
  EXPECT_EQ(rules.Remember("n0", "admin", "b", kNow, kNow), TokenVerdict::kFresh);
  EXPECT_EQ(rules.Remember("n2", "admin", "b", kNow, kNow), TokenVerdict::kReplayed);
}

} // namespace
} // namespace camsim
