#include "platform/browser/page_bridge.h"

#include "platform/browser/browser_control.h"
#include "platform/framework/message_loop.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/os/nested_loop.h"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

using namespace bridge;

constexpr std::size_t kTokenBytes = 32;
// Bounds on a line not yet ended: small until the peer has proved the token, generous after.
constexpr std::size_t kMaxLineBeforeHello = 4096;
constexpr std::size_t kMaxLine = 64u << 20;
// Looks for connections past kHelloWaitMs while any waits; a connection may so live up to one interval more.
constexpr UINT_PTR kHelloTimer = 1;
constexpr UINT kHelloCheckMs = 500;

std::string RandomToken() {
  unsigned char bytes[kTokenBytes];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return {};
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token.push_back(kHex[byte >> 4]);
    token.push_back(kHex[byte & 15]);
  }
  return token;
}

// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string &a, const std::string &b) {
  if (a.size() != b.size() || a.empty())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// Socket folders still open; CB_Exit ends the process without destroying the window, so what is left
// here goes at exit.
std::vector<std::string> &OpenFolders() {
  // Never destroyed: the exit handler below may run after static destructors.
  static auto *folders = new std::vector<std::string>;
  return *folders;
}

void RemoveFolder(const std::string &folder) {
  g_unlink((folder + "/bridge").c_str());
  g_rmdir(folder.c_str());
}

void RemoveOpenFolders() {
  for (const auto &folder : OpenFolders())
    RemoveFolder(folder);
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == geteuid();
}

} // namespace

struct PageBridge::Connection {
  int fd = -1;
  guint watch = 0;
  bool authenticated = false;
  DWORD acceptedAt = 0;
  LineBuffer incoming;
  PageBridge *owner = nullptr;
};

PageBridge::~PageBridge() {
  stopped_ = true;
  if (helloTimerArmed_)
    CurrentMessageLoop().StopTimer(this, kHelloTimer);
  for (auto &connection : connections_) {
    if (connection->watch)
      g_source_remove(connection->watch);
    close(connection->fd);
  }
  connections_.clear();
  if (listenWatch_)
    g_source_remove(listenWatch_);
  if (listenFd_ >= 0)
    close(listenFd_);
  if (!folder_.empty()) {
    RemoveFolder(folder_);
    std::erase(OpenFolders(), folder_);
  }
}

bool PageBridge::Listen(std::string &error) {
  token_ = RandomToken();
  if (token_.empty()) {
    error = "no random bytes for the bridge's token";
    return false;
  }
  // mkdtemp makes the folder with mode 0700: no other user may reach the socket inside.
  std::string pattern = std::string(g_get_tmp_dir()) + "/launara-XXXXXX";
  if (!g_mkdtemp_full(pattern.data(), 0700)) {
    error = std::string("cannot make the bridge's folder: ") + g_strerror(errno);
    return false;
  }
  folder_ = pattern;
  static const bool cleanupRegistered = std::atexit(RemoveOpenFolders) == 0;
  (void)cleanupRegistered;
  OpenFolders().push_back(folder_);
  socketPath_ = folder_ + "/bridge";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath_.size() >= sizeof address.sun_path) {
    error = "the bridge's socket path is too long";
    return false;
  }
  std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      listen(listenFd_, 8) != 0) {
    error = std::string("cannot open the bridge's socket: ") + g_strerror(errno);
    return false;
  }
  listenWatch_ = g_unix_fd_add(listenFd_, G_IO_IN, OnIncoming, this);
  return true;
}

void PageBridge::Stop() {
  stopped_ = true;
  host_ = nullptr;
}

bool PageBridge::Connected() const {
  return Current() != nullptr;
}

std::size_t PageBridge::Waiting() const {
  return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
                                                [](const auto &c) { return !c->authenticated; }));
}

std::shared_ptr<PageBridge::Connection> PageBridge::Current() const {
  // The newest extension that proved the token: a replaced web process may linger for a while.
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it)
    if ((*it)->authenticated)
      return *it;
  return nullptr;
}

gboolean PageBridge::OnIncoming(gint, GIOCondition, gpointer self) {
  static_cast<PageBridge *>(self)->Accept();
  return G_SOURCE_CONTINUE;
}

void PageBridge::Accept() {
  int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0)
    return;
  if (!PeerIsThisUser(fd)) {
    g_warning("refused a page bridge connection from another user");
    close(fd);
    return;
  }
  // Every waiting connection holds a file of the program's: a flood of silent ones must not take them all.
  if (Waiting() >= kMaxWaiting) {
    auto oldest = std::find_if(connections_.begin(), connections_.end(),
                               [](const auto &c) { return !c->authenticated; });
    g_debug("too many page bridge peers without the token; closing the oldest");
    Drop(*oldest);
  }
  auto connection = std::make_shared<Connection>();
  connection->fd = fd;
  connection->owner = this;
  connection->acceptedAt = GetTickCount();
  // The page's calls nest: while one is handled from this source, the next must still be read from it.
  GSource *source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  g_source_set_callback(source, G_SOURCE_FUNC(OnReadable), connection.get(), nullptr);
  g_source_set_can_recurse(source, TRUE);
  connection->watch = g_source_attach(source, nullptr);
  g_source_unref(source);
  connections_.push_back(std::move(connection));
  // Armed once, not again at each connection: a flood must not keep putting the check off.
  if (!helloTimerArmed_) {
    helloTimerArmed_ = true;
    CurrentMessageLoop().StartTimer(this, kHelloTimer, kHelloCheckMs, [this] { CloseLateWaiters(); });
  }
}

