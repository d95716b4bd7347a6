// The program's window on Linux: a GTK3 toplevel whose whole client area is a WebKitGTK view, with the
// page bridge that gives the program's own pages window.external.
#include "platform/browser/browser_control.h"

#include "platform/browser/page_bridge.h"
#include "platform/browser/preferred_languages.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/os/code_page.h"
#include "platform/os/desktop.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/user_interface.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// What a Windows frame of the program's style takes from its outer size at 96 dpi: two 8-pixel borders,
// and the caption bar with the top border. The page is laid out for the client area that is left.
constexpr int kFrameBordersWidth = 16;
constexpr int kFrameBordersHeight = 39;
// A render device file that names no device (see PrepareBrowserEngine).
constexpr const char *kNoRenderDevice = "/dev/null";
// The application name that WebDriver sessions ask for as their browserName.
constexpr const char *kAutomationName = "launara";

// The bubblewrap that the engine runs its sandbox with.
constexpr const char *kBubblewrap = "/usr/bin/bwrap";

// Whether the engine's sandbox can run here. Without user namespaces (or inside a container that forbids
// new namespaces) bubblewrap fails, and with it every web process the engine starts, so bubblewrap is
// tried once with the namespaces the engine asks for; where it fails the page goes unsandboxed.
bool SandboxAvailable() {
  static const bool available = [] {
    const char *argv[] = {kBubblewrap, "--ro-bind",     "/",    "/",    "--proc", "/proc", "--dev",
                          "/dev",      "--unshare-all", "true", nullptr};
    g_autofree gchar *errors = nullptr;
    g_autoptr(GError) error = nullptr;
    int status = 0;
    if (g_spawn_sync(nullptr, const_cast<char **>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                     nullptr, nullptr, &errors, &status, &error) &&
        g_spawn_check_wait_status(status, &error))
      return true;
    g_autofree gchar *reason = g_strstrip(g_strdup(errors && *errors ? errors : error->message));
    g_message("the page runs without the engine's sandbox: %s", reason);
    return false;
  }();
  return available;
}

// The document the view shows, as the program sees it.
class ViewDocument final : public RefCounted<HtmlDocument> {
public:
  ViewDocument(std::string url, bool own, std::weak_ptr<PageBridge> bridge)
      : url_(std::move(url)), own_(own), bridge_(std::move(bridge)) {}

  std::string Url() const override { return url_; }
  HRESULT get_Script(IDispatch **script) override {
    if (!script)
      return E_POINTER;
    *script = nullptr;
    auto bridge = bridge_.lock();
    // Only the program's own pages are scripted, and only through a connected extension.
    if (!own_ || !bridge || bridge->Stopped() || !bridge->Connected())
      return E_FAIL;
    *script = CreatePageScript(bridge);
    return S_OK;
  }

private:
  ~ViewDocument() override = default;
  std::string url_;
  bool own_;
  std::weak_ptr<PageBridge> bridge_;
};

class GtkBrowserControl final : public BrowserControl {
public:
  explicit GtkBrowserControl(const WindowParameters &parameters);
  ~GtkBrowserControl() override { Close(); }

  void SetText(const std::string &text) override;
  std::string Text() const override { return caption_; }
  void SetEnabled(bool enabled) override {
    if (window_)
      gtk_widget_set_sensitive(window_, enabled);
  }
  bool IsEnabled() const override { return !window_ || gtk_widget_get_sensitive(window_); }
  void *NativeHandle() const override { return window_; }

