#include "discovery/camera_channel.h"
#include "discovery/device_record.h"
#include "discovery/list_text.h"
#include "discovery/sadp_binding.h"
#include "platform/os/clock.h"
#include "platform/os/network.h"
#include "view/launara_view.h"

#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// Cameras answer an inquiry within this time; the first wait lets the live list settle before asking.
constexpr DWORD kAnswerWaitMs = 3000;

// One entry of a list text: ";first,second,third". Every field comes from the camera's announcement.
void AppendEntry(std::string &text, const std::string &first, const std::string &second,
                 const std::string &third) {
  text += ';';
  text += ListTextField(first);
  text += ',';
  text += ListTextField(second);
  text += ',';
  text += ListTextField(third);
}

} // namespace

void CLaunaraView::CB_SearchIPCam() {
  Sleep(kAnswerWaitMs);
  Sadp().SADP_SendInquiry();
  m_listedDevices.clear();
  m_strCamList.clear();
  m_strNicList.clear();
  Sleep(kAnswerWaitMs);
  {
    // Only the copy needs the lock; the texts are built from the copy, so they show the same state.
    std::lock_guard lock(m_deviceLock);
    m_listedDevices = m_liveDevices;
  }
  try {
    std::string camList;
    std::string nicList;
    for (const auto &device : m_listedDevices) {
      const std::string ipAddress = device.ipAddress();
      AppendEntry(camList, device.cameraLabel(), ipAddress, device.macAddress());
      AppendEntry(nicList, ipAddress, device.networkDetail1(), device.networkDetail2());
    }
    m_strCamList = std::move(camList);
    m_strNicList = std::move(nicList);
  } catch (const std::bad_alloc &) {
    // Entry n of each text and record n of the list are the same camera: without the texts, no list.
    m_listedDevices.clear();
    throw;
  }
  CallPageFunction("CB_ResultSearchIPCam", "1", m_strCamList);
  CallPageFunction("CB_ResultNetworkCardInfo", m_strNicList);
}

void CLaunaraView::CB_GetIPCamList() {
  CallPageFunction("CB_ResultSearchIPCam", "1", m_strCamList);
}

void CLaunaraView::CB_GetCameraChannels() {
  std::string text;
  for (const auto &device : m_listedDevices) {
    const CameraChannel channel = ChannelOf(device);
    AppendEntry(text, device.ipAddress(), channel.onvif ? "onvif" : "native", channel.encrypted ? "1" : "0");
  }
  CallPageFunction("CB_ResultCameraChannels", text);
}

void CLaunaraView::CB_GetLocalAddresses() {
  // ";address,mask" per address of the computer's, as the network text has them per camera.
  std::string text;
  for (const auto &local : platform::CurrentNetwork().LocalIpv4Addresses()) {
    text += ';';
    text += ListTextField(local.address);
    text += ',';
    text += ListTextField(local.mask);
  }
  CallPageFunction("CB_ResultLocalAddresses", text);
}
