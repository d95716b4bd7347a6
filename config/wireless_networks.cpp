/*
 * Reads names and numbers out of the raw list and judges key lengths by security mode.
 */
#include "config/wireless_networks.h"

#include "discovery/list_text.h"
#include "platform/os/code_page.h"

std::string CameraNetworkName(const WirelessNetworkList &list, std::size_t k) {
  return ReadField(list.bytes, WirelessNetworkList::EntryField(k, WirelessNetworkEntry::kName));
}

std::string ShownNetworkName(const WirelessNetworkList &list, std::size_t k) {
  // Separators are replaced last, so one that the conversion produces is caught too.
  return ListTextField(
      platform::ToCodePage(platform::FromCodePage(CameraNetworkName(list, k), CP_UTF8), CP_THREAD_ACP));
}

std::uint32_t NetworkValue(const WirelessNetworkList &list, std::size_t k, RecordField field) {
  return ReadNumber(list.bytes, WirelessNetworkList::EntryField(k, field));
}

bool KeyBreaksRule(std::uint32_t securityMode, std::string_view key) {
  switch (securityMode) {
  case 1:
    // 33 bytes pass and 34 do not; an empty key passes as well.
    return key.size() > 33;
  case 2:
  case 4:
    return key.size() < 8 || key.size() > 63;
  default:
    return false;
  }
}
