// The web-process side of the page bridge. In every document that is a file below the program's page
// folder it defines window.external; each call on it blocks the page's script while the program runs the
// method, and runs the page functions that the program asks for meanwhile, nested, as the program's own
// script engine would.
#include "platform/browser/bridge_protocol.h"
#include "platform/os/paths.h"

#include <glib-unix.h>
#include <webkit2/webkit-web-extension.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace platform::bridge;

constexpr std::int32_t kDisconnected = static_cast<std::int32_t>(0x80010108U);  // RPC_E_DISCONNECTED
constexpr std::int32_t kTypeMismatch = static_cast<std::int32_t>(0x80020005U);  // DISP_E_TYPEMISMATCH
constexpr std::int32_t kProtocolError = static_cast<std::int32_t>(0x80004005U); // E_FAIL

// Builds window.external: a proxy whose every property is a function that forwards its name and
// arguments, so that the program's table, not JavaScript, decides which names exist and how they match.
constexpr const char *kExternalShim = R"js(
(function (call) {
  'use strict';
  const external = new Proxy({}, {
    get(target, name) {
      if (typeof name !== 'string') return undefined;
      return function (...args) {
        const hresult = call(name, ...args);
        if (hresult !== 0) {
          const error = new Error('window.external.' + name + ' failed: 0x' + (hresult >>> 0).toString(16));
          error.number = hresult;
          throw error;
        }
      };
    },
    has() { return true; },
  });
  Object.defineProperty(window, 'external', { value: external, configurable: false, writable: false });
})
)js";

struct Bridge {
  int fd = -1;
  std::string pageFolder;
  LineBuffer incoming;
  std::uint64_t nextCallId = 1;
  // The top frame of the page, learnt as its first document starts; the engine has no other way to ask.
  WebKitFrame *mainFrame = nullptr;
  // Whether the top document is one of the program's, judged once per document and address: every page
  // call asks, and judging reads the file system.
  std::string judgedUri;
  bool judgedOwn = false;
  guint watch = 0;
  guint drain = 0;
};

Bridge &State() {
  static Bridge bridge;
  return bridge;
}

void Disconnect() {
  Bridge &bridge = State();
  if (bridge.fd < 0)
    return;
  if (bridge.watch)
    g_source_remove(bridge.watch);
  bridge.watch = 0;
  close(bridge.fd);
  bridge.fd = -1;
  g_debug("the program closed the page bridge");
}

bool Send(const Message &message) {
  Bridge &bridge = State();
  if (bridge.fd < 0)
    return false;
  if (!WriteMessage(bridge.fd, message)) {
    Disconnect();
    return false;
  }
  return true;
}

// Reads what the socket has (blocking when wait) into the buffer; false when the program is gone.
bool Receive(bool wait) {
  Bridge &bridge = State();
  char chunk[16384];
  for (;;) {
    ssize_t n = recv(bridge.fd, chunk, sizeof chunk, wait ? 0 : MSG_DONTWAIT);
    if (n > 0) {
      bridge.incoming.Append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK))
      return true;
    Disconnect();
    return false;
  }
}

// The next message, waiting for it; nullopt when the program is gone or sent something unreadable.
std::optional<Message> NextMessage() {
  Bridge &bridge = State();
  for (;;) {
    if (auto line = bridge.incoming.NextLine()) {
      auto message = Decode(*line);
      if (!message) {
        g_warning("unreadable message on the page bridge");
        Disconnect();
      }
      return message;
    }
    if (bridge.fd < 0 || !Receive(true))
      return std::nullopt;
  }
}

bool IsOwnDocument(const char *uri) {
  return uri && platform::IsOwnPage(uri, State().pageFolder);
}

WebKitFrame *OwnMainFrame() {
  Bridge &bridge = State();
  const char *uri = bridge.mainFrame ? webkit_frame_get_uri(bridge.mainFrame) : nullptr;
  if (!uri)
    return nullptr;
  if (bridge.judgedUri != uri) {
    bridge.judgedOwn = IsOwnDocument(uri);
    bridge.judgedUri = uri;
  }
  return bridge.judgedOwn ? bridge.mainFrame : nullptr;
}

// Runs a request of the program in the top document and tells it how it went.
void RunPageRequest(const PageRequest &request) {
  PageDone done{request.id, PageOutcome::Refused};
  if (WebKitFrame *frame = OwnMainFrame()) {
    g_autoptr(JSCContext) context = webkit_frame_get_js_context(frame);
    g_autoptr(JSCValue) function = jsc_context_get_value(context, request.function.c_str());
    if (jsc_context_get_exception(context) || !jsc_value_is_function(function)) {
      done.outcome = PageOutcome::Missing;
    } else {
      g_autoptr(GPtrArray) args = g_ptr_array_new_with_free_func(g_object_unref);
      for (const auto &text : request.texts)
        g_ptr_array_add(args, jsc_value_new_string(context, text.c_str()));
      g_autoptr(JSCValue) result =
          jsc_value_function_callv(function, args->len, reinterpret_cast<JSCValue **>(args->pdata));
      done.outcome = jsc_context_get_exception(context) ? PageOutcome::Threw : PageOutcome::Done;
    }
    jsc_context_clear_exception(context);
  }
  Send(done);
}

void ScheduleDrain();

// Requests that came while no external call was waiting (the program's timer).
void DrainRequests() {
  Bridge &bridge = State();
  while (auto line = bridge.incoming.NextLine()) {
    auto message = Decode(*line);
    if (auto *request = message ? std::get_if<PageRequest>(&*message) : nullptr) {
      RunPageRequest(*request);
    } else {
      g_warning("unexpected message on the page bridge");
      Disconnect();
      return;
    }
  }
}