void PageBridge::CloseLateWaiters() {
  const DWORD now = GetTickCount();
  std::vector<std::shared_ptr<Connection>> late;
  for (const auto &connection : connections_) {
    if (!connection->authenticated && now - connection->acceptedAt >= kHelloWaitMs)
      late.push_back(connection);
  }
  for (const auto &connection : late) {
    // A token that has arrived counts, even when the loop has not come round to reading it.
    Read(connection);
    if (connection->fd >= 0 && !connection->authenticated) {
      g_debug("page bridge peer sent no token in time; closing it");
      Drop(connection);
    }
  }
  if (Waiting() == 0 && helloTimerArmed_) {
    helloTimerArmed_ = false;
    CurrentMessageLoop().StopTimer(this, kHelloTimer);
  }
}

gboolean PageBridge::OnReadable(gint, GIOCondition, gpointer data) {
  auto *raw = static_cast<Connection *>(data);
  PageBridge *self = raw->owner;
  for (auto &connection : self->connections_) {
    if (connection.get() == raw) {
      auto keep = connection; // the handling below may drop it
      self->Read(keep);
      return keep->fd >= 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
  }
  return G_SOURCE_REMOVE;
}

void PageBridge::Read(const std::shared_ptr<Connection> &connection) {
  char chunk[16384];
  ssize_t n;
  do
    n = recv(connection->fd, chunk, sizeof chunk, MSG_DONTWAIT);
  while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    return;
  if (n <= 0) {
    Drop(connection);
    return;
  }
  connection->incoming.Append(chunk, static_cast<std::size_t>(n));
  // Each line is taken before it is handled, so that a nested read goes on with the next one.
  while (connection->fd >= 0) {
    auto line = connection->incoming.NextLine();
    if (!line)
      break;
    auto message = Decode(*line);
    if (!message) {
      g_warning("unreadable message on the page bridge; closing it");
      Drop(connection);
      return;
    }
    Handle(connection, *message);
  }
  std::size_t bound = connection->authenticated ? kMaxLine : kMaxLineBeforeHello;
  if (connection->fd >= 0 && connection->incoming.Size() > bound) {
    g_warning("overlong message on the page bridge; closing it");
    Drop(connection);
  }
}

void PageBridge::Handle(const std::shared_ptr<Connection> &connection, const Message &message) {
  if (!connection->authenticated) {
    auto *hello = std::get_if<Hello>(&message);
    if (!hello || !SameSecret(hello->token, token_)) {
      g_warning("page bridge peer without the token; closing it");
      Drop(connection);
      return;
    }
    connection->authenticated = true;
    g_debug("page bridge connected");
    return;
  }
  if (auto *call = std::get_if<ExternalCall>(&message)) {
    RunExternalCall(connection, *call);
  } else if (auto *done = std::get_if<PageDone>(&message)) {
    auto it = pending_.find(done->id);
    if (it != pending_.end())
      it->second = done->outcome;
  } else {
    g_warning("unexpected message on the page bridge; closing it");
    Drop(connection);
  }
}

void PageBridge::RunExternalCall(const std::shared_ptr<Connection> &connection, const ExternalCall &call) {
  HRESULT result = E_FAIL;
  if (!stopped_ && host_) {
    IDispatch *raw = nullptr;
    result = host_->GetExternal(&raw);
    auto external = ComPtr<IDispatch>::Attach(raw);
    DISPID id = DISPID_UNKNOWN;
    if (SUCCEEDED(result) && !external)
      result = E_FAIL;
    if (SUCCEEDED(result))
      result = external->GetIDsOfNames(Utf8ToUtf16(call.method), LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(result)) {
      DISPPARAMS params;
      for (auto it = call.args.rbegin(); it != call.args.rend(); ++it)
        params.rgvarg.push_back(VariantFromScriptValue(ToScriptValue(*it)));
      VARIANT ignored;
      EXCEPINFO exception;
      UINT argError = 0;
      result =
          external->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, &ignored, &exception, &argError);
      if (result == DISP_E_EXCEPTION && FAILED(exception.scode))
        result = exception.scode;
    }
  }
  // The method name is the page's own word; argument values (passwords, keys) never reach the log.
  if (FAILED(result))
    g_debug("external call %s failed with 0x%08x", call.method.c_str(), static_cast<unsigned>(result));
  Send(connection, ExternalEnd{call.id, FAILED(result) ? result : S_OK});
}

