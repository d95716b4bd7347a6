// What the shared table cannot show: the command line's own way of choosing (the plan chooses), and the
// key and password rules with their texts.
#include "cli/plan.h"

#include <gtest/gtest.h>

namespace {

using cli::KeyRuleForMode;

TEST(ParseAddressFile, WithoutAChoiceThePlanChoosesAmongTheListedCameras) {
  const std::vector<cli::ListedCamera> listed = {{"02-4C-51-00-00-01", "Door", "192.168.1.64"},
                                                 {"02-4C-51-00-00-02", "Yard", "192.168.1.64"}};
  const auto plan = cli::ParseAddressFile("02-4c-51-00-00-02,192.168.1.70\n", listed, std::nullopt,
                                          {"", "255.255.255.0", "", "", ""});
  EXPECT_TRUE(plan.errors.empty());
  ASSERT_EQ(plan.rows.size(), 1u);
  EXPECT_EQ(plan.rows[0].mac, "02-4C-51-00-00-02"); // the listed spelling, which the libraries match
}

TEST(CheckKey, TheRulesOfEachSecurityModeWithTheirTexts) {
  struct Case {
    std::uint32_t mode;
    std::string key;
    std::string problem;
  } cases[] = {
      {1, std::string(33, 'k'), ""},
      {1, std::string(34, 'k'), "The key is too long: 34 characters, at most 33 allowed."},
      {4, std::string(7, 'k'), "The key is too short: 7 characters, at least 8 needed."},
      {2, std::string(63, 'k'), ""},
      {2, "\xc3\xa9",
       "The key is too short: 2 bytes (letters beyond A\u2013Z count 2 or more), at least 8 needed."},
      {0, "", ""},
      {3, std::string(200, 'k'), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(cli::CheckKey(KeyRuleForMode(c.mode), c.key), c.problem) << c.mode << " " << c.key.size();
  // Two networks of one name, WEP and WPA: both rules hold.
  const auto both = cli::Combine(KeyRuleForMode(1), KeyRuleForMode(2));
  EXPECT_EQ(cli::CheckKey(both, std::string(34, 'k')),
            "The key is too long: 34 characters, at most 33 allowed.");
}

TEST(CheckNewPassword, EmptyAndLongerThanTheCameraKeeps) {
  EXPECT_EQ(cli::CheckNewPassword(""), "Choose a new password.");
  EXPECT_EQ(cli::CheckNewPassword(std::string(16, 'p')), "");
  EXPECT_EQ(cli::CheckNewPassword(std::string(17, 'p')),
            "Too long: 17 characters, the camera keeps at most 16.");
  EXPECT_EQ(cli::CheckNewPassword(std::string(8, 'p') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
            "Too long: 18 bytes, the camera keeps at most 16 (letters beyond A\u2013Z count 2 or more).");
}

} // namespace
