/*
 * Plays a browser window and its page in memory, so that a test can drive both directions of the
 * script bridge. The program reaches the page through CurrentDocument, get_Script and then Invoke,
 * which records the call and runs the body the test defined. The page reaches the program through
 * CallExternal, using the object that ShowDocument fetched from the host. Host and page folder
 * must therefore be set before a document is shown. Window actions also go to the shared journal,
 * which gives their order relative to other fakes.
 */
#include "platform/testing/fake_browser.h"

#include "platform/os/code_page.h"
#include "platform/os/paths.h"
#include "platform/testing/journal.h"

#include <algorithm>
#include <atomic>

namespace platform::testing {

namespace {

std::string Utf8(const std::u16string &text) {
  return ToCodePage(text, CP_UTF8);
}

// Does not own the browser. The browser's destructor clears it, so it does not dangle when the
// owner destroys the window first.
FakeBrowser *lastCreated = nullptr;
WindowParameters lastParameters;

std::unique_ptr<BrowserControl> CreateFake(const WindowParameters &parameters) {
  TheJournal().Add("CreateWindow " + parameters.caption);
  auto browser = std::make_unique<FakeBrowser>();
  browser->SetText(parameters.caption);
  lastCreated = browser.get();
  lastParameters = parameters;
  return browser;
}

} // namespace

// The page's script object: global functions by name, called with texts.
class FakeScript final : public IDispatch {
public:
  // Counts script objects, not references: one object with three references adds 1. The counter is
  // shared, so a last Release that comes after the page is gone still has a counter to lower; the
  // other calls use page_ and need the page alive.
  explicit FakeScript(FakePage &page) : page_(page), outstanding_(page.outstanding_) { ++*outstanding_; }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      --*outstanding_;
      delete this;
    }
    return left;
  }
  HRESULT GetIDsOfNames(const std::u16string &name, LCID, DISPID *id) override {
    const auto found = std::find(page_.order_.begin(), page_.order_.end(), Utf8(name));
    // A removed function keeps its place in order_, so the name must also be in functions_ to be
    // found.
    if (found == page_.order_.end() || !page_.functions_.count(*found)) {
      *id = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    *id = static_cast<DISPID>(found - page_.order_.begin() + 1);
    // The id is the place in order_ plus one: with "a" and "b" defined in that order, "b" gets 2.
    return S_OK;
  }
  HRESULT Invoke(DISPID id, LCID, WORD flags, DISPPARAMS &params, VARIANT *result, EXCEPINFO *excepInfo,
                 UINT *) override {
    // Ids run from 1 to the size of order_, which the subtraction below relies on.
    if (id < 1 || static_cast<std::size_t>(id) > page_.order_.size() || !(flags & DISPATCH_METHOD))
      return DISP_E_MEMBERNOTFOUND;
    const std::string name = page_.order_[static_cast<std::size_t>(id) - 1];
    auto function = page_.functions_.find(name);
    if (function == page_.functions_.end())
      return DISP_E_MEMBERNOTFOUND;
    PageCall call{name, {}, {}};
    // Arguments arrive last first, as IDispatch prescribes: f("x", "y") comes as {"y", "x"}, and
    // walking backwards restores the parameter order. An argument that is not a string still takes
    // its place, as an empty text.
    for (auto arg = params.rgvarg.rbegin(); arg != params.rgvarg.rend(); ++arg) {
      call.raw.push_back(arg->vt == VT_BSTR ? arg->bstrVal : BSTR());
      call.texts.push_back(arg->vt == VT_BSTR && arg->bstrVal ? Utf8(*arg->bstrVal) : std::string());
    }
    // Recorded before the body runs, so that a call that throws is kept too.
    page_.calls_.push_back(call);
    TheJournal().Add("page " + name);
    if (result)
      *result = VariantFromString(u"page result");
    try {
      // Copied: the body may redefine the function.
      auto body = function->second;
      if (body)
        body(call);
    } catch (const PageScriptError &) {
      // Only PageScriptError becomes a script failure; another exception from the body passes
      // through to the caller.
      if (excepInfo) {
        excepInfo->bstrDescription = u"page function threw";
        excepInfo->bstrSource = u"page";
        excepInfo->scode = E_FAIL;
      }
      return DISP_E_EXCEPTION;
    }
    return S_OK;
  }

private:
  ~FakeScript() override = default;
  FakePage &page_;
  std::shared_ptr<int> outstanding_;
  // Starts at one because NewScriptObject returns a raw pointer whose reference the caller owns
  // and must release.
  std::atomic<ULONG> references_{1};
};

