#include "config/wireless_networks.h"
#include "view/launara_view.h"

void CLaunaraView::CB_AddCameraToWifi(const VARIANT &address, const VARIANT &ssid, const VARIANT &key) {
  VariantToText(address); // converted as every argument is, but the choice does not depend on it
  const std::string name = VariantToText(ssid);
  if (!IsNetworkListed(name)) {
    CallPageFunction("CB_ResultAddCameraToWifi", "-2", "SSID Not Exit");
    return;
  }
  const std::string keyText = VariantToText(key);
  if (IsKeyLengthInvalid(name, keyText)) {
    CallPageFunction("CB_ResultAddCameraToWifi", "-3", "Password Length Error ");
    return;
  }
  m_strWifiSsid = name;
  m_strWifiKey = keyText;
  CallPageFunction("CB_ResultAddCameraToWifi", "1", "Success");
}

bool CLaunaraView::IsNetworkListed(const std::string &name) const {
  for (std::size_t k = 0; k < m_apList.EntriesUsed(); ++k) {
    if (ShownNetworkName(m_apList, k) == name)
      return true;
  }
  return false;
}

bool CLaunaraView::IsKeyLengthInvalid(const std::string &name, const std::string &key) const {
  // Every entry of that name counts: the key must suit each of them.
  bool invalid = false;
  for (std::size_t k = 0; k < m_apList.EntriesUsed(); ++k) {
    if (ShownNetworkName(m_apList, k) == name &&
        KeyBreaksRule(NetworkValue(m_apList, k, WirelessNetworkEntry::kSecurityMode), key))
      invalid = true;
  }
  return invalid;
}
