#include "platform/os/desktop.h"

#include "platform/os/code_page.h"
#include "platform/os/nested_loop.h"
#include "platform/os/replaceable.h"
#include "platform/os/user_interface.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

namespace {

std::atomic<bool> userInterfaceUp{false};

// What SetOwnEnvironment set; set before any thread starts and only read afterwards.
std::vector<std::string> &OwnEnvironment() {
  static std::vector<std::string> names;
  return names;
}

// What KeepOnlyEngineEnvironment took away, as name and value: for the programs opened for the user.
std::vector<std::pair<std::string, std::string>> &UsersEnvironment() {
  static std::vector<std::pair<std::string, std::string>> variables;
  return variables;
}

GtkWindow *ParentOf(HWND owner) {
  return owner ? GTK_WINDOW(owner->NativeHandle()) : nullptr;
}

// Runs dialog modally: the owner is disabled meanwhile, the loop goes on dispatching until it answers. A
// termination request answers for it with ending.
gint RunModal(GtkDialog *dialog, HWND owner, gint ending) {
  // Lives in this stack frame while both handlers keep its address, so a dialog is run once and
  // then destroyed; a response after the return would write to a dead frame.
  struct Answer {
    bool done = false;
    gint response = GTK_RESPONSE_NONE;
  } answer;
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog *, gint response, gpointer data) {
                     auto *result = static_cast<Answer *>(data);
                     result->response = response;
                     result->done = true;
                   }),
                   &answer);
  // The title bar's close answers as a cancel would, and leaves the dialog to its caller to destroy.
  g_signal_connect(dialog, "delete-event",
                   G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer data) -> gboolean {
                     auto *result = static_cast<Answer *>(data);
                     result->response = GTK_RESPONSE_DELETE_EVENT;
                     result->done = true;
                     // TRUE keeps GTK from destroying the window itself; the caller's
                     // gtk_widget_destroy would then act on a freed widget.
                     return TRUE;
                   }),
                   &answer);
  // Both handlers have to be connected by now, since the constructor calls the lambda at once
  // while loops are being ended. A message box opened then gets GTK_RESPONSE_OK here, answer.done
  // is already true, and the function returns before the window is shown or the owner disabled.
  NestedLoop loop([dialog, ending] { gtk_dialog_response(dialog, ending); });
  if (answer.done)
    return answer.response;
  // Only the call that disabled the owner enables it again: a second box over the same owner finds
  // it disabled, leaves it so on return, and the first box restores it.
  const bool wasEnabled = owner && owner->IsEnabled();
  if (wasEnabled)
    owner->SetEnabled(false);
  gtk_widget_show_all(GTK_WIDGET(dialog));
  // TRUE blocks until a source is ready, so waiting costs no processor time while timers and other
  // windows are still served.
  while (!answer.done)
    g_main_context_iteration(nullptr, TRUE);
  // Comes before loop is destroyed, so actions held back by WhenNoneOpen find the owner enabled.
  if (wasEnabled)
    owner->SetEnabled(true);
  return answer.response;
}

