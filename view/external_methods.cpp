#include "view/launara_view.h"

#include "platform/framework/settings.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr platform::DispatchMethod kDispatchMap[] = {
    platform::DispMethod<&CLaunaraView::CB_Exit>("CB_Exit"),
    platform::DispMethod<&CLaunaraView::CB_SetTitle>("CB_SetTitle"),
    platform::DispMethod<&CLaunaraView::CB_LinkWeb>("CB_LinkWeb"),
    platform::DispMethod<&CLaunaraView::CB_LinkFile>("CB_LinkFile"),
    platform::DispMethod<&CLaunaraView::CB_SearchIPCam>("CB_SearchIPCam"),
    platform::DispMethod<&CLaunaraView::CB_GetIPCamList>("CB_GetIPCamList"),
    platform::DispMethod<&CLaunaraView::CB_PopupTextOut>("CB_PopupTextOut"),
    platform::DispMethod<&CLaunaraView::CB_SetNetworkAddressInfo>("CB_SetNetworkAddressInfo"),
    platform::DispMethod<&CLaunaraView::CB_SetAuthorInfo>("CB_SetAuthorInfo"),
    platform::DispMethod<&CLaunaraView::CB_GetOrignalIPSetting>("CB_GetOrignalIPSetting"),
    platform::DispMethod<&CLaunaraView::CB_GetNowEnAlgorithmMode>("CB_GetNowEnAlgorithmMode"),
    platform::DispMethod<&CLaunaraView::CB_GetWirelessInfoList>("CB_GetWirelessInfoList"),
    platform::DispMethod<&CLaunaraView::CB_AddCameraToWifi>("CB_AddCameraToWifi"),
    // Beyond the fixed set: the page can't learn the computer's addresses otherwise.
    platform::DispMethod<&CLaunaraView::CB_GetLocalAddresses>("CB_GetLocalAddresses"),
    platform::DispMethod<&CLaunaraView::CB_SetLanguage>("CB_SetLanguage"),
    platform::DispMethod<&CLaunaraView::CB_GetLanguage>("CB_GetLanguage"),
    // Beyond the fixed set: what ONVIF cameras need that our own protocol does not.
    platform::DispMethod<&CLaunaraView::CB_GetCameraChannels>("CB_GetCameraChannels"),
    platform::DispMethod<&CLaunaraView::CB_AllowUnencryptedSecrets>("CB_AllowUnencryptedSecrets"),
    platform::DispMethod<&CLaunaraView::CB_GetLastDeviceError>("CB_GetLastDeviceError"),
};

// The languages of the page's catalogs: the only texts the language setting ever holds, so that a page
// (or whatever runs in its process) cannot put anything else into the user's settings file.
constexpr std::string_view kPageLanguages[] = {"en", "de", "fr", "es", "zh-CN", "ja"};
constexpr const char *kLanguageSection = "Settings";
constexpr const char *kLanguageEntry = "Language";

bool IsPageLanguage(std::string_view tag) {
  return std::find(std::begin(kPageLanguages), std::end(kPageLanguages), tag) != std::end(kPageLanguages);
}

constexpr std::size_t kLongestString = 0x3FFFFFFE; // length plus one may not exceed 0x3FFFFFFF
constexpr const char *kNullText = "(null)";

// name as a path below the program directory: backslashes are separators (the page may be written for
// Windows), and neither an absolute name nor one that climbs out of the directory is taken.
std::optional<std::string> RelativePathBelow(const std::string &name) {
  std::string path = name;
  // Bytes are walked by character because in some double-byte code pages the second byte can equal
  // a backslash. Replacing it would corrupt the name.
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (platform::IsLeadByte(CP_THREAD_ACP, static_cast<unsigned char>(path[i])) && i + 1 < path.size())
      ++i; // a trail byte is never a separator
    else if (path[i] == '\\')
      path[i] = '/';
  }
  if (!path.empty() && path.front() == '/')
    return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') // a drive letter
    return std::nullopt;
  // Depth counts the folders entered so far and may not drop below zero at any point. "a/../b"
  // goes 1, 0, 1 and is taken; "a/../../b" goes 1, 0, -1 and is refused, whatever follows.
  int depth = 0;
  std::size_t begin = 0;
  // The bound includes path.size() so that an empty last part, as after "a/", is still visited.
  // After the last part begin becomes size plus one, which ends the loop.
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos)
      end = path.size();
    const std::string_view part(path.data() + begin, end - begin);
    if (part == "..") {
      if (--depth < 0)
        return std::nullopt;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    begin = end + 1;
  }
  // Just the separators have changed: accepted ".." and "." parts stay in the result.
  return path;
}

