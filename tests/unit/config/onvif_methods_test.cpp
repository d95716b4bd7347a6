// The three methods beyond the fixed set that ONVIF cameras need: the cameras' channels, the consent to
// send secrets unencrypted, and the library's reason for the last failure.
#include "tests/unit/config/config_fixture.h"

#include <gtest/gtest.h>

namespace configtest {
namespace {

constexpr std::size_t kAccounts = 25348;

// An ONVIF camera as the discovery library lists it: its login port is the HTTPS service when it has one,
// its HTTP port the plain service (0 for none).
DeviceRecord OnvifCamera(std::string_view ip, std::string_view mac, std::uint16_t loginPort,
                         std::uint16_t httpPort) {
  DeviceRecord record = MakeCamera(ip, mac, loginPort);
  record.SetText(DeviceRecord::kDeviceTypeOffset, DeviceRecord::kDeviceTypeWidth, "ONVIF");
  record.SetText(DeviceRecord::kIdentityOffset, DeviceRecord::kIdentityWidth,
                 std::string("urn:uuid:") + std::string(mac));
  record.SetHttpPort(httpPort);
  return record;
}

class OnvifMethods : public ConfigTest {
protected:
  OnvifMethods() {
    for (const char *name :
         {"CB_ResultCameraChannels", "CB_ResultAllowUnencryptedSecrets", "CB_ResultLastDeviceError"})
      harness.Page().Define(name);
    view.m_listedDevices = {MakeCamera("192.168.1.64", "02-00-00-00-00-01"),
                            OnvifCamera("192.168.1.70", "02-00-00-00-00-02", 443, 0),
                            OnvifCamera("192.168.1.71", "02-00-00-00-00-03", 80, 80),
                            OnvifCamera("192.168.1.72", "02-00-00-00-00-04", 443, 80)};
    Bytes accounts(kAccounts);
    accounts.U32(0, kAccounts).Put(4, "admin");
    harness.netsdk.reads[1006] = {true, accounts.data};
  }

  void SetPassword(const char *ip) {
    Invoke("CB_SetAuthorInfo", {Text(ip), Text("admin"), Text("old"), Text(""), Text("new-secret")});
  }
  void Consent(const char *ip) { Invoke("CB_AllowUnencryptedSecrets", {Text(ip)}); }
  std::vector<Call> LastError() {
    Forget();
    Invoke("CB_GetLastDeviceError");
    return PageCalls();
  }
};

TEST_F(OnvifMethods, ChannelsNameEachListedCamerasProtocolAndEncryption) {
  Invoke("CB_GetCameraChannels");
  EXPECT_EQ(PageCalls(),
            (std::vector<Call>{{"CB_ResultCameraChannels", ";192.168.1.64,native,1;192.168.1.70,onvif,1;"
                                                           "192.168.1.71,onvif,0;192.168.1.72,onvif,1"}}));
}

TEST_F(OnvifMethods, AConsentReachesEveryLoginToThatCameraOnly) {
  Consent("192.168.1.71");
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAllowUnencryptedSecrets", "1"}}));
  SetPassword("192.168.1.71");
  SetPassword("192.168.1.64");
  // The camera moved: it is the same camera by its device key.
  view.m_listedDevices[2].SetText(DeviceRecord::kIpAddressOffset, DeviceRecord::kIpAddressWidth,
                                  "192.168.1.90");
  SetPassword("192.168.1.90");
  EXPECT_EQ(harness.netsdk.Consents(), (std::vector<std::pair<std::int32_t, int>>{{0, 1}, {2, 1}}));
  const std::vector<std::string> journal = Journal();
  const auto login = std::find(journal.begin(), journal.end(), "NET_DVR_Login_V30");
  ASSERT_NE(login, journal.end());
  EXPECT_EQ(*std::next(login), "NET_DVR_AllowUnencryptedSecrets") << "before anything is written";
}

struct WithdrawCase {
  const char *what;
  const char *second; // the address of the second call, which ends the first consent
  const char *status;
};

class ConsentWithdrawn : public OnvifMethods, public testing::WithParamInterface<WithdrawCase> {};

TEST_P(ConsentWithdrawn, LeavesLaterLoginsWithout) {
  Consent("192.168.1.71");
  Forget();
  Consent(GetParam().second);
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAllowUnencryptedSecrets", GetParam().status}}));
  SetPassword("192.168.1.71");
  EXPECT_TRUE(harness.netsdk.Consents().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentWithdrawn,
                         testing::Values(WithdrawCase{"Withdrawn", "", "1"},
                                         WithdrawCase{"UnlistedAddress", "192.168.1.99", "-1"},
                                         WithdrawCase{"AnotherCamera", "192.168.1.70", "1"}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(OnvifMethods, ALibraryWithoutTheConsentFunctionTakesNone) {
  harness.netsdk.WithoutExtras();
  Consent("192.168.1.71");
  EXPECT_EQ(PageCalls(), (std::vector<Call>{{"CB_ResultAllowUnencryptedSecrets", "0"}}));
  SetPassword("192.168.1.71");
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "0", ""}}));
}

TEST_F(OnvifMethods, AWeakPasswordIsToldWithTheCamerasRulesReadBeforeTheLogout) {
  harness.netsdk.passwordRules = NET_DVR_PASSWORD_RULES{8, 1, 2, 0, 1};
  harness.netsdk.onWrite = [&](const testsupport::ConfigCall &) {
    harness.netsdk.lastError = 33;
    return false;
  };
  SetPassword("192.168.1.70");
  const std::vector<std::string> journal = Journal();
  const auto rules = std::find(journal.begin(), journal.end(), "NET_DVR_GetPasswordRules");
  const auto logout = std::find(journal.begin(), journal.end(), "NET_DVR_Logout_V30");
  EXPECT_LT(rules, logout);
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "33", "8,1,2,0,1"}}));

  // Without rules from the camera the code still comes; a success clears it.
  harness.netsdk.passwordRules.reset();
  SetPassword("192.168.1.70");
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "33", ""}}));
  harness.netsdk.onWrite = nullptr;
  SetPassword("192.168.1.70");
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "0", ""}}));
}

TEST_F(OnvifMethods, ARefusedLoginOrListReadIsToldByItsCode) {
  harness.netsdk.onLogin = [&](const testsupport::LoginCall &) {
    harness.netsdk.lastError = 30; // the camera's certificate changed
    return -1;
  };
  SetPassword("192.168.1.70");
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "30", ""}}));

  harness.netsdk.onLogin = nullptr;
  harness.netsdk.lastError = 32;
  Invoke("CB_GetWirelessInfoList", {Text("192.168.1.70")});
  EXPECT_EQ(LastError(), (std::vector<Call>{{"CB_ResultLastDeviceError", "32", ""}}));
}

} // namespace
} // namespace configtest
