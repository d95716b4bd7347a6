// The program's side of the page bridge: the private socket that the web-process extension connects to,
// the external calls that arrive on it, and the page requests that go out on it, each waited for in a
// nested main-loop iteration so that calls nest as they do on one thread.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/browser/bridge_protocol.h"
#include "platform/os/win_types.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class BrowserHost;

class PageBridge : public std::enable_shared_from_this<PageBridge> {
public:
  // The extension proves the token as soon as it connects: a connection that has not within this time
  // is closed. At most kMaxWaiting wait at once; a new one closes the oldest.
  static constexpr DWORD kHelloWaitMs = 3000;
  static constexpr std::size_t kMaxWaiting = 8;

  PageBridge() = default;
  ~PageBridge();
  PageBridge(const PageBridge &) = delete;
  PageBridge &operator=(const PageBridge &) = delete;

  // Opens the socket in a new folder that only this user can enter; false with the reason in error.
  bool Listen(std::string &error);
  const std::string &Folder() const { return folder_; }
  const std::string &SocketPath() const { return socketPath_; }
  // The secret that the extension must present first; it reaches the extension only in its
  // initialisation data.
  const std::string &Token() const { return token_; }

  // Who answers the page's external calls; null refuses them.
  void SetHost(BrowserHost *host) { host_ = host; }
  // Takes no more requests: external calls fail, page requests are refused, waits end.
  void Stop();
  bool Stopped() const { return stopped_; }
  // True while an extension that proved the token is connected.
  bool Connected() const;
  // The connections that have not proved the token yet.
  std::size_t Waiting() const;

  // Calls the global function of the top document with texts, running the main loop until the page has
  // answered. Refused when there is no extension or the bridge stopped.
  bridge::PageOutcome Request(const std::string &function, std::vector<std::string> texts);

private:
  struct Connection;
  static gboolean OnIncoming(gint fd, GIOCondition condition, gpointer self);
  static gboolean OnReadable(gint fd, GIOCondition condition, gpointer connection);
  void Accept();
  void Read(const std::shared_ptr<Connection> &connection);
  void Handle(const std::shared_ptr<Connection> &connection, const bridge::Message &message);
  void RunExternalCall(const std::shared_ptr<Connection> &connection, const bridge::ExternalCall &call);
  void Drop(const std::shared_ptr<Connection> &connection);
  void CloseLateWaiters();
  bool Send(const std::shared_ptr<Connection> &connection, const bridge::Message &message);
  std::shared_ptr<Connection> Current() const;

  std::string folder_;
  std::string socketPath_;
  std::string token_;
  int listenFd_ = -1;
  guint listenWatch_ = 0;
  BrowserHost *host_ = nullptr;
  bool stopped_ = false;
  // In the order they came: the first that has not proved the token is the oldest waiting.
  std::vector<std::shared_ptr<Connection>> connections_;
  bool helloTimerArmed_ = false;
  std::uint64_t nextRequestId_ = 1;
  // Page requests sent and not yet answered; an answer may arrive while a later one is waited for.
  std::map<std::uint64_t, std::optional<bridge::PageOutcome>> pending_;
};

// The top document's script object over the bridge: GetIDsOfNames numbers a name, Invoke with
// DISPATCH_METHOD calls the global function of that name with texts, and fails with DISP_E_MEMBERNOTFOUND
// when the page has none. One reference for the caller.
IDispatch *CreatePageScript(std::weak_ptr<PageBridge> bridge);

// The value an external method receives for a JavaScript argument.
ScriptValue ToScriptValue(const bridge::WireValue &value);

} // namespace platform