class SystemDesktop : public Desktop {
public:
  int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT) override {
    if (!UserInterfaceUp()) {
      std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
      return IDOK;
    }
    // The text goes in through "%s", so a percent sign in it is shown and not read as a format.
    GtkWidget *dialog = gtk_message_dialog_new(ParentOf(owner), GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
    // Without an owner the box is modal to nothing: the main window stays usable.
    gtk_window_set_modal(GTK_WINDOW(dialog), owner != nullptr);
    RunModal(GTK_DIALOG(dialog), owner, GTK_RESPONSE_OK);
    gtk_widget_destroy(dialog);
    return IDOK;
  }

  bool OpenUri(const std::string &uri) override {
    GError *error = nullptr;
    // The engine settings are the program's own: a browser opened for a link gets the user's environment.
    GAppLaunchContext *context = g_app_launch_context_new();
    for (const auto &name : OwnEnvironment())
      g_app_launch_context_unsetenv(context, name.c_str());
    for (const auto &[name, value] : UsersEnvironment())
      g_app_launch_context_setenv(context, name.c_str(), value.c_str());
    const gboolean opened = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
    g_object_unref(context);
    if (error) {
      g_debug("opening a link failed: %s", error->message);
      g_error_free(error);
    }
    return opened;
  }

  std::optional<std::string> ChooseFileToOpen(HWND owner) override {
    return Choose(owner, GTK_FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", {});
  }

  std::optional<std::string> ChooseFileToSave(HWND owner, const std::string &suggestedName) override {
    return Choose(owner, GTK_FILE_CHOOSER_ACTION_SAVE, "Save As", "_Save", suggestedName);
  }

  void ShowDialog(HWND owner, const DialogContent &content) override {
    if (!UserInterfaceUp()) {
      for (const auto &line : content.lines)
        std::fprintf(stderr, "%s\n", ToUtf8(line).c_str());
      return;
    }
    GtkWidget *dialog =
        gtk_dialog_new_with_buttons(ToUtf8(content.caption).c_str(), ParentOf(owner), GTK_DIALOG_MODAL,
                                    ToUtf8(content.button).c_str(), GTK_RESPONSE_OK, nullptr);
    GtkWidget *area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    // iconName is the path of an image file, not the name of a theme icon.
    if (!content.iconName.empty())
      gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_file(content.iconName.c_str()), FALSE, FALSE, 0);
    GtkWidget *lines = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    for (const auto &line : content.lines) {
      GtkWidget *label = gtk_label_new(ToUtf8(line).c_str());
      gtk_label_set_xalign(GTK_LABEL(label), 0);
      gtk_box_pack_start(GTK_BOX(lines), label, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(row), lines, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(area), row, TRUE, TRUE, 0);
    RunModal(GTK_DIALOG(dialog), owner, GTK_RESPONSE_OK);
    gtk_widget_destroy(dialog);
  }

private:
  std::optional<std::string> Choose(HWND owner, GtkFileChooserAction action, const char *title,
                                    const char *accept, const std::string &suggestedName) {
    if (!UserInterfaceUp())
      return std::nullopt;
    GtkWidget *dialog = gtk_file_chooser_dialog_new(
        title, ParentOf(owner), action, "_Cancel", GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      // GTK asks about an existing file before it answers ACCEPT, so a name returned from here
      // needs no second question.
      gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
      if (!suggestedName.empty())
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), ToUtf8(suggestedName).c_str());
    }
    std::optional<std::string> chosen;
    if (RunModal(GTK_DIALOG(dialog), owner, GTK_RESPONSE_CANCEL) == GTK_RESPONSE_ACCEPT) {
      // Null when the selection has no local path; the result then stays nullopt, as after a
      // cancel.
      if (gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        chosen = name;
        g_free(name);
      }
    }
    gtk_widget_destroy(dialog);
    return chosen;
  }
};

} // namespace

bool UserInterfaceUp() {
  return userInterfaceUp;
}
void SetUserInterfaceUp(bool up) {
  userInterfaceUp = up;
}

Desktop &CurrentDesktop() {
  return Replaceable<Desktop, SystemDesktop>::Current();
}

void InstallDesktop(Desktop *desktop) {
  Replaceable<Desktop, SystemDesktop>::Install(desktop);
}

void SetOwnEnvironment(const char *name, const char *value) {
  // A variable set to an empty string counts as set too. A second call with the same name stops
  // here, so the first value stays and the name is listed once.
  if (g_getenv(name))
    return;
  g_setenv(name, value, TRUE);
  OwnEnvironment().emplace_back(name);
}