  void SetHost(BrowserHost *host) override;
  void SetPageFolder(const std::string &folder) override;
  void Navigate(const std::string &path) override;
  ComPtr<HtmlDocument> CurrentDocument() override;
  void ExecuteEditCommand(EditCommand command) override;
  void Show() override;
  void Close() override;

private:
  void EnsureView();
  void CreateView(bool automation);
  void BindAccelerators();
  static gboolean OnDeleteEvent(GtkWidget *, GdkEvent *, gpointer self);
  static void OnViewClose(WebKitWebView *, gpointer self);
  static void OnRealize(GtkWidget *window, gpointer self);
  static void OnLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer self);
  static void OnInitializeExtensions(WebKitWebContext *context, gpointer self);
  static void OnAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  void DecideNavigation(WebKitNavigationPolicyDecision *decision);
  static void OnDownloadStarted(WebKitWebContext *, WebKitDownload *download, gpointer self);
  static gboolean OnDecideDestination(WebKitDownload *download, gchar *suggestedName, gpointer self);
  static void OnSaveChosen(GtkDialog *chooser, gint response, gpointer);
  void RequestClose() {
    if (host_)
      host_->OnCloseRequest();
  }

  std::string caption_;
  DWORD style_ = 0;
  std::string pageFolder_;
  bool automation_ = false;
  int viewWidth_ = 1;
  int viewHeight_ = 1;
  bool sandboxed_ = false;
  // The page the program asked for: its own even before it exists (the engine then shows its error).
  std::string navigatedUri_;
  BrowserHost *host_ = nullptr;
  std::shared_ptr<PageBridge> bridge_;
  GtkWidget *window_ = nullptr;
  WebKitWebContext *context_ = nullptr;
  WebKitWebView *view_ = nullptr;
  // The document last judged, kept until the view commits another: the program asks for it on every page
  // call, and judging it reads the file system.
  ComPtr<HtmlDocument> document_;
  std::string documentUri_;
};

GtkBrowserControl::GtkBrowserControl(const WindowParameters &parameters)
    : caption_(parameters.caption), style_(parameters.style), automation_(parameters.automation),
      viewWidth_(std::max(1, parameters.width - kFrameBordersWidth)),
      viewHeight_(std::max(1, parameters.height - kFrameBordersHeight)) {
  if (!UserInterfaceUp())
    return;
  bridge_ = std::make_shared<PageBridge>();
  if (std::string error; !bridge_->Listen(error)) {
    g_warning("the page gets no external object: %s", error.c_str());
    bridge_.reset();
  }

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), ToUtf8(caption_).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), (style_ & WS_THICKFRAME) != 0);
  if (!parameters.iconName.empty()) {
    if (g_file_test(parameters.iconName.c_str(), G_FILE_TEST_IS_REGULAR))
      gtk_window_set_icon_from_file(GTK_WINDOW(window_), parameters.iconName.c_str(), nullptr);
    else
      gtk_window_set_icon_name(GTK_WINDOW(window_), parameters.iconName.c_str());
  }
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
  g_signal_connect_after(window_, "realize", G_CALLBACK(OnRealize), this);
  BindAccelerators();
}

// The view comes with the page folder or the first page: making it starts the engine's processes, and the
// sandbox's paths are fixed from then on.
void GtkBrowserControl::EnsureView() {
  if (view_ || !window_)
    return;
  CreateView(automation_);
  gtk_widget_set_size_request(GTK_WIDGET(view_), viewWidth_, viewHeight_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
}

void GtkBrowserControl::CreateView(bool automation) {
  // Ephemeral: the program keeps no files of its own, so the engine keeps no cache or storage on disk.
  context_ = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  sandboxed_ = SandboxAvailable();
  webkit_web_context_set_sandbox_enabled(context_, sandboxed_);
  // The extension judges documents by their canonical path, so it must see the page folder where the
  // program does; the engine ignores a path that does not exist.
  if (!pageFolder_.empty())
    webkit_web_context_add_path_to_sandbox(context_, pageFolder_.c_str(), TRUE);
  // The page speaks the first of navigator.languages that it has; LANGUAGE counts, as it does for gettext.
  std::vector<std::string> languages = LocaleLanguageTags();
  if (!languages.empty()) {
    std::vector<const gchar *> list;
    for (const std::string &tag : languages)
      list.push_back(tag.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context_, list.data());
  }
  if (bridge_) {
    auto program = ProgramFilePath();
    g_autofree gchar *directory = program ? g_path_get_dirname(program->c_str()) : g_strdup(".");
    g_autofree gchar *extensions = g_build_filename(directory, "webext", nullptr);
    // The engine gives its sandbox this folder by itself, read-only.
    webkit_web_context_set_web_extensions_directory(context_, extensions);
    // Read-only is enough: connecting to a socket writes nothing to the file system.
    webkit_web_context_add_path_to_sandbox(context_, bridge_->Folder().c_str(), TRUE);
    g_signal_connect(context_, "initialize-web-extensions", G_CALLBACK(OnInitializeExtensions), this);
  }
  g_signal_connect(context_, "download-started", G_CALLBACK(OnDownloadStarted), this);
  if (automation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(OnAutomationStarted), this);
  }
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                       "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  WebKitSettings *settings = webkit_web_view_get_settings(view_);
  // The page needs no GPU compositing, and without it the engine needs far less memory.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view_, "close", G_CALLBACK(OnViewClose), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  // Nothing may be dropped onto the window: a dropped file or link would replace the page.
  gtk_drag_dest_unset(GTK_WIDGET(view_));
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView *, WebKitWebProcessTerminationReason reason, gpointer) {
                     g_warning("the page's web process ended (reason %d)", static_cast<int>(reason));
                   }),
                   nullptr);
}

