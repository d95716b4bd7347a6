/*
 * Shows message boxes, dialogs and file choosers with GTK and opens links through GIO, behind the
 * Windows-style calls at the end. Those calls go to CurrentDesktop(), so an installed Desktop
 * takes the place of the GTK one. Each window is built, run by RunModal until it is answered, read
 * if need be and then destroyed. SetUserInterfaceUp(true) has to come first: until then text goes
 * to stderr and choosers give no file.
 */
#include "platform/os/desktop.h"

#include "platform/os/code_page.h"
#include "platform/os/nested_loop.h"
#include "platform/os/replaceable.h"
#include "platform/os/user_interface.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

std::atomic<bool> userInterfaceUp{false};

// What SetOwnEnvironment set; set before any thread starts and only read afterwards.
std::vector<std::string> &OwnEnvironment() {
  static std::vector<std::string> names;
  return names;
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
    // The context changes only the environment of the launched program. The list holds just the
    // names this process set itself, so a value the user had set is still passed on.
    for (const auto &name : OwnEnvironment())
      g_app_launch_context_unsetenv(context, name.c_str());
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

bool IsWebAddress(const std::string &address) {
  // A control character could end the address early for whatever reads it next.
  for (const char c : address) {
    // Without the cast a byte such as 0xE4 is -28 where char is signed, and accented or
    // double-byte text would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  }
  g_autoptr(GUri) uri = g_uri_parse(ToUtf8(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri)
    return false;
  // GLib gives the scheme in lower case, so "HTTPS" matches as well. The view points into uri,
  // which lives until the return.
  const std::string_view scheme = g_uri_get_scheme(uri);
  if (scheme == "http" || scheme == "https") {
    const char *host = g_uri_get_host(uri);
    return host && *host;
  }
  // A mailto address has no host; the recipient is the path, so a bare "mailto:" is refused.
  return scheme == "mailto" && *g_uri_get_path(uri) != '\0';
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