gboolean OnDrain(gpointer) {
  State().drain = 0;
  DrainRequests();
  return G_SOURCE_REMOVE;
}

// A call may leave requests read ahead in the buffer; the socket will not wake us for those.
void ScheduleDrain() {
  Bridge &bridge = State();
  if (!bridge.incoming.Empty() && !bridge.drain)
    bridge.drain = g_idle_add(OnDrain, nullptr);
}

gboolean OnReadable(gint, GIOCondition, gpointer) {
  if (!Receive(false)) {
    State().watch = 0;
    return G_SOURCE_REMOVE;
  }
  DrainRequests();
  return State().fd < 0 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

std::optional<WireValue> ToWire(JSCValue *value) {
  WireValue wire;
  if (jsc_value_is_undefined(value)) {
    wire.kind = WireValue::Kind::Undefined;
  } else if (jsc_value_is_null(value)) {
    wire.kind = WireValue::Kind::Null;
  } else if (jsc_value_is_boolean(value)) {
    wire.kind = WireValue::Kind::Boolean;
    wire.boolean = jsc_value_to_boolean(value);
  } else if (jsc_value_is_number(value)) {
    wire.kind = WireValue::Kind::Number;
    wire.number = jsc_value_to_double(value);
  } else {
    wire.kind = jsc_value_is_string(value) ? WireValue::Kind::String : WireValue::Kind::Other;
    JSCContext *context = jsc_value_get_context(value);
    g_autofree char *text = jsc_value_to_string(value);
    // An object whose string form throws (or a symbol) has no text to send.
    if (!text || jsc_context_get_exception(context)) {
      jsc_context_clear_exception(context);
      return std::nullopt;
    }
    wire.text = text;
  }
  return wire;
}

// window.external.<name>(args...): 0 when the method ended, else the failure code to throw.
gint OnExternalCall(GPtrArray *values, gpointer) {
  Bridge &bridge = State();
  if (bridge.fd < 0)
    return kDisconnected;
  if (values->len == 0)
    return kProtocolError;
  ExternalCall call;
  g_autofree char *name = jsc_value_to_string(static_cast<JSCValue *>(values->pdata[0]));
  call.method = name ? name : "";
  for (guint i = 1; i < values->len; ++i) {
    auto wire = ToWire(static_cast<JSCValue *>(values->pdata[i]));
    if (!wire)
      return kTypeMismatch;
    call.args.push_back(std::move(*wire));
  }
  call.id = bridge.nextCallId++;
  if (!Send(call))
    return kDisconnected;
  // Page functions that the method calls run here, inside the call, until the method's end arrives.
  for (;;) {
    auto message = NextMessage();
    if (!message)
      return kDisconnected;
    if (auto *request = std::get_if<PageRequest>(&*message)) {
      RunPageRequest(*request);
    } else if (auto *end = std::get_if<ExternalEnd>(&*message); end && end->id == call.id) {
      ScheduleDrain();
      return end->hresult < 0 ? end->hresult : 0;
    } else {
      g_warning("unexpected message on the page bridge");
      Disconnect();
      return kProtocolError;
    }
  }
}

void OnWindowObjectCleared(WebKitScriptWorld *world, WebKitWebPage *, WebKitFrame *frame, gpointer) {
  Bridge &bridge = State();
  if (webkit_frame_is_main_frame(frame))
    bridge.judgedUri.clear(); // a new document, whatever its address
  if (webkit_frame_is_main_frame(frame) && bridge.mainFrame != frame) {
    if (bridge.mainFrame)
      g_object_unref(bridge.mainFrame);
    bridge.mainFrame = WEBKIT_FRAME(g_object_ref(frame));
  }
  if (bridge.fd < 0 || !IsOwnDocument(webkit_frame_get_uri(frame)))
    return;
  g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
  g_autoptr(JSCValue) install = jsc_context_evaluate(context, kExternalShim, -1);
  g_autoptr(JSCValue) call = jsc_value_new_function_variadic(context, nullptr, G_CALLBACK(OnExternalCall),
                                                             nullptr, nullptr, G_TYPE_INT);
  g_autoptr(JSCValue) result = jsc_value_function_call(install, JSC_TYPE_VALUE, call, G_TYPE_NONE);
  if (JSCException *exception = jsc_context_get_exception(context)) {
    g_warning("window.external could not be defined: %s", jsc_exception_get_message(exception));
    jsc_context_clear_exception(context);
  }
}

bool Connect(const char *socketPath, const char *token) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(socketPath) >= sizeof address.sun_path)
    return false;
  std::strcpy(address.sun_path, socketPath);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  Bridge &bridge = State();
  bridge.fd = fd;
  if (!Send(Hello{token}))
    return false;
  bridge.watch =
      g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnReadable, nullptr);
  return true;
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension *,
                                                                               const GVariant *data) {
  const char *socketPath = nullptr;
  const char *token = nullptr;
  const char *folder = nullptr;
  auto *settings = const_cast<GVariant *>(data);
  // The page folder is a byte string: a path need not be valid UTF-8.
  if (!settings || !g_variant_is_of_type(settings, G_VARIANT_TYPE("(ssay)"))) {
    g_warning("the page bridge was started without its settings");
    return;
  }
  g_variant_get(settings, "(&s&s^&ay)", &socketPath, &token, &folder);
  State().pageFolder = folder;
  if (!Connect(socketPath, token)) {
    g_warning("the page bridge could not reach the program: %s", g_strerror(errno));
    return;
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
