// What the e2e tests need of an X window that xdotool does not offer.
//   x-window-tool close ID   asks the window to close the way a window manager does when
//                            the user clicks its close button (WM_DELETE_WINDOW);
//   x-window-tool props ID   prints the window's size hints and icon sizes as JSON:
//                            {"minSize":[w,h]|null,"maxSize":[w,h]|null,"icons":[[w,h],...]}
//   x-window-tool ping ID    sends the window a _NET_WM_PING and waits (up to 10 s) for
//                            its answer. GDK answers while it reads its X events in order,
//                            so the answer means the program has handled every event the
//                            server sent it before the ping (a focus change, a map).
// ID is decimal or 0x hex, as xdotool prints it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int close_window(Display *dpy, Window win) {
  XEvent ev = {0};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XSync(dpy, False);
  return 0;
}

static int print_props(Display *dpy, Window win) {
  XSizeHints hints;
  long supplied = 0;
  memset(&hints, 0, sizeof hints);
  int have = XGetWMNormalHints(dpy, win, &hints, &supplied);
  printf("{\"minSize\":");
  if (have && (hints.flags & PMinSize)) printf("[%d,%d]", hints.min_width, hints.min_height);
  else printf("null");
  printf(",\"maxSize\":");
  if (have && (hints.flags & PMaxSize)) printf("[%d,%d]", hints.max_width, hints.max_height);
  else printf("null");

  // _NET_WM_ICON: a list of (width, height, width*height ARGB pixels).
  printf(",\"icons\":[");
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char *data = NULL;
  if (XGetWindowProperty(dpy, win, XInternAtom(dpy, "_NET_WM_ICON", False), 0, 1 << 24, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const unsigned long *v = (const unsigned long *)data;
    int first = 1;
    for (unsigned long i = 0; i + 2 <= count;) {
      unsigned long w = v[i], h = v[i + 1];
      if (w == 0 || h == 0 || i + 2 + w * h > count) break;
      printf("%s[%lu,%lu]", first ? "" : ",", w, h);
      first = 0;
      i += 2 + w * h;
    }
  }
  if (data) XFree(data);
  printf("]}\n");
  return 0;
}

static long now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// The answer comes back as the same message sent to the root window.
static int ping_window(Display *dpy, Window win) {
  Window root = DefaultRootWindow(dpy);
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  long stamp = (now_ms() & 0x7fffffffL) | 1;  // tells our ping from any other
  XEvent ev = {0};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)ping;
  ev.xclient.data.l[1] = stamp;
  ev.xclient.data.l[2] = (long)win;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XFlush(dpy);
  long deadline = now_ms() + 10000;
  for (;;) {
    while (XPending(dpy)) {
      XEvent answer;
      XNextEvent(dpy, &answer);
      if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
          (Atom)answer.xclient.data.l[0] == ping && answer.xclient.data.l[1] == stamp &&
          (Window)answer.xclient.data.l[2] == win)
        return 0;
    }
    long left = deadline - now_ms();
    if (left <= 0) break;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, (int)left);
  }
  fprintf(stderr, "window 0x%lx did not answer a ping within 10 s\n", (unsigned long)win);
  return 3;
}

int main(int argc, char **argv) {
  if (argc != 3 || (strcmp(argv[1], "close") != 0 && strcmp(argv[1], "props") != 0 && strcmp(argv[1], "ping") != 0)) {
    fprintf(stderr, "usage: %s close|props|ping WINDOW-ID\n", argv[0]);
    return 2;
  }
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  Window win = (Window)strtoul(argv[2], NULL, 0);
  int rc = strcmp(argv[1], "close") == 0   ? close_window(dpy, win)
           : strcmp(argv[1], "props") == 0 ? print_props(dpy, win)
                                           : ping_window(dpy, win);
  XCloseDisplay(dpy);
  return rc;
}
