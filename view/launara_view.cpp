#include "view/launara_view.h"

#include "config/netsdk_binding.h"
#include "discovery/device_events.h"
#include "discovery/sadp_binding.h"

CLaunaraView::CLaunaraView() {
  // The members above are built: both lists empty, the lock ready, texts empty, m_apList zero.
  EnableAutomation();
  m_strAppDir = ProgramDirectory().value_or(std::string());
  InitNetSdk();
  // Last: from here on DeviceEventCallback may run, and every member it uses exists.
  if (Sadp().SADP_Start_V30(&DeviceEventCallback, 1, this) == 0)
    MessageBoxA(nullptr, "Init !", "Init !", MB_OK);
}

CLaunaraView::~CLaunaraView() {
  // Stops nothing twice: a termination request may have stopped it to end a login that waited.
  CleanupNetSdk();
  // Once this returns no discovery callback runs or follows; the members can go.
  Sadp().SADP_Stop();
}

void CLaunaraView::OnInitialUpdate() {
  CHtmlView::OnInitialUpdate();
  if (auto *browser = GetBrowserControl())
    browser->SetPageFolder(PageFolder());
  Navigate2((m_strAppDir + "HTML/index.html").c_str(), 0, nullptr, nullptr, nullptr, 0);
}

HRESULT CLaunaraView::OnGetExternal(IDispatch **dispatch) {
  if (!dispatch)
    return E_POINTER;
  *dispatch = GetIDispatch(TRUE);
  return S_OK;
}

BOOL CLaunaraView::PreCreateWindow(CREATESTRUCT &cs) {
  return CHtmlView::PreCreateWindow(cs);
}

std::string CLaunaraView::PageFolder() const {
  return m_strAppDir + "HTML";
}

std::optional<std::string> ProgramDirectory() {
  // The whole path, however long: a cut path would serve a page and open files from another folder.
  std::vector<char> buffer(260);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return std::nullopt;
    if (length < buffer.size())
      break;
    if (buffer.size() >= (1u << 20))
      return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  const std::string path(buffer.data());
  const std::size_t separator = platform::FindLastSeparator(path, '/', CP_THREAD_ACP);
  if (separator == std::string::npos)
    return std::string();
  return path.substr(0, separator + 1);
}
