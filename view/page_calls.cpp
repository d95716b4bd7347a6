#include "view/launara_view.h"

#include "platform/os/paths.h"

#include <vector>

namespace {

// UTF-16 of an 8-bit text; exhausted memory ends the calling operation.
std::u16string Widen(const std::string &text) {
  if (text.empty())
    return {};
  const int needed = MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 0)
    AfxThrowOleException(E_OUTOFMEMORY);
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), -1, wide.data(), needed);
  wide.resize(static_cast<std::size_t>(needed) - 1);
  return wide;
}

} // namespace

ComPtr<IDispatch> CLaunaraView::GetPageScript() {
  ComPtr<platform::HtmlDocument> document = GetHtmlDocument();
  if (!document)
    return nullptr;
  // Only the program's own page is told anything: a foreign document gets no call.
  if (!platform::IsOwnPage(document->Url(), PageFolder()))
    return nullptr;
  IDispatch *script = nullptr;
  if (FAILED(document->get_Script(&script)) || !script)
    return nullptr;
  return ComPtr<IDispatch>::Attach(script);
}

bool CLaunaraView::CallPageFunction(const std::string &name, const std::string &text) {
  const std::string texts[] = {text};
  return CallPageFunction(name, texts);
}

bool CLaunaraView::CallPageFunction(const std::string &name, const std::string &text1,
                                    const std::string &text2) {
  const std::string texts[] = {text1, text2};
  return CallPageFunction(name, texts);
}

bool CLaunaraView::CallPageFunction(const std::string &name, std::span<const std::string> texts) {
  // Every reference and text below is owned by a holder, so each return path releases it.
  ComPtr<IDispatch> script = GetPageScript();
  if (!script) {
    OutputDebugStringA("Cannot GetScript");
    return false;
  }
  const std::u16string wideName = Widen(name);
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(script->GetIDsOfNames(wideName, LOCALE_SYSTEM_DEFAULT, &id)))
    return false;
  DISPPARAMS params;
  params.rgvarg.reserve(texts.size());
  for (std::size_t i = texts.size(); i-- > 0;) // last text first
    params.rgvarg.push_back(VariantFromString(Widen(texts[i])));
  VARIANT result;
  EXCEPINFO excepInfo;
  UINT argErr = static_cast<UINT>(-1);
  const HRESULT hr = script->Invoke(id, 0, DISPATCH_METHOD, params, &result, &excepInfo, &argErr);
  return SUCCEEDED(hr);
}