bool EngineNeeds(std::string_view name) {
  // The session (display, bus, user folders), the language, the toolkit's and the engine's own settings,
  // what loading and the sanitizers need, and the program's own settings, which name no secret.
  static constexpr std::string_view kNames[] = {"DISPLAY",
                                                "WAYLAND_DISPLAY",
                                                "XAUTHORITY",
                                                "XDG_RUNTIME_DIR",
                                                "XDG_SESSION_TYPE",
                                                "XDG_CURRENT_DESKTOP",
                                                "XDG_DATA_DIRS",
                                                "XDG_DATA_HOME",
                                                "XDG_CONFIG_DIRS",
                                                "XDG_CONFIG_HOME",
                                                "XDG_CACHE_HOME",
                                                "DBUS_SESSION_BUS_ADDRESS",
                                                "AT_SPI_BUS_ADDRESS",
                                                "NO_AT_BRIDGE",
                                                "HOME",
                                                "USER",
                                                "LOGNAME",
                                                "PATH",
                                                "TMPDIR",
                                                "LANG",
                                                "LANGUAGE",
                                                "TZ",
                                                "LD_LIBRARY_PATH",
                                                "LD_PRELOAD",
                                                "G_MESSAGES_DEBUG",
                                                "G_DEBUG",
                                                "GSETTINGS_BACKEND",
                                                "FONTCONFIG_FILE",
                                                "FONTCONFIG_PATH"};
  static constexpr std::string_view kPrefixes[] = {"LC_",      "GTK_",  "GDK_",   "WEBKIT_", "JSC_",
                                                   "LAUNARA_", "ASAN_", "UBSAN_", "LSAN_",   "TSAN_"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames) ||
         std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::string_view prefix) { return name.starts_with(prefix); });
}

void KeepOnlyEngineEnvironment() {
  g_auto(GStrv) names = g_listenv();
  for (char **name = names; *name; ++name) {
    if (EngineNeeds(*name))
      continue;
    if (const char *value = g_getenv(*name))
      UsersEnvironment().emplace_back(*name, value);
    g_unsetenv(*name);
  }
}

std::string UriForShellTarget(const std::string &file) {
  if (file.empty())
    return {};
  const std::string utf8 = ToUtf8(file);
  // A scheme of two letters or more: "C:" is no scheme.
  if (gchar *scheme = g_uri_parse_scheme(utf8.c_str())) {
    // "C:\\a.txt" parses with the scheme "C", length 1, and goes on as a path; "mailto" has length
    // 6 and is returned as it came.
    const bool isScheme = std::strlen(scheme) > 1;
    g_free(scheme);
    if (isScheme)
      return utf8;
  }
  // The path is text in the thread's code page; on disk it is in the file system's encoding.
  gchar *filename = g_filename_from_utf8(utf8.c_str(), -1, nullptr, nullptr, nullptr);
  // Null when the file system's encoding cannot hold the name; the empty result becomes
  // kFileNotFound in ShellExecuteA.
  if (!filename)
    return {};
  // g_filename_to_uri takes absolute paths only, so a relative one is resolved against the current
  // directory. The disk is not consulted: a missing file still gets a URI and fails only on
  // opening.
  gchar *absolute = g_canonicalize_filename(filename, nullptr);
  gchar *uri = g_filename_to_uri(absolute, nullptr, nullptr);
  std::string result = uri ? uri : "";
  g_free(uri);
  g_free(absolute);
  g_free(filename);
  return result;
}

namespace {

// A character that hides or rearranges what the person reads, or that a reader of the address may take as
// its end: controls (C0 and C1), whitespace, and invisible formatting such as a right-to-left override.
bool HidesSomething(const char *utf8) {
  for (const char *p = utf8; *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || g_unichar_isspace(c) ||
        g_unichar_type(c) == G_UNICODE_FORMAT || c == '\\')
      return true;
  }
  return false;
}

