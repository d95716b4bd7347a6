/*
 * Checks that MAC addresses are written as upper-case pairs with dashes and read back in either
 * case, and in no other form.
 */
#include "sdk/protocol/mac_text.h"

#include <gtest/gtest.h>

namespace {

using sdk::protocol::FormatMac;
using sdk::protocol::MacAddress;
using sdk::protocol::ParseMac;

TEST(MacText, UpperCasePairsWithDashesReadInEitherCase) {
  const MacAddress mac{0x02, 0x4c, 0x51, 0x00, 0x0a, 0xff};
  EXPECT_EQ(FormatMac(mac), "02-4C-51-00-0A-FF");
  EXPECT_EQ(ParseMac("02-4C-51-00-0A-FF"), mac);
  EXPECT_EQ(ParseMac("02-4c-51-00-0a-ff"), mac);
  EXPECT_EQ(ParseMac("02-4c-51-00-0A-Ff"), mac);
}

TEST(MacText, RefusesEveryOtherForm) {
  // Several of these have the right 17 characters, so a check of the length alone would let them
  // through.
  for (const char *bad : {"02:4C:51:00:0A:FF", "02-4C-51-00-0A", "02-4C-51-00-0A-FG", "02-4C-51-00-0A-FF-",
                          "024C-51-00-0A-FF-", "02-4C-51-00-0A-F", " 02-4C-51-00-0A-F", ""})
    EXPECT_FALSE(ParseMac(bad)) << bad;
}

} // namespace
