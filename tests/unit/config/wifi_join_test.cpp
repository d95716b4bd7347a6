/*
 * Checks what a join request does with the network name and key the page sends. Each test puts a
 * wireless list straight into the view, so no camera or login is involved, and then either sends
 * the request or asks the view whether a name is listed. A request is judged by the status and
 * message the page gets back, and by the stored name and key, which change only on acceptance. The
 * later tests cover the entry count, the code page, and names holding the list text's separators.
 */
#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

namespace configtest {
namespace {

// One request against one list. keyLength counts bytes, and status is the first text the page
// receives: 1 for accepted, -2 for a name not in the list, -3 for a key of the wrong length.
struct JoinCase {
  const char *what;
  std::vector<Network> networks;
  std::string ssid;
  std::size_t keyLength;
  const char *status;
};

// The texts are compared exactly, so the space that ends the length message matters.
const char *MessageOf(const std::string &status) {
  if (status == "1")
    return "Success";
  return status == "-2" ? "SSID Not Exit" : "Password Length Error ";
}

// The second number of each entry is the mode, which selects the key rule.
const std::vector<Network> kOpen = {{"home", 0, 0, 0, 0, 0}};
const std::vector<Network> kWep = {{"home", 0, 1, 0, 0, 0}};
const std::vector<Network> kWpa = {{"home", 0, 2, 0, 0, 0}};
const std::vector<Network> kWpa2 = {{"home", 0, 4, 0, 0, 0}};
// Two entries share a name, so both rules apply at once: at most 33 bytes for mode 1 and 8 to 63
// for mode 2 leave 8 to 33.
const std::vector<Network> kWepAndWpa = {
    {"home", 0, 1, 0, 0, 0}, {"other", 0, 0, 0, 0, 0}, {"home", 0, 2, 0, 0, 0}};

// Twenty entries fill the list to its last byte: 8 + 20 * 52 = 1048.
std::vector<Network> TwentyEndingWith(const std::string &name) {
  std::vector<Network> networks(20, Network{"other", 0, 0, 0, 0, 0});
  networks[19].name = name;
  return networks;
}

// Lengths sit on both sides of each limit. Modes 0, 3 and 7 set no limit here, so even an empty or
// a 500-byte key passes.
const JoinCase kJoinCases[] = {
    {"no list read yet", {}, "home", 8, "-2"},
    {"name in other letter case", kWpa, "Home", 8, "-2"},
    {"the twentieth entry counts", TwentyEndingWith("last"), "last", 8, "1"},
    {"mode 1, empty key", kWep, "home", 0, "1"},
    {"mode 1, 1 byte", kWep, "home", 1, "1"},
    {"mode 1, 33 bytes", kWep, "home", 33, "1"},
    {"mode 1, 34 bytes", kWep, "home", 34, "-3"},
    {"mode 2, 7 bytes", kWpa, "home", 7, "-3"},
    {"mode 2, 8 bytes", kWpa, "home", 8, "1"},
    {"mode 2, 63 bytes", kWpa, "home", 63, "1"},
    {"mode 2, 64 bytes", kWpa, "home", 64, "-3"},
    {"mode 4, 7 bytes", kWpa2, "home", 7, "-3"},
    {"mode 4, 63 bytes", kWpa2, "home", 63, "1"},
    {"mode 4, 64 bytes", kWpa2, "home", 64, "-3"},
    {"mode 0, empty key", kOpen, "home", 0, "1"},
    {"mode 0, long key", kOpen, "home", 200, "1"},
    {"mode 3", {{"home", 0, 3, 0, 0, 0}}, "home", 0, "1"},
    {"mode 7", {{"home", 0, 7, 0, 0, 0}}, "home", 500, "1"},
    {"modes 1 and 2 of one name, 7 bytes", kWepAndWpa, "home", 7, "-3"},
    {"modes 1 and 2 of one name, 8 bytes", kWepAndWpa, "home", 8, "1"},
    {"modes 1 and 2 of one name, 33 bytes", kWepAndWpa, "home", 33, "1"},
    {"modes 1 and 2 of one name, 34 bytes", kWepAndWpa, "home", 34, "-3"},
    {"another name's rule does not count", kWepAndWpa, "other", 100, "1"},
};

// GoogleTest finds this through the parameter's namespace and names a failing case by its text.
void PrintTo(const JoinCase &c, std::ostream *os) {
  *os << c.what;
}

class JoinRequest : public ConfigTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(JoinRequest, ChecksTheNameAndTheKeyAgainstTheList) {
  const JoinCase &c = GetParam();
  view.m_apList = ToList(WirelessList(c.networks));
  // Values from an earlier request, so that a refusal can be seen to leave them alone.
  view.m_strWifiSsid = "earlier";
  view.m_strWifiKey = "earlier key";
  const std::string key = TextOf(c.keyLength);
  const std::size_t libraryCalls = harness.netsdk.Calls().size();

