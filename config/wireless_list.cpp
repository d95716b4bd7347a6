#include "config/listed_devices.h"
#include "config/netsdk_binding.h"
#include "config/wireless_networks.h"
#include "view/launara_view.h"

#include <array>
#include <charconv>

namespace {

void AppendHex(std::string &text, std::uint32_t value) {
  // Eight digits hold the largest value, ffffffff, so the conversion cannot run out of room.
  std::array<char, 8> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
  text.append(digits.data(), end);
}

} // namespace

std::string CLaunaraView::FormatWirelessList(const WirelessNetworkList &list) const {
  static constexpr RecordField kValues[] = {
      WirelessNetworkEntry::kFirstValue, WirelessNetworkEntry::kSecurityMode,
      WirelessNetworkEntry::kThirdValue, WirelessNetworkEntry::kFourthValue,
      WirelessNetworkEntry::kFifthValue};
  std::string text;
  // A network "home" with the values 0, 2, 6, 70 and 54 gives "home,0,2,6,46,36;", and an empty
  // list gives an empty text.
  for (std::size_t k = 0; k < list.EntriesUsed(); ++k) {
    text += ShownNetworkName(list, k);
    for (const RecordField field : kValues) {
      text += ',';
      AppendHex(text, NetworkValue(list, k, field));
    }
    text += ';';
  }
  return text;
}

void CLaunaraView::CB_GetWirelessInfoList(const VARIANT &address) {
  m_strWifiListText.clear();
  m_lastDeviceFailure = DeviceFailure{};
  const std::string addressText = VariantToText(address);
  const std::size_t index = FindListedDevice(m_listedDevices, &DeviceRecord::ipAddress, addressText);
  if (index == m_listedDevices.size()) {
    CallPageFunction("CB_ResultGetWirelessInfoList", "-1", "");
    return;
  }

  const DeviceRecord camera = m_listedDevices[index];
  const LoginRecord::Attempt login = m_loginRecord.LoginForOperation(camera, m_strUserName, m_strPassword);
  m_lUserID = login.ticket.handle;
  if (login.refusal) {
    NoteDeviceFailure();
    CallPageFunction("CB_ResultGetWirelessInfoList", login.refusal, "");
    return;
  }
  ScopedLogout logout(m_loginRecord, login.ticket);

  m_apList.Clear();
  std::uint32_t returned = 0;
  if (NetSdk().NET_DVR_GetDVRConfig(m_lUserID, WirelessNetworkList::kReadCommand, -1, m_apList.bytes.data(),
                                    WirelessNetworkList::kSize, &returned)) {
    m_strWifiListText = FormatWirelessList(m_apList);
    CallPageFunction("CB_ResultGetWirelessInfoList", "1", m_strWifiListText);
  } else {
    // A failed read may leave part of a list behind; the join request and the timer must not act on it.
    m_apList.Clear();
    NoteDeviceFailure();
    CallPageFunction("CB_ResultGetWirelessInfoList", "-1", "");
  }
  logout.Logout();
}
