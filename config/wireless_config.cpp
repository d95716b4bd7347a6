#include "config/address_change.h"
#include "config/netsdk_binding.h"
#include "config/wireless_networks.h"
#include "view/launara_view.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

std::optional<std::uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f')
    return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F')
    return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// The six bytes that text spells: twelve hexadecimal digits, bare or with one and the same separator ("-" or
// ":") between all six pairs. The camera checks them against its own address, so a text of any other form
// gives nothing rather than a guess.
std::optional<std::array<std::uint8_t, 6>> ParseMacAddress(std::string_view text) {
  std::size_t step = 2;
  if (text.size() == 17) {
    const char separator = text[2];
    if (separator != '-' && separator != ':')
      return std::nullopt;
    for (std::size_t i = 2; i < text.size(); i += 3) {
      if (text[i] != separator)
        return std::nullopt;
    }
    step = 3;
  } else if (text.size() != 12) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 6> mac{};
  for (std::size_t i = 0; i < mac.size(); ++i) {
    const auto high = HexDigit(text[i * step]);
    const auto low = HexDigit(text[i * step + 1]);
    if (!high || !low)
      return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(*high << 4 | *low);
  }
  return mac;
}

} // namespace

void CLaunaraView::OnTimer(UINT_PTR id) {
  if (id != kWirelessTimer)
    return;
  KillTimer(kWirelessTimer);
  // The login that the address change left open is closed on every path, after the page has been told. A
  // login made meanwhile by another operation is that operation's to close, so only this one is held.
  ScopedLogout logout(m_loginRecord, m_loginRecord.Open());

  if (m_nCurDeviceIndex >= m_listedDevices.size()) {
    CallPageFunction("CB_ResultAddCameraToWifi", "-1", "Device Not Found");
    return;
  }
  if (m_lUserID < 0) {
    NoteDeviceFailure();
    const bool wrongLogin = LoginRecord::RefusedForPassword();
    CallPageFunction("CB_ResultAddCameraToWifi", wrongLogin ? "0" : "-1",
                     wrongLogin ? "Device Password Error" : "Device Not Found");
    return;
  }
  // The list may have been read again since the join request: a key is never cut to fit.
  if (IsKeyLengthInvalid(m_strWifiSsid, m_strWifiKey)) {
    CallPageFunction("CB_ResultAddCameraToWifi", "-3", "Password Length Error ");
    return;
  }

  WirelessConfigRecord record;
  WriteNumber(record.bytes, WirelessConfigRecord::kSizeField, WirelessConfigRecord::kSize);
  FillWirelessConfig(record);
  if (NetSdk().NET_DVR_SetDVRConfig(m_lUserID, WirelessConfigRecord::kWriteCommand, -1, record.bytes.data(),
                                    WirelessConfigRecord::kSize)) {
    CallPageFunction("CB_ResultAddCameraToWifi", "1", "Success");
    return;
  }
  NoteDeviceFailure();
  char message[32];
  std::snprintf(message, sizeof message, "Error Code is %d", static_cast<int>(m_lastDeviceFailure.code));
  MessageBoxA(GetSafeHwnd(), message, AfxGetAppName(), MB_OK);
  CallPageFunction("CB_ResultAddCameraToWifi", "-4", "Set wifi info error.");
}

void CLaunaraView::FillWirelessConfig(WirelessConfigRecord &record) const {
  using R = WirelessConfigRecord;
  const std::span<std::uint8_t> bytes = record.bytes;
  WriteField(bytes, R::kIpAddress, m_strIpAddress);
  WriteField(bytes, R::kSubnetMask, m_strSubnetMask);
  WriteField(bytes, R::kGateway, m_strGateway);
  WriteField(bytes, R::kDns1, m_strDns1);
  WriteField(bytes, R::kDns2, m_strDns2);
  if (const auto mac = ParseMacAddress(m_strMacAddress))
    WriteField(bytes, R::kMacAddress,
               std::string_view(reinterpret_cast<const char *>(mac->data()), mac->size()));

  const std::uint32_t dhcp = m_strDhcp == "1" ? 1 : 0;
  if (dhcp)
    WriteField(bytes, R::kSubnetMask, kDhcpMask);
  WriteNumber(bytes, R::kDhcp, dhcp);
  WriteNumber(bytes, R::kDhcpAgain, dhcp);

  for (std::size_t k = 0; k < m_apList.EntriesUsed(); ++k) {
    if (ShownNetworkName(m_apList, k) != m_strWifiSsid)
      continue;
    const std::uint32_t mode = NetworkValue(m_apList, k, WirelessNetworkEntry::kSecurityMode);
    WriteNumber(bytes, R::kFirstValue, NetworkValue(m_apList, k, WirelessNetworkEntry::kFirstValue));
    WriteNumber(bytes, R::kSecurityMode, mode);
    // The camera's own bytes, not the converted text the page compared.
    WriteField(bytes, R::kWifiName, CameraNetworkName(m_apList, k));
    if (mode == 1) {
      WriteNumber(bytes, R::kWepFlag, 1);
      WriteField(bytes, R::kWepKey, m_strWifiKey);
    } else if (mode == 2 || mode == 4) {
      WriteNumber(bytes, R::kPskLength, static_cast<std::uint32_t>(m_strWifiKey.size()));
      WriteField(bytes, R::kPskKey, m_strWifiKey);
      WriteNumber(bytes, R::kPskFlag, 1);
    }
    break;
  }
}
