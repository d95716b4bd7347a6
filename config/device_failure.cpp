#include "config/listed_devices.h"
#include "config/netsdk_binding.h"
#include "view/launara_view.h"

namespace {

// The library's code for a new password that the camera's rules refused.
constexpr std::uint32_t kPasswordTooWeak = 33;

std::string RulesText(const NET_DVR_PASSWORD_RULES &rules) {
  return std::to_string(rules.minLength) + ',' + std::to_string(rules.upperCase) + ',' +
         std::to_string(rules.digits) + ',' + std::to_string(rules.specialCharacters) + ',' +
         (rules.noUserName ? "1" : "0");
}

} // namespace

void CLaunaraView::NoteDeviceFailure(LONG openHandle) {
  m_lastDeviceFailure = DeviceFailure{};
  if (NetSdkCleanedUp())
    return;
  m_lastDeviceFailure.code = NetSdk().NET_DVR_GetLastError();
  NET_DVR_PASSWORD_RULES rules{};
  if (m_lastDeviceFailure.code == kPasswordTooWeak && openHandle >= 0 && NetSdk().NET_DVR_GetPasswordRules &&
      NetSdk().NET_DVR_GetPasswordRules(openHandle, &rules))
    m_lastDeviceFailure.passwordRules = RulesText(rules);
}

void CLaunaraView::CB_GetLastDeviceError() {
  CallPageFunction("CB_ResultLastDeviceError", std::to_string(m_lastDeviceFailure.code),
                   m_lastDeviceFailure.passwordRules);
}

void CLaunaraView::CB_AllowUnencryptedSecrets(const VARIANT &address) {
  const std::string addressText = VariantToTextStrict(address);
  m_loginRecord.WithdrawConsent();
  if (addressText.empty()) {
    CallPageFunction("CB_ResultAllowUnencryptedSecrets", "1");
    return;
  }
  const std::size_t index = FindListedDevice(m_listedDevices, &DeviceRecord::ipAddress, addressText);
  if (index == m_listedDevices.size()) {
    CallPageFunction("CB_ResultAllowUnencryptedSecrets", "-1");
    return;
  }
  CallPageFunction("CB_ResultAllowUnencryptedSecrets",
                   m_loginRecord.AllowUnencryptedSecrets(m_listedDevices[index]) ? "1" : "0");
}