// The page opens only its own documents: files below the program's HTML folder, as canonical paths (so
// neither "HTML/../launara" nor a link out of the folder), that are no program, library or launcher the
// desktop's opener could start.
bool IsPageDocument(const std::string &pageFolder, const std::string &path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path pageDir = fs::canonical(fs::u8path(platform::ToUtf8(pageFolder)), error);
  if (error)
    return false;
  const fs::path file = fs::canonical(fs::u8path(platform::ToUtf8(path)), error);
  if (error)
    return false;
  const auto [inside, rest] = std::mismatch(pageDir.begin(), pageDir.end(), file.begin(), file.end());
  if (inside != pageDir.end() || rest == file.end())
    return false;
  const auto status = fs::status(file, error);
  constexpr auto kRunnable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if (error || !fs::is_regular_file(status) || (status.permissions() & kRunnable) != fs::perms::none ||
      file.extension() == ".desktop" || file.extension() == ".so")
    return false;
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  const std::string_view start(head, static_cast<std::size_t>(in.gcount()));
  return !start.starts_with("\x7f"
                            "ELF") &&
         !start.starts_with("#!");
}

} // namespace

std::span<const platform::DispatchMethod> CLaunaraView::GetDispatchMap() const {
  return kDispatchMap;
}

std::string CLaunaraView::VariantToText(const VARIANT &argument) {
  // Work is done on a copy because the conversion below writes its result in place, and the
  // caller's argument is const.
  VARIANT copy;
  if (const HRESULT hr = VariantCopy(&copy, &argument); FAILED(hr))
    AfxThrowOleException(hr);
  if (FAILED(VariantChangeType(&copy, &copy, 0, VT_BSTR))) {
    // No string form (null, an error value): taken as a null string.
    copy = VariantFromNullString();
  }
  // Only a missing string becomes "(null)". An empty one goes on, needs one byte for its
  // terminator and comes back empty.
  if (!copy.bstrVal || copy.bstrVal->size() > kLongestString)
    return kNullText;
  const std::u16string &wide = *copy.bstrVal;
  // The converter sizes the buffer: in UTF-8 one unit can take three bytes.
  const int needed = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0)
    return kNullText;
  // The length -1 makes the converter count the terminating zero. Two characters of three UTF-8
  // bytes each therefore need 7 bytes, and the string built from the buffer has 6.
  std::vector<char> buffer(static_cast<std::size_t>(needed));
  if (WideCharToMultiByte(CP_THREAD_ACP, 0, wide.c_str(), -1, buffer.data(), needed, nullptr, nullptr) == 0)
    return kNullText;
  return std::string(buffer.data());
}

std::string CLaunaraView::VariantToTextStrict(const VARIANT &argument) {
  VARIANT text;
  // Converts straight into a separate variant, so the argument stays untouched without a prior
  // copy. Null and error values fail here, where VariantToText would substitute text.
  if (const HRESULT hr = VariantChangeType(&text, &argument, 0, VT_BSTR); FAILED(hr))
    AfxThrowOleException(hr);
  if (!text.bstrVal || text.bstrVal->empty())
    return {};
  return platform::ToCodePage(*text.bstrVal, CP_THREAD_ACP);
}

void CLaunaraView::CB_Exit() {
  // exit does not unwind the stack, so local objects of the callers, holders included, are not
  // destroyed.
  std::exit(0);
}

void CLaunaraView::CB_SetTitle(const VARIANT &caption) {
  const std::string text = VariantToText(caption);
  if (CWnd *main = AfxGetMainWnd())
    main->SetWindowText(text.c_str());
}

void CLaunaraView::CB_LinkWeb(const VARIANT &target) {
  const std::string text = VariantToText(target);
  const auto address = platform::WebAddressToOpen(text);
  if (!address) {
    OutputDebugStringA("CB_LinkWeb: only plain http, https and mailto addresses are opened");
    return;
  }
  ShellExecuteA(nullptr, "open", address->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CLaunaraView::CB_LinkFile(const VARIANT &name) {
  const std::string text = VariantToText(name);
  const auto relative = RelativePathBelow(text);
  const std::string path = relative ? m_strAppDir + *relative : std::string();
  if (!relative || !IsPageDocument(PageFolder(), path)) {
    OutputDebugStringA("CB_LinkFile: only the page's own documents below HTML are opened");
    return;
  }
  ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CLaunaraView::CB_PopupTextOut(const VARIANT &caption, const VARIANT &text) {
  const std::string captionText = VariantToText(caption);
  const std::string messageText = VariantToText(text);
  // This blocks until the box is closed, but its message loop keeps running, so timers and page
  // calls can re-enter the view meanwhile. Both texts are local copies and stay valid throughout.
  MessageBoxA(nullptr, messageText.c_str(), captionText.c_str(), MB_OK);
}

void CLaunaraView::CB_SetLanguage(const VARIANT &tag) {
  const std::string text = VariantToTextStrict(tag);
  if (!IsPageLanguage(text)) {
    OutputDebugStringA("CB_SetLanguage: not one of the page's languages; nothing is stored");
    return;
  }
  platform::CurrentSettings().Write(kLanguageSection, kLanguageEntry, text);
}

void CLaunaraView::CB_GetLanguage() {
  // A settings file edited by hand is read with the same rule as the page's choice.
  const auto stored = platform::CurrentSettings().Read(kLanguageSection, kLanguageEntry);
  CallPageFunction("CB_ResultGetLanguage", stored && IsPageLanguage(*stored) ? *stored : std::string());
}

void CLaunaraView::CB_GetOrignalIPSetting() {}

void CLaunaraView::CB_GetNowEnAlgorithmMode() {}