class FakeDocument final : public HtmlDocument {
public:
  FakeDocument(std::string url, FakePage &page) : url_(std::move(url)), page_(page) {}
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0)
      delete this;
    return left;
  }
  std::string Url() const override { return url_; }
  HRESULT get_Script(IDispatch **script) override {
    if (!script)
      return E_POINTER;
    *script = page_.NewScriptObject();
    return S_OK;
  }

private:
  ~FakeDocument() override = default;
  std::string url_;
  FakePage &page_;
  // Starts at zero, unlike the script object: the ComPtr made in CurrentDocument adds the first
  // reference.
  std::atomic<ULONG> references_{0};
};

void FakePage::Define(const std::string &name, Function body) {
  // Redefining a name keeps its place, so an id that the program already looked up stays valid.
  if (std::find(order_.begin(), order_.end(), name) == order_.end())
    order_.push_back(name);
  functions_[name] = std::move(body);
}

void FakePage::Remove(const std::string &name) {
  functions_.erase(name);
}

std::vector<PageCall> FakePage::CallsOf(const std::string &name) const {
  std::vector<PageCall> calls;
  for (const auto &call : calls_)
    if (call.name == name)
      calls.push_back(call);
  return calls;
}

IDispatch *FakePage::NewScriptObject() {
  return new FakeScript(*this);
}

// Looks the name up, then invokes it. When there is no external object or the name is unknown, it
// returns early and leaves *exceptionCode untouched.
HRESULT FakePage::CallExternal(const std::string &name, std::vector<VARIANT> arguments,
                               HRESULT *exceptionCode) {
  if (!external)
    return E_FAIL;
  DISPID id = DISPID_UNKNOWN;
  const HRESULT found = external->GetIDsOfNames(FromCodePage(name, CP_UTF8), LOCALE_USER_DEFAULT, &id);
  if (FAILED(found))
    return found;
  DISPPARAMS params;
  // Reversed into the order that Invoke expects, last argument first.
  params.rgvarg.assign(arguments.rbegin(), arguments.rend());
  VARIANT result;
  EXCEPINFO excepInfo;
  UINT argErr = 0;
  // Held for the call, as a script holds window.external while it runs.
  ComPtr<IDispatch> target = external;
  const HRESULT hr =
      target->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, &result, &excepInfo, &argErr);
  if (exceptionCode)
    *exceptionCode = hr == DISP_E_EXCEPTION ? excepInfo.scode : S_OK;
  return hr;
}

FakeBrowser::FakeBrowser() : page_(std::make_unique<FakePage>()) {}

FakeBrowser::~FakeBrowser() {
  page_->external.Reset();
  // Destroying an older browser must not forget a newer one.
  if (lastCreated == this)
    lastCreated = nullptr;
}

FakeBrowser::FactoryGuard::FactoryGuard() {
  InstallBrowserFactory(&CreateFake);
}

FakeBrowser::FactoryGuard::~FactoryGuard() {
  InstallBrowserFactory(nullptr);
  lastCreated = nullptr;
}

FakeBrowser *FakeBrowser::FactoryGuard::Last() {
  return lastCreated;
}

WindowParameters FakeBrowser::FactoryGuard::LastParameters() {
  return lastParameters;
}

void FakeBrowser::SetText(const std::string &text) {
  caption_ = text;
}

void FakeBrowser::ShowDocument(std::optional<std::string> url) {
  documentUrl_ = std::move(url);
  // Dropped before the checks, so a page without access cannot go on using the previous document's
  // object.
  page_->external.Reset();
  if (!documentUrl_ || !host_)
    return;
  // As the real control does: only a document of the page folder gets window.external.
  if (!IsOwnPage(*documentUrl_, pageFolder))
    return;
  IDispatch *external = nullptr;
  // GetExternal hands over a reference; Attach takes it without adding another, which would keep
  // the object alive for good.
  if (SUCCEEDED(host_->GetExternal(&external)) && external)
    page_->external = ComPtr<IDispatch>::Attach(external);
}

ComPtr<IDispatch> FakeBrowser::External() {
  return page_->external;
}

void FakeBrowser::Navigate(const std::string &path) {
  TheJournal().Add("Navigate " + path);
  navigations.push_back(path);
  if (navigationShowsDocument)
    ShowDocument(path);
}

void FakeBrowser::Show() {
  TheJournal().Add("ShowWindow");
  shown = true;
}

void FakeBrowser::Close() {
  TheJournal().Add("CloseWindow");
  // Only sets the flag; the browser lives until its owner destroys it.
  closed = true;
}

ComPtr<HtmlDocument> FakeBrowser::CurrentDocument() {
  if (!documentUrl_)
    return nullptr;
  // Each call makes a new document with its own copy of the URL. One held across a navigation
  // keeps its old URL, but its scripts reach the same page.
  return ComPtr<HtmlDocument>(new FakeDocument(*documentUrl_, *page_));
}

} // namespace platform::testing