bool PageBridge::Send(const std::shared_ptr<Connection> &connection, const Message &message) {
  if (connection->fd < 0)
    return false;
  if (!WriteMessage(connection->fd, message)) {
    Drop(connection);
    return false;
  }
  return true;
}

void PageBridge::Drop(const std::shared_ptr<Connection> &connection) {
  if (connection->fd < 0)
    return;
  if (connection->watch)
    g_source_destroy(g_main_context_find_source_by_id(nullptr, connection->watch));
  connection->watch = 0;
  close(connection->fd);
  connection->fd = -1;
  std::erase(connections_, connection);
  g_debug("page bridge connection closed");
}

PageOutcome PageBridge::Request(const std::string &function, std::vector<std::string> texts) {
  auto connection = stopped_ ? nullptr : Current();
  if (!connection)
    return PageOutcome::Refused;
  std::uint64_t id = nextRequestId_++;
  pending_[id] = std::nullopt;
  if (!Send(connection, PageRequest{id, function, std::move(texts)})) {
    pending_.erase(id);
    return PageOutcome::Refused;
  }
  auto keep = shared_from_this();
  // A close asked for meanwhile waits for the page's answer: the caller goes on after it.
  NestedLoop nested;
  while (!pending_[id] && connection->fd >= 0 && !stopped_)
    g_main_context_iteration(nullptr, TRUE);
  auto outcome = pending_[id].value_or(PageOutcome::Refused);
  pending_.erase(id);
  return outcome;
}

ScriptValue ToScriptValue(const WireValue &value) {
  switch (value.kind) {
  case WireValue::Kind::Undefined:
    return ScriptUndefined{};
  case WireValue::Kind::Null:
    return ScriptNull{};
  case WireValue::Kind::Boolean:
    return value.boolean;
  case WireValue::Kind::Number:
    return value.number;
  case WireValue::Kind::String:
    return Utf8ToUtf16(value.text);
  case WireValue::Kind::Other:
    return ScriptOther{Utf8ToUtf16(value.text)};
  }
  return ScriptUndefined{};
}

namespace {

class PageScript final : public RefCounted<IDispatch> {
public:
  explicit PageScript(std::weak_ptr<PageBridge> bridge) : bridge_(std::move(bridge)) {}

  HRESULT GetIDsOfNames(const std::u16string &name, LCID, DISPID *id) override {
    if (!id)
      return E_POINTER;
    *id = DISPID_UNKNOWN;
    auto bridge = bridge_.lock();
    if (!bridge || !bridge->Connected())
      return E_FAIL;
    if (name.empty())
      return DISP_E_UNKNOWNNAME;
    // The page is asked when the function is called: a separate question would cost the page another
    // round trip for every call, and the caller learns of a missing function from Invoke all the same.
    names_.push_back(Utf16ToUtf8(name));
    *id = static_cast<DISPID>(names_.size());
    return S_OK;
  }

  HRESULT Invoke(DISPID id, LCID, WORD flags, DISPPARAMS &params, VARIANT *result, EXCEPINFO *excepInfo,
                 UINT *) override {
    if (id < 1 || static_cast<std::size_t>(id) > names_.size())
      return DISP_E_MEMBERNOTFOUND;
    if (!(flags & DISPATCH_METHOD))
      return DISP_E_MEMBERNOTFOUND;
    if (!params.rgdispidNamedArgs.empty())
      return DISP_E_NONAMEDARGS;
    auto bridge = bridge_.lock();
    if (!bridge)
      return E_FAIL;
    // The arguments come last first; the page receives them first first.
    std::vector<std::string> texts;
    for (auto it = params.rgvarg.rbegin(); it != params.rgvarg.rend(); ++it) {
      VARIANT text;
      if (FAILED(VariantChangeType(&text, &*it, 0, VT_BSTR)))
        return DISP_E_TYPEMISMATCH;
      texts.push_back(text.bstrVal ? Utf16ToUtf8(*text.bstrVal) : std::string());
    }
    if (result)
      VariantClear(result);
    switch (bridge->Request(names_[static_cast<std::size_t>(id) - 1], std::move(texts))) {
    case PageOutcome::Done:
      return S_OK;
    case PageOutcome::Missing:
      return DISP_E_MEMBERNOTFOUND;
    case PageOutcome::Threw:
      if (excepInfo)
        excepInfo->scode = E_FAIL;
      return DISP_E_EXCEPTION;
    case PageOutcome::Refused:
      break;
    }
    return E_FAIL;
  }

private:
  ~PageScript() override = default;
  std::weak_ptr<PageBridge> bridge_;
  std::vector<std::string> names_;
};

} // namespace

IDispatch *CreatePageScript(std::weak_ptr<PageBridge> bridge) {
  return new PageScript(std::move(bridge));
}

} // namespace platform
