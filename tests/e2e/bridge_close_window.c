/* Asks the window named argv[1] to close, as its close button does (WM_DELETE_WINDOW); exit status 1 when
 * no such window exists. The display has no window manager to send it for us. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static Window Find(Display *display, Window window, const char *name) {
  char *title = NULL;
  if (XFetchName(display, window, &title) && title) {
    int same = strcmp(title, name) == 0;
    XFree(title);
    if (same)
      return window;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i)
      found = Find(display, children[i], name);
    if (children)
      XFree(children);
  }
  return found;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW-NAME\n", argv[0]);
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (!display)
    return 2;
  Window window = Find(display, DefaultRootWindow(display), argv[1]);
  if (!window) {
    XCloseDisplay(display);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