// A mail address may carry only a subject, a body and copies: a header such as attach= would have the
// mail program send one of the user's files.
bool OnlyHarmlessMailHeaders(const char *query) {
  if (!query)
    return true;
  g_auto(GStrv) fields = g_strsplit(query, "&", -1);
  for (char **field = fields; *field; ++field) {
    if (**field == '\0')
      continue;
    const std::string_view text(*field);
    g_autofree char *name =
        g_uri_unescape_string(std::string(text.substr(0, text.find('='))).c_str(), nullptr);
    if (!name || (g_ascii_strcasecmp(name, "subject") != 0 && g_ascii_strcasecmp(name, "body") != 0 &&
                  g_ascii_strcasecmp(name, "cc") != 0))
      return false;
  }
  return true;
}

} // namespace

std::optional<std::string> WebAddressToOpen(const std::string &address) {
  const std::string utf8 = ToUtf8(address);
  if (HidesSomething(utf8.c_str()))
    return std::nullopt;
  g_autofree char *scheme = nullptr;
  g_autofree char *userinfo = nullptr;
  g_autofree char *host = nullptr;
  g_autofree char *path = nullptr;
  g_autofree char *query = nullptr;
  g_autofree char *fragment = nullptr;
  int port = -1;
  if (!g_uri_split(utf8.c_str(), G_URI_FLAGS_ENCODED, &scheme, &userinfo, &host, &port, &path, &query,
                   &fragment, nullptr) ||
      !scheme)
    return std::nullopt;
  if (g_ascii_strcasecmp(scheme, "mailto") == 0) {
    // An escaped "?" in the address would start headers for a mail program that undoes the escapes first.
    g_autofree char *recipients = g_uri_unescape_string(path, nullptr);
    if (*path == '\0' || host || !recipients || std::strchr(recipients, '?') ||
        !OnlyHarmlessMailHeaders(query))
      return std::nullopt;
    return address;
  }
  if (g_ascii_strcasecmp(scheme, "http") != 0 && g_ascii_strcasecmp(scheme, "https") != 0)
    return std::nullopt;
  // User info shows the person a host that is not the one opened.
  if (userinfo || !host || *host == '\0')
    return std::nullopt;
  // The host as the opener will read it, percent escapes undone; the whole address must also be sound.
  g_autoptr(GUri) parsed = g_uri_parse(utf8.c_str(), G_URI_FLAGS_NONE, nullptr);
  const char *decodedHost = parsed ? g_uri_get_host(parsed) : nullptr;
  if (!decodedHost || *decodedHost == '\0' || HidesSomething(decodedHost))
    return std::nullopt;
  // An internationalised host goes on in its ASCII form, so that the person sees which host it is.
  g_autofree char *ascii = g_hostname_to_ascii(decodedHost);
  if (!ascii)
    return std::nullopt;
  const std::string_view text(utf8);
  const std::size_t begin = text.find("://") + 3;
  const std::string_view authority = text.substr(begin, text.find_first_of("/?#", begin) - begin);
  if (std::all_of(authority.begin(), authority.end(),
                  [](char c) { return c != '%' && static_cast<unsigned char>(c) < 0x80; }))
    return address;
  g_autofree char *joined =
      g_uri_join(G_URI_FLAGS_ENCODED, scheme, nullptr, ascii, port, path, query, fragment);
  return FromUtf8(joined);
}

} // namespace platform

int MessageBoxA(HWND owner, const char *text, const char *caption, UINT type) {
  return platform::CurrentDesktop().MessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

HINSTANCE ShellExecuteA(HWND, const char *verb, const char *file, const char *, const char *, int) {
  // Callers take a value above 32 as success, so both failures have to stay at or below it.
  constexpr HINSTANCE kFileNotFound = 2;
  constexpr HINSTANCE kNoAssociation = 31;
  constexpr HINSTANCE kOpened = 33;
  // A null verb means "open"; any other verb is refused before file is looked at.
  if (verb && std::strcmp(verb, "open") != 0)
    return kNoAssociation;
  const std::string uri = platform::UriForShellTarget(file ? file : "");
  if (uri.empty())
    return kFileNotFound;
  return platform::CurrentDesktop().OpenUri(uri) ? kOpened : kNoAssociation;
}
