// A browser control that plays a page in C++: a test scripts what each page function does (record its
// texts, call external methods back, throw), chooses which document is shown, and calls the external object
// as the page's script would.
#pragma once

#include "platform/browser/browser_control.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A call of a page function: its name and its texts in parameter order (UTF-8), and the raw strings.
struct PageCall {
  std::string name;
  std::vector<std::string> texts;
  std::vector<BSTR> raw;
};

// What a page function throws: the call then fails as a script error.
struct PageScriptError {};

class FakePage;

class FakeBrowser : public BrowserControl {
public:
  FakeBrowser();
  ~FakeBrowser() override;
  // While a guard lives, MakeBrowserControl creates FakeBrowsers and remembers the last one.
  struct FactoryGuard {
    FactoryGuard();
    ~FactoryGuard();
    // The browser the factory created last (owned by whoever asked for it), or null.
    static FakeBrowser *Last();
    static WindowParameters LastParameters();
  };

  // The page that the shown document runs.
  FakePage &Page() { return *page_; }
  // The document shown: a file path or a URI; nullopt shows no document.
  void ShowDocument(std::optional<std::string> url);
  // Asks the host for the external object, as a document of the page folder does when it loads.
  ComPtr<IDispatch> External();

  // Window
  void SetText(const std::string &text) override;
  std::string Text() const override { return caption_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool IsEnabled() const override { return enabled_; }
  void *NativeHandle() const override { return nullptr; }
  // BrowserControl
  void SetHost(BrowserHost *host) override { host_ = host; }
  void SetPageFolder(const std::string &folder) override { pageFolder = folder; }
  void Navigate(const std::string &path) override;
  ComPtr<HtmlDocument> CurrentDocument() override;
  void ExecuteEditCommand(EditCommand command) override { editCommands.push_back(command); }
  void Show() override;
  void Close() override;

  BrowserHost *Host() const { return host_; }
  std::vector<std::string> navigations;
  std::vector<EditCommand> editCommands;
  std::string pageFolder;
  bool shown = false;
  bool closed = false;
  // Navigate shows the file it loads (on by default).
  bool navigationShowsDocument = true;

private:
  std::string caption_;
  bool enabled_ = true;
  BrowserHost *host_ = nullptr;
  std::unique_ptr<FakePage> page_;
  std::optional<std::string> documentUrl_;
};

class FakePage {
public:
  using Function = std::function<void(const PageCall &call)>;

  // Defines a global function; it records its calls and then runs body (which may throw
  // PageScriptError, or call external methods).
  void Define(const std::string &name, Function body = {});
  void Remove(const std::string &name);
  // Every call of a page function, in order (also of those that threw).
  const std::vector<PageCall> &Calls() const { return calls_; }
  std::vector<PageCall> CallsOf(const std::string &name) const;
  void ClearCalls() { calls_.clear(); }

  // References to script objects that are still held by the program.
  int OutstandingScriptReferences() const { return *outstanding_; }

  // The script object (as HtmlDocument::get_Script gives it).
  IDispatch *NewScriptObject();

  // Calls external method name (as the page's script would) with arguments in parameter order; the
  // HRESULT of the call, and the exception code in *exceptionCode when it raised one.
  HRESULT CallExternal(const std::string &name, std::vector<VARIANT> arguments = {},
                       HRESULT *exceptionCode = nullptr);
  // The external object that CallExternal uses (the host's, asked at navigation).
  ComPtr<IDispatch> external;

private:
  friend class FakeScript;
  std::map<std::string, Function> functions_;
  std::vector<std::string> order_;
  std::vector<PageCall> calls_;
  std::shared_ptr<int> outstanding_ = std::make_shared<int>(0);
};

} // namespace platform::testing
