// CLaunaraView: the view that hosts the page. It is the page's external object, the caller of the page's
// functions, the owner of both libraries' lifetime and of all the state of the setup work.
#pragma once

#include "config/config_records.h"
#include "config/login_record.h"
#include "discovery/device_record.h"
#include "platform/framework/afxwin.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CLaunaraView : public CHtmlView {
public:
  CLaunaraView();
  ~CLaunaraView() override;

  // Members, in declaration order; construction and destruction rely on it.
  std::vector<DeviceRecord> m_liveDevices;   // kept by DeviceEventCallback under m_deviceLock
  std::vector<DeviceRecord> m_listedDevices; // the last search's snapshot; user-interface thread only
  CCriticalSection m_deviceLock;
  std::string m_strAppDir; // the program's directory, ending in "/"
  std::string m_strCamList;
  std::string m_strNicList;
  std::string m_strUserName;
  std::string m_strPassword;
  std::string m_strNewPassword;
  std::string m_strWifiSsid;
  std::string m_strWifiKey;
  DeviceRecord m_curDevice{};
  std::string m_strWifiListText;
  LONG m_lUserID = -1;
  WirelessNetworkList m_apList{};
  unsigned int m_nCurDeviceIndex = 0;
  std::string m_strIpAddress;
  std::string m_strSubnetMask;
  std::string m_strGateway;
  std::string m_strDns1;
  std::string m_strDns2;
  std::string m_strMacAddress;
  std::string m_strDhcp;
  // The one open device login; m_lUserID keeps a handle's value after its logout and says nothing of it.
  LoginRecord m_loginRecord;
  // The device network library's code for the last camera operation of the page's that failed, 0 after
  // one that succeeded; for a password the camera found too weak, its rules as the page is told them.
  struct DeviceFailure {
    std::uint32_t code = 0;
    std::string passwordRules;
  } m_lastDeviceFailure;

  // Loads the page HTML/index.html below the program's directory.
  void OnInitialUpdate() override;
  // The page's external object: the view's own automation object, one reference added.
  HRESULT OnGetExternal(IDispatch **dispatch) override;
  BOOL PreCreateWindow(CREATESTRUCT &cs) override;
  // Timer 1: the deferred wireless configuration.
  void OnTimer(UINT_PTR id) override;

  // The external methods, in dispatch-map order (DISPID 1 to 13).
  void CB_Exit();
  void CB_SetTitle(const VARIANT &caption);
  void CB_LinkWeb(const VARIANT &target);
  void CB_LinkFile(const VARIANT &name);
  void CB_SearchIPCam();
  void CB_GetIPCamList();
  void CB_PopupTextOut(const VARIANT &caption, const VARIANT &text);
  void CB_SetNetworkAddressInfo(const VARIANT &ipAddress, const VARIANT &subnetMask, const VARIANT &gateway,
                                const VARIANT &dns1, const VARIANT &dns2, const VARIANT &macAddress,
                                const VARIANT &dhcp);
  void CB_SetAuthorInfo(const VARIANT &address, const VARIANT &userName, const VARIANT &password,
                        const VARIANT &unused, const VARIANT &newPassword);
  void CB_GetOrignalIPSetting();
  void CB_GetNowEnAlgorithmMode();
  void CB_GetWirelessInfoList(const VARIANT &address);
  void CB_AddCameraToWifi(const VARIANT &address, const VARIANT &ssid, const VARIANT &key);
  // Beyond the fixed set (DISPID 14): calls CB_ResultLocalAddresses with the computer's own IPv4 addresses,
  // ";address,mask" each, so that the page never hands one of them to a camera.
  void CB_GetLocalAddresses();
  // Beyond the fixed set (DISPID 15, 16): the page's language choice, kept in the framework's per-user
  // settings. Set stores a tag of the page's languages and nothing else; Get answers
  // CB_ResultGetLanguage with the stored tag, or "" for none.
  void CB_SetLanguage(const VARIANT &tag);
  void CB_GetLanguage();
  // Beyond the fixed set (DISPID 17): calls CB_ResultCameraChannels with ";address,protocol,encrypted" per
  // camera of the last search, in its list's order: protocol "native" or "onvif", encrypted "1" or "0".
  void CB_GetCameraChannels();
  // Beyond the fixed set (DISPID 18): the person's consent that a new password or Wi-Fi key may go
  // unencrypted to the listed camera at address; "" withdraws it. Answers
  // CB_ResultAllowUnencryptedSecrets: "1" kept (or withdrawn), "-1" no listed camera has that address (and
  // no consent is kept), "0" the device network library cannot take a consent.
  void CB_AllowUnencryptedSecrets(const VARIANT &address);
  // Beyond the fixed set (DISPID 19): calls CB_ResultLastDeviceError with the device network library's
  // code for the last failed operation (see m_lastDeviceFailure) and, for code 33, the camera's password
  // rules "minLength,upperCase,digits,specialCharacters,noUserName" ("" when it gave none).
  void CB_GetLastDeviceError();

  std::span<const platform::DispatchMethod> GetDispatchMap() const override;

  // One external-method argument as 8-bit text; "(null)" for a null string or a value without a string
  // form. Ends the external call when the argument cannot be copied.
  std::string VariantToText(const VARIANT &argument);
  // The same, but a value without a string form ends the external call, and a null string is empty.
  std::string VariantToTextStrict(const VARIANT &argument);
  // Calls the page's global function name with the texts; true when it was found and ran without error.
  bool CallPageFunction(const std::string &name, const std::string &text);
  bool CallPageFunction(const std::string &name, const std::string &text1, const std::string &text2);
  // The script object of the document shown, or null when there is none or it is not one of the
  // program's page folder.
  ComPtr<IDispatch> GetPageScript();

  // The program's page folder, HTML/ below m_strAppDir (no trailing "/").
  std::string PageFolder() const;

private:
  friend struct LaunaraViewTestAccess;

  bool CallPageFunction(const std::string &name, std::span<const std::string> texts);

  // Keeps the library's code for the operation that just failed, and through openHandle, the login still
  // open, the rules of a camera that found a new password too weak.
  void NoteDeviceFailure(LONG openHandle = -1);

  // Wireless list text of a list read from the camera.
  std::string FormatWirelessList(const WirelessNetworkList &list) const;
  // The join request's checks against m_apList.
  bool IsNetworkListed(const std::string &name) const;
  bool IsKeyLengthInvalid(const std::string &name, const std::string &key) const;
  // Fills a zeroed record whose size field is set, from the kept settings and the chosen network.
  void FillWirelessConfig(WirelessConfigRecord &record) const;
};

// The program's directory, ending in "/", from its whole file path; nullopt when the path cannot be had.
std::optional<std::string> ProgramDirectory();
