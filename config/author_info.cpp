#include "config/listed_devices.h"
#include "config/netsdk_binding.h"
#include "view/launara_view.h"

namespace {

constexpr std::size_t kLongestPassword = UserAccountEntry::kPassword.width;

// True when value is a string the camera can take whole. Without a string form the argument's text is the
// stand-in "(null)", which must never become a password; nor must a string too long to convert, which
// gives the same stand-in. Every two UTF-16 units give at least one byte, so more than 32 never fit.
bool IsNewPasswordText(const VARIANT &value) {
  VARIANT text;
  return SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.bstrVal.has_value() &&
         text.bstrVal->size() <= 2 * kLongestPassword;
}

} // namespace

void CLaunaraView::CB_SetAuthorInfo(const VARIANT &address, const VARIANT &userName, const VARIANT &password,
                                    const VARIANT &unused, const VARIANT &newPassword) {
  const std::string addressText = VariantToText(address);
  m_strUserName = VariantToText(userName);
  m_strPassword = VariantToText(password);
  VariantToText(unused);
  m_strNewPassword = VariantToText(newPassword);
  m_lastDeviceFailure = DeviceFailure{};

  // The camera keeps only 16 bytes: a longer password would silently be cut to one the user never typed.
  if (!IsNewPasswordText(newPassword) || m_strNewPassword.size() > kLongestPassword) {
    CallPageFunction("CB_ResultSetAuthorInfo", "-3");
    return;
  }

  const std::size_t index = FindListedDevice(m_listedDevices, &DeviceRecord::ipAddress, addressText);
  if (index == m_listedDevices.size()) {
    CallPageFunction("CB_ResultSetAuthorInfo", "-1");
    return;
  }
  const DeviceRecord camera = m_listedDevices[index];
  const LoginRecord::Attempt login = m_loginRecord.LoginForOperation(camera, m_strUserName, m_strPassword);
  m_lUserID = login.ticket.handle;
  if (login.refusal) {
    NoteDeviceFailure();
    CallPageFunction("CB_ResultSetAuthorInfo", login.refusal);
    return;
  }
  // Also when the user name has no string form and ends the call with an error below.
  ScopedLogout logout(m_loginRecord, login.ticket);

  bool written = false;
  UserAccountsRecord accounts;
  std::uint32_t returned = 0;
  if (!NetSdk().NET_DVR_GetDVRConfig(m_lUserID, UserAccountsRecord::kReadCommand, -1, accounts.bytes.data(),
                                     UserAccountsRecord::kSize, &returned)) {
    NoteDeviceFailure();
  } else {
    const std::string accountName = VariantToTextStrict(userName);
    for (std::size_t k = 0; k < UserAccountsRecord::kEntryCount; ++k) {
      const RecordField name = UserAccountsRecord::EntryField(k, UserAccountEntry::kName);
      if (ReadField(accounts.bytes, name) != accountName)
        continue;
      // Each match is written at once; a second one goes out with both changes.
      WriteField(accounts.bytes, UserAccountsRecord::EntryField(k, UserAccountEntry::kPassword),
                 m_strNewPassword);
      if (NetSdk().NET_DVR_SetDVRConfig(m_lUserID, UserAccountsRecord::kWriteCommand, -1,
                                        accounts.bytes.data(), UserAccountsRecord::kSize)) {
        m_strPassword = m_strNewPassword;
        written = true;
      } else {
        NoteDeviceFailure(m_lUserID);
      }
    }
  }
  logout.Logout();
  CallPageFunction("CB_ResultSetAuthorInfo", written ? "1" : "-4");
}
