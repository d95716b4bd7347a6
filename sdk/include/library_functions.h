// The two libraries' functions as a C++ caller binds them by name (dlsym): one pointer each, null until
// bound. The program and launara-setup load the libraries this way, so another implementation with the same
// functions can lie beside them.
#pragma once

#include "sdk/include/hcnetsdk.h"
#include "sdk/include/sadp.h"

struct SadpFunctions {
  decltype(&::SADP_Start_V30) SADP_Start_V30 = nullptr;
  decltype(&::SADP_Stop) SADP_Stop = nullptr;
  decltype(&::SADP_SendInquiry) SADP_SendInquiry = nullptr;
  decltype(&::SADP_ModifyDeviceNetParam) SADP_ModifyDeviceNetParam = nullptr;
  decltype(&::SADP_GetLastError) SADP_GetLastError = nullptr;
};

struct NetSdkFunctions {
  decltype(&::NET_DVR_Init) NET_DVR_Init = nullptr;
  decltype(&::NET_DVR_Cleanup) NET_DVR_Cleanup = nullptr;
  decltype(&::NET_DVR_Login_V30) NET_DVR_Login_V30 = nullptr;
  decltype(&::NET_DVR_Logout_V30) NET_DVR_Logout_V30 = nullptr;
  decltype(&::NET_DVR_GetDVRConfig) NET_DVR_GetDVRConfig = nullptr;
  decltype(&::NET_DVR_SetDVRConfig) NET_DVR_SetDVRConfig = nullptr;
  decltype(&::NET_DVR_GetLastError) NET_DVR_GetLastError = nullptr;
  // Beyond the fixed set, null where the library lacks them: then no consent can be given, and a camera's
  // password rules are unknown.
  decltype(&::NET_DVR_AllowUnencryptedSecrets) NET_DVR_AllowUnencryptedSecrets = nullptr;
  decltype(&::NET_DVR_GetPasswordRules) NET_DVR_GetPasswordRules = nullptr;
};
