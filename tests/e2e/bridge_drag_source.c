/* A window at the screen's far corner that offers argv[1] (a URI) to be dragged from it, as a file manager
 * offers a file. It prints "ready X Y" with its centre once shown, and "ended" when a drag from it ends. */
#include <gtk/gtk.h>

#include <stdio.h>

static void OnDragDataGet(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info,
                          guint time, gpointer uri) {
  (void)widget, (void)context, (void)info, (void)time;
  gchar *uris[] = {uri, NULL};
  gtk_selection_data_set_uris(data, uris);
}

static void OnDragEnd(GtkWidget *widget, GdkDragContext *context, gpointer unused) {
  (void)widget, (void)context, (void)unused;
  printf("ended\n");
  fflush(stdout);
}

static gboolean OnMapped(GtkWidget *window, GdkEvent *event, gpointer unused) {
  (void)event, (void)unused;
  gint x, y, width, height;
  gtk_window_get_position(GTK_WINDOW(window), &x, &y);
  gtk_window_get_size(GTK_WINDOW(window), &width, &height);
  printf("ready %d %d\n", x + width / 2, y + height / 2);
  fflush(stdout);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    fprintf(stderr, "usage: %s URI\n", argv[0]);
    return 2;
  }
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_SOUTH_EAST);
  GdkRectangle screen;
  gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
  gtk_window_move(GTK_WINDOW(window), screen.width - 120, screen.height - 120);
  GtkWidget *area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, NULL, 0, GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
  gtk_drag_source_add_uri_targets(area);
  gtk_drag_source_add_text_targets(area);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(OnDragDataGet), argv[1]);
  g_signal_connect(area, "drag-end", G_CALLBACK(OnDragEnd), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