// The frame's accelerator keys reach the program as commands, as the window's accelerator table does.
void GtkBrowserControl::BindAccelerators() {
  const ResourceTable *resources = Resources();
  if (!resources || resources->accelerators.empty())
    return;
  g_autoptr(GtkAccelGroup) group = gtk_accel_group_new();
  for (const Accelerator &accelerator : resources->accelerators) {
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accelerator_parse(accelerator.key, &key, &modifiers);
    if (key == 0)
      continue;
    struct Command {
      GtkBrowserControl *control;
      UINT id;
    };
    GClosure *closure = g_cclosure_new(
        G_CALLBACK(+[](GtkAccelGroup *, GObject *, guint, GdkModifierType, gpointer data) -> gboolean {
          auto *command = static_cast<Command *>(data);
          if (command->control->host_)
            command->control->host_->OnCommand(command->id);
          return TRUE;
        }),
        new Command{this, accelerator.command},
        [](gpointer data, GClosure *) { delete static_cast<Command *>(data); });
    gtk_accel_group_connect(group, key, modifiers, GTK_ACCEL_VISIBLE, closure);
  }
  gtk_window_add_accel_group(GTK_WINDOW(window_), group);
}

gboolean GtkBrowserControl::OnDeleteEvent(GtkWidget *, GdkEvent *, gpointer self) {
  // The frame decides: it closes at once, or when the outermost call in progress has returned.
  static_cast<GtkBrowserControl *>(self)->RequestClose();
  return TRUE;
}

void GtkBrowserControl::OnViewClose(WebKitWebView *, gpointer self) {
  static_cast<GtkBrowserControl *>(self)->RequestClose();
}

void GtkBrowserControl::OnLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED)
    static_cast<GtkBrowserControl *>(self)->document_.Reset();
}

void GtkBrowserControl::OnRealize(GtkWidget *window, gpointer self) {
  // Without a sizing border or maximise box the window manager offers neither resizing nor maximising.
  DWORD style = static_cast<GtkBrowserControl *>(self)->style_;
  int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
  if (style & WS_MINIMIZEBOX) {
    functions |= GDK_FUNC_MINIMIZE;
    decorations |= GDK_DECOR_MINIMIZE;
  }
  if (style & WS_MAXIMIZEBOX) {
    functions |= GDK_FUNC_MAXIMIZE;
    decorations |= GDK_DECOR_MAXIMIZE;
  }
  if (style & WS_THICKFRAME) {
    functions |= GDK_FUNC_RESIZE;
    decorations |= GDK_DECOR_RESIZEH;
  }
  GdkWindow *native = gtk_widget_get_window(window);
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(native, static_cast<GdkWMDecoration>(decorations));
}

void GtkBrowserControl::OnInitializeExtensions(WebKitWebContext *context, gpointer self) {
  // The socket, the token and the page folder travel in the extension's initialisation data, never on a
  // command line or in the environment of the web process.
  auto *control = static_cast<GtkBrowserControl *>(self);
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(ss^ay)", control->bridge_->SocketPath().c_str(),
                             control->bridge_->Token().c_str(), control->pageFolder_.c_str()));
}