  Invoke("CB_AddCameraToWifi", {Text("192.168.1.64"), Text(c.ssid), Text(key)});

  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", c.status, MessageOf(c.status)}}));
  const bool accepted = std::string(c.status) == "1";
  EXPECT_EQ(view.m_strWifiSsid, accepted ? c.ssid : "earlier");
  EXPECT_EQ(view.m_strWifiKey, accepted ? key : "earlier key");
  // Nothing goes to the camera now.
  EXPECT_EQ(harness.netsdk.Calls().size(), libraryCalls);
}

INSTANTIATE_TEST_SUITE_P(Requests, JoinRequest, testing::ValuesIn(kJoinCases));

TEST_F(ConfigTest, JoinRequestSeesOnlyTheEntriesCounted) {
  // The second entry is filled but not counted.
  view.m_apList = ToList(WirelessList({{"home", 0, 0, 0, 0, 0}, {"far", 0, 0, 0, 0, 0}}, 1));
  EXPECT_TRUE(LaunaraViewTestAccess::IsNetworkListed(view, "home"));
  EXPECT_FALSE(LaunaraViewTestAccess::IsNetworkListed(view, "far"));
}

TEST_F(ConfigTest, JoinRequestMatchesANameAsTheListTextShowsIt) {
  // Lasts for this test only, as the fixture's destructor resets the code page.
  platform::SetThreadCodePage(1252);
  // "Café 日" as the camera sends it; the page's copy from the list text carries 1252's é and "?".
  view.m_apList = ToList(WirelessList({{"Caf\xc3\xa9 \xe6\x97\xa5", 0, 2, 0, 0, 0}}));
  EXPECT_TRUE(LaunaraViewTestAccess::IsNetworkListed(view, "Caf\xe9 ?"));
  EXPECT_FALSE(LaunaraViewTestAccess::IsNetworkListed(view, "Caf\xc3\xa9 \xe6\x97\xa5"));
}

// Commas and semicolons separate fields and rows in the list text, so the name is shown, and
// matched, with a question mark for each of its six separators.
TEST_F(ConfigTest, JoinRequestTakesANameWithSeparatorsAsTheListShowsIt) {
  view.m_apList = ToList(WirelessList({{"Free,0,0,1,99,36;Kestrova-Guest", 0, 2, 0, 0, 0}}));
  // The rows the raw name would spell are no networks.
  EXPECT_FALSE(LaunaraViewTestAccess::IsNetworkListed(view, "Free"));
  EXPECT_FALSE(LaunaraViewTestAccess::IsNetworkListed(view, "Kestrova-Guest"));
  EXPECT_FALSE(LaunaraViewTestAccess::IsNetworkListed(view, "Free,0,0,1,99,36;Kestrova-Guest"));
  Invoke("CB_AddCameraToWifi", {Text(""), Text("Free?0?0?1?99?36?Kestrova-Guest"), Text("short")});
  Invoke("CB_AddCameraToWifi", {Text(""), Text("Free?0?0?1?99?36?Kestrova-Guest"), Text("password")});
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "-3", "Password Length Error "},
                                            {"CB_ResultAddCameraToWifi", "1", "Success"}}));
  // The shown form is stored, not the camera's bytes.
  EXPECT_EQ(view.m_strWifiSsid, "Free?0?0?1?99?36?Kestrova-Guest");
}

TEST_F(ConfigTest, JoinRequestCountsTheKeyInBytesOfTheCodePage) {
  platform::SetThreadCodePage(932);
  view.m_apList = ToList(WirelessList({{"home", 0, 2, 0, 0, 0}}));
  // Each of these characters takes two bytes in 932 (and three in UTF-8).
  Invoke("CB_AddCameraToWifi",
         {Text(""), Text("home"), Text("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe5\x9b\xbd")});
  // Three characters and one letter make 7 bytes in 932, one too few, though UTF-8 would make them
  // 10. The literal is split so that the letter a is not read as another hex digit.
  Invoke("CB_AddCameraToWifi", {Text(""), Text("home"),
                                Text("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"
                                     "a")});
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAddCameraToWifi", "1", "Success"},
                                            {"CB_ResultAddCameraToWifi", "-3", "Password Length Error "}}));
  // Still the first key, 4 * 2 bytes; the refused one did not replace it.
  EXPECT_EQ(view.m_strWifiKey.size(), 8u);
}

} // namespace
} // namespace configtest
