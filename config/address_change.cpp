#include "config/address_change.h"
#include "config/listed_devices.h"
#include "config/netsdk_binding.h"
#include "discovery/sadp_binding.h"
#include "view/launara_view.h"

#include <string_view>

namespace {

constexpr std::uint16_t kDevicePort = 8000;
constexpr std::uint16_t kHttpPort = 80;

} // namespace

void CLaunaraView::CB_SetNetworkAddressInfo(const VARIANT &ipAddress, const VARIANT &subnetMask,
                                            const VARIANT &gateway, const VARIANT &dns1, const VARIANT &dns2,
                                            const VARIANT &macAddress, const VARIANT &dhcp) {
  const std::string ipText = VariantToText(ipAddress);
  const std::string maskText = VariantToText(subnetMask);
  const std::string gatewayText = VariantToText(gateway);
  const std::string dns1Text = VariantToText(dns1);
  const std::string dns2Text = VariantToText(dns2);
  const std::string macText = VariantToText(macAddress);
  const std::string dhcpText = VariantToText(dhcp);
  const bool dhcpMode = dhcpText == "1";
  m_lastDeviceFailure = DeviceFailure{};

  using R = AddressChangeRecord;
  AddressChangeRecord change;
  WriteField(change.bytes, R::kIpAddress, ipText);
  WriteField(change.bytes, R::kSubnetMask,
             dhcpMode ? std::string_view(kDhcpMask) : std::string_view(maskText));
  WriteField(change.bytes, R::kGateway, gatewayText);
  WriteNumber(change.bytes, R::kDevicePort, kDevicePort);
  WriteNumber(change.bytes, R::kDhcp, dhcpMode ? 1 : 0);
  WriteNumber(change.bytes, R::kHttpPort, kHttpPort);
  if (!Sadp().SADP_ModifyDeviceNetParam(macText.c_str(), m_strPassword.c_str(), change.bytes.data())) {
    CallPageFunction("CB_ResultSendIPLastError", std::to_string(Sadp().SADP_GetLastError()));
    CallPageFunction("CB_ResultSendIPAddress", "0");
    return;
  }

  // The camera may have moved: find it again by its MAC address in a fresh search.
  CB_SearchIPCam();
  const std::size_t index = FindListedDevice(m_listedDevices, &DeviceRecord::macAddress, macText);
  m_curDevice = index < m_listedDevices.size() ? m_listedDevices[index] : DeviceRecord{};

  // This login stays open for the wireless write that the timer makes.
  m_lUserID = m_loginRecord.Login(m_curDevice, m_strUserName, m_strPassword).handle;
  if (!dhcpMode && m_lUserID >= 0) {
    NetworkConfigRecord network;
    std::uint32_t returned = 0;
    if (NetSdk().NET_DVR_GetDVRConfig(m_lUserID, NetworkConfigRecord::kReadCommand, -1, network.bytes.data(),
                                      NetworkConfigRecord::kSize, &returned)) {
      WriteField(network.bytes, NetworkConfigRecord::kDns1, dns1Text);
      WriteField(network.bytes, NetworkConfigRecord::kDns2, dns2Text);
      NetSdk().NET_DVR_SetDVRConfig(m_lUserID, NetworkConfigRecord::kWriteCommand, -1, network.bytes.data(),
                                    NetworkConfigRecord::kSize);
    }
  }
  CallPageFunction("CB_ResultSendIPAddress", "1");

  m_strIpAddress = ipText;
  m_strSubnetMask = maskText;
  m_strGateway = gatewayText;
  m_strDns1 = dns1Text;
  m_strDns2 = dns2Text;
  m_strMacAddress = macText;
  m_strDhcp = dhcpText;
  m_nCurDeviceIndex = static_cast<unsigned int>(index);
  SetTimer(kWirelessTimer, 1, nullptr);
}
