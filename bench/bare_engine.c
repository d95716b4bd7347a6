/* The bare engine that the program is measured against: a WebKitGTK 4.1 window whose view has the program's
 * client size (704 x 511), on a local page, with every engine default. The page's window.external calls
 * reach this program through the engine's own script message handler; with --exit-on-first-call the first
 * one ends it, as the program's CB_Exit does. With --program-settings it sets the engine up as the program
 * does (a copy of those settings), so that what is left between the two is the program's own work.
 * Usage: bare_engine PAGE-FILE [--exit-on-first-call] [--program-settings] */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The same shape as the program's window.external: any name is a function that sends its name and
 * arguments. */
static const char kExternal[] =
    "Object.defineProperty(window, 'external', {value: new Proxy({}, {"
    "  get(target, name) {"
    "    if (typeof name !== 'string') return undefined;"
    "    return (...args) => window.webkit.messageHandlers.external.postMessage([name, ...args.map(String)]);"
    "  },"
    "  has() { return true; },"
    "})});";

static gboolean exitOnFirstCall = FALSE;

static gboolean HasOption(int argc, char **argv, const char *option) {
  for (int i = 2; i < argc; ++i)
    if (strcmp(argv[i], option) == 0)
      return TRUE;
  return FALSE;
}

static void OnExternalCall(WebKitUserContentManager *manager, WebKitJavascriptResult *call, gpointer data) {
  (void)manager;
  (void)call;
  (void)data;
  if (exitOnFirstCall)
    exit(0);
}

int main(int argc, char **argv) {
  const gboolean programSettings = HasOption(argc, argv, "--program-settings");
  if (programSettings) {
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null", FALSE);
    g_setenv("JSC_useJIT", "false", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  }
  gtk_init(&argc, &argv);
  if (argc < 2) {
    fprintf(stderr, "usage: bare_engine PAGE-FILE [--exit-on-first-call] [--program-settings]\n");
    return 2;
  }
  exitOnFirstCall = HasOption(argc, argv, "--exit-on-first-call");

  WebKitUserContentManager *content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "external");
  g_signal_connect(content, "script-message-received::external", G_CALLBACK(OnExternalCall), NULL);
  WebKitUserScript *script = webkit_user_script_new(kExternal, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare engine");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  WebKitWebContext *context = NULL;
  if (programSettings) {
    context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content,
                                            context ? "web-context" : NULL, context, NULL));
  if (programSettings)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_widget_set_size_request(view, 704, 511);
  gtk_container_add(GTK_CONTAINER(window), view);

  gchar *absolute = g_canonicalize_filename(argv[1], NULL);
  gchar *uri = g_filename_to_uri(absolute, NULL, NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  g_free(absolute);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