void GtkBrowserControl::OnAutomationStarted(WebKitWebContext *, WebKitAutomationSession *session,
                                            gpointer self) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationName);
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  // The session drives the program's one view; it never gets a window of its own.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession *, gpointer control) -> WebKitWebView * {
                     return static_cast<GtkBrowserControl *>(control)->view_;
                   }),
                   self);
}

// The window shows only the program's own pages. A link to elsewhere goes to the desktop's opener when it
// is a web address; a new window opens nothing; a file the page hands out by a link of its own
// (blob: or data:) is downloaded, never shown.
gboolean GtkBrowserControl::OnDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                                           WebKitPolicyDecisionType type, gpointer self) {
  switch (type) {
  case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    static_cast<GtkBrowserControl *>(self)->DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    return TRUE;
  case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
    webkit_policy_decision_ignore(decision);
    return TRUE;
  default:
    // A response: the engine shows what it can and downloads the rest.
    return FALSE;
  }
}

void GtkBrowserControl::DecideNavigation(WebKitNavigationPolicyDecision *decision) {
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(decision);
  const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool linkClicked =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  auto *policy = WEBKIT_POLICY_DECISION(decision);
  if (uri && (navigatedUri_ == uri || IsOwnPage(uri, pageFolder_))) {
    webkit_policy_decision_use(policy);
    return;
  }
  const bool handedOut = uri && (g_str_has_prefix(uri, "blob:") || g_str_has_prefix(uri, "data:"));
  const char *shown = webkit_web_view_get_uri(view_);
  if (handedOut && linkClicked && shown && IsOwnPage(shown, pageFolder_)) {
    webkit_policy_decision_download(policy);
    return;
  }
  webkit_policy_decision_ignore(policy);
  if (uri && linkClicked) {
    const std::string address = FromUtf8(uri);
    if (const auto target = WebAddressToOpen(address))
      ShellExecuteA(nullptr, "open", target->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

void GtkBrowserControl::SetText(const std::string &text) {
  caption_ = text;
  if (window_)
    gtk_window_set_title(GTK_WINDOW(window_), ToUtf8(text).c_str());
}

void GtkBrowserControl::SetHost(BrowserHost *host) {
  host_ = host;
  // Detaching comes before the view's members go: from then on the page's calls are refused.
  if (bridge_)
    bridge_->SetHost(host);
}

// Paths stay the file system's own bytes: the program's 8-bit texts are those bytes, whatever the locale.
void GtkBrowserControl::SetPageFolder(const std::string &folder) {
  if (view_ && sandboxed_ && folder != pageFolder_)
    g_warning("the page's sandbox was made without the page folder %s", folder.c_str());
  pageFolder_ = folder;
  document_.Reset();
  EnsureView();
}

void GtkBrowserControl::Navigate(const std::string &path) {
  EnsureView();
  if (!view_)
    return;
  g_autofree gchar *absolute = g_canonicalize_filename(path.c_str(), nullptr);
  g_autofree gchar *uri = g_filename_to_uri(absolute, nullptr, nullptr);
  if (uri) {
    navigatedUri_ = uri;
    webkit_web_view_load_uri(view_, uri);
  }
}

ComPtr<HtmlDocument> GtkBrowserControl::CurrentDocument() {
  const char *uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  if (!uri || !*uri)
    return nullptr;
  if (document_ && documentUri_ == uri)
    return document_;
  const bool own = IsOwnPage(uri, pageFolder_);
  document_ = ComPtr<HtmlDocument>::Attach(new ViewDocument(FromUtf8(uri), own, bridge_));
  documentUri_ = uri;
  return document_;
}

// A file that the program's own page offers (the batch's results) is saved where the user chooses in a save
// chooser; any other download is refused.
void GtkBrowserControl::OnDownloadStarted(WebKitWebContext *, WebKitDownload *download, gpointer self) {
  auto *control = static_cast<GtkBrowserControl *>(self);
  const char *page = control->view_ ? webkit_web_view_get_uri(control->view_) : nullptr;
  if (!page || webkit_download_get_web_view(download) != control->view_ ||
      !IsOwnPage(page, control->pageFolder_)) {
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), self);
}

// The chooser answers later; the download waits for its destination until then.
gboolean GtkBrowserControl::OnDecideDestination(WebKitDownload *download, gchar *suggestedName,
                                                gpointer self) {
  auto *control = static_cast<GtkBrowserControl *>(self);
  GtkWidget *chooser =
      gtk_file_chooser_dialog_new(suggestedName, GTK_WINDOW(control->window_), GTK_FILE_CHOOSER_ACTION_SAVE,
                                  g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                  g_dgettext("gtk30", "_Save"), GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggestedName);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  g_object_set_data_full(G_OBJECT(chooser), "launara-download", g_object_ref(download), g_object_unref);
  g_signal_connect(chooser, "response", G_CALLBACK(OnSaveChosen), nullptr);
  gtk_widget_show(chooser);
  return TRUE;
}

void GtkBrowserControl::OnSaveChosen(GtkDialog *chooser, gint response, gpointer) {
  auto *download = WEBKIT_DOWNLOAD(g_object_get_data(G_OBJECT(chooser), "launara-download"));
  g_autofree gchar *uri =
      response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(chooser)) : nullptr;
  if (uri) {
    webkit_download_set_allow_overwrite(download, TRUE); // the chooser has asked the user already
    webkit_download_set_destination(download, uri);
  } else {
    webkit_download_cancel(download);
  }
  gtk_widget_destroy(GTK_WIDGET(chooser));
}

void GtkBrowserControl::ExecuteEditCommand(EditCommand command) {
  if (!view_)
    return;
  const char *name = WEBKIT_EDITING_COMMAND_COPY;
  switch (command) {
  case EditCommand::Copy:
    break;
  case EditCommand::Cut:
    name = WEBKIT_EDITING_COMMAND_CUT;
    break;
  case EditCommand::Paste:
    name = WEBKIT_EDITING_COMMAND_PASTE;
    break;
  case EditCommand::Undo:
    name = WEBKIT_EDITING_COMMAND_UNDO;
    break;
  }
  webkit_web_view_execute_editing_command(view_, name);
}

void GtkBrowserControl::Show() {
  if (!window_)
    return;
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void GtkBrowserControl::Close() {
  host_ = nullptr;
  document_.Reset();
  if (bridge_)
    bridge_->Stop();
  if (window_) {
    view_ = nullptr;
    gtk_widget_destroy(std::exchange(window_, nullptr));
  }
  if (context_)
    g_object_unref(std::exchange(context_, nullptr));
}

} // namespace

// Runs before any thread that could read the environment meanwhile. A value the user set stays, and the
// programs opened for the user get none of these.
void PrepareBrowserEngine() {
  KeepOnlyEngineEnvironment();
  // The page is drawn without GPU compositing, so the engine's buffer-sharing renderer only costs start-up
  // time and memory.
  SetOwnEnvironment("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  // The view draws without GPU compositing, so GTK's own GL is never used; probing it on a display that
  // has served no GL yet makes the X server load its software GL driver first (85 ms of the first start).
  SetOwnEnvironment("GDK_GL", "disable");
  // With no render device named, the program opens a GL display to look for one, loading the software GL
  // driver with LLVM (30 MB); the web process draws on the CPU and finds its surfaceless display alone.
  SetOwnEnvironment("WEBKIT_WEB_RENDER_DEVICE_FILE", kNoRenderDevice);
  // The page's script is small and short: JavaScriptCore's JIT costs the web process 3.6 MB and saves
  // the page no time it could notice.
  SetOwnEnvironment("JSC_useJIT", "false");
}

std::unique_ptr<BrowserControl> CreateBrowserControl(const WindowParameters &parameters) {
  return std::make_unique<GtkBrowserControl>(parameters);
}

} // namespace platform
