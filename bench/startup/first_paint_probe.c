// Measures one start of a windowed program from the X server's side, so that any
// program can be measured the same way without changing it:
//   window: from just before the process is spawned until its first top-level window
//           (found by _NET_WM_PID) is mapped;
//   paint:  until the first frame in which that window's area on screen is no longer
//           one uniform colour, i.e. the first frame that shows content (text, lines,
//           images) and not just a cleared background;
//   settled: until the last frame that differed from the one before it, once the window
//           has shown the same frame for --settle-ms (default 1500): the time at which
//           what the program first shows (a page with its figures) is complete.
// The screen is sampled every 2 ms until the first paint, then as fast as frames can be
// read. Prints "window_ms=<n> paint_ms=<n> settled_ms=<n>" and stops the program (its
// whole process group). FIRST_PAINT_PROBE_FRAMES=<folder> keeps every frame that differs
// from the one before as a PPM image named by its time (slow: for finding out what the
// frames after the first paint are, not for timing).
// Usage: first_paint_probe [--timeout-ms N] [--settle-ms N] PROGRAM [ARGS...]
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int ignore_x_errors(Display *dpy, XErrorEvent *ev) {
  (void)dpy;
  (void)ev;
  return 0;  // windows come and go while we look at them
}

static long window_pid(Display *dpy, Window w, Atom pid_atom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = (long)*(unsigned long *)data;
  if (data) XFree(data);
  return pid;
}

// A mapped top-level window of `pid`, or 0.
static Window find_window(Display *dpy, pid_t pid, Atom pid_atom, XWindowAttributes *attrs) {
  Window root_ret, parent_ret, *children = NULL, found = 0;
  unsigned int n = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent_ret, &children, &n)) return 0;
  for (unsigned int i = 0; i < n && !found; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable || a.class != InputOutput) continue;
    if (a.width < 100 || a.height < 100) continue;  // not a main window
    if (window_pid(dpy, children[i], pid_atom) == pid) {
      found = children[i];
      *attrs = a;
    }
  }
  if (children) XFree(children);
  return found;
}

// FNV-1a over the frame's pixels, to tell one frame from the next.
static uint64_t frame_hash(const XImage *img, int w, int h) {
  uint64_t hash = 1469598103934665603ull;
  for (int row = 0; row < h; row++) {
    const unsigned char *p = (const unsigned char *)img->data + (size_t)row * img->bytes_per_line;
    for (int i = 0; i < w * img->bits_per_pixel / 8; i++) hash = (hash ^ p[i]) * 1099511628211ull;
  }
  return hash;
}

static void write_ppm(const char *path, XImage *img, int w, int h) {
  FILE *f = fopen(path, "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) {
      unsigned long px = XGetPixel(img, col, row);
      unsigned char rgb[3] = {(unsigned char)((px & img->red_mask) >> 16), (unsigned char)((px & img->green_mask) >> 8),
                              (unsigned char)(px & img->blue_mask)};
      fwrite(rgb, 1, 3, f);
    }
  fclose(f);
}

// FIRST_PAINT_PROBE_FRAMES=<folder> keeps every frame that differs from the one before,
// as <folder>/<ms since the start>.ppm: what the frames between the first paint and the
// settled one are.
static double frame_t0;
static void keep_frame(XImage *img, int w, int h) {
  const char *folder = getenv("FIRST_PAINT_PROBE_FRAMES");
  if (!folder) return;
  char path[4096];
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  snprintf(path, sizeof path, "%s/%07.1f.ppm", folder, ts.tv_sec * 1e3 + ts.tv_nsec / 1e6 - frame_t0);
  write_ppm(path, img, w, h);
}

// True when the screen area of the window holds more than one colour; *hash (when
// given) receives the frame's hash.
static int shows_content(Display *dpy, const XWindowAttributes *a, uint64_t *hash) {
  int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  int x = a->x < 0 ? 0 : a->x, y = a->y < 0 ? 0 : a->y;
  int w = a->width, h = a->height;
  if (x + w > sw) w = sw - x;
  if (y + h > sh) h = sh - y;
  if (w <= 0 || h <= 0) return 0;
  XImage *img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  int varied = 0;
  if (img->bits_per_pixel == 32) {
    const uint32_t mask = 0x00ffffffu;
    const uint32_t first = *(uint32_t *)img->data & mask;
    for (int row = 0; row < h && !varied; row++) {
      const uint32_t *p = (const uint32_t *)(img->data + (size_t)row * img->bytes_per_line);
      for (int col = 0; col < w; col++)
        if ((p[col] & mask) != first) {
          varied = 1;
          break;
        }
    }
  } else {
    unsigned long first = XGetPixel(img, 0, 0);
    for (int row = 0; row < h && !varied; row++)
      for (int col = 0; col < w; col++)
        if (XGetPixel(img, col, row) != first) {
          varied = 1;
          break;
        }
  }
  // FIRST_PAINT_PROBE_DUMP=file.ppm keeps the frame that counted, to check what was seen.
  const char *dump = getenv("FIRST_PAINT_PROBE_DUMP");
  if (varied && dump) write_ppm(dump, img, w, h);
  if (hash) {
    uint64_t previous = *hash;
    *hash = frame_hash(img, w, h);
    if (varied && *hash != previous) keep_frame(img, w, h);
  }
  XDestroyImage(img);
  return varied;
}

static void stop_group(pid_t child) {
  kill(-child, SIGTERM);
  for (int i = 0; i < 200; i++) {  // up to 2 s
    if (waitpid(child, NULL, WNOHANG) == child) {
      kill(-child, SIGKILL);  // helpers left behind in the group
      return;
    }
    usleep(10000);
  }
  kill(-child, SIGKILL);
  waitpid(child, NULL, 0);
}

int main(int argc, char **argv) {
  double timeout_ms = 30000, settle_ms = 1500;
  int first = 1;
  for (; first + 1 < argc; first += 2) {
    if (strcmp(argv[first], "--timeout-ms") == 0) timeout_ms = atof(argv[first + 1]);
    else if (strcmp(argv[first], "--settle-ms") == 0) settle_ms = atof(argv[first + 1]);
    else break;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: %s [--timeout-ms N] [--settle-ms N] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "first_paint_probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);

  double t0 = now_ms();
  frame_t0 = t0;
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    setpgid(0, 0);
    execvp(argv[first], argv + first);
    fprintf(stderr, "first_paint_probe: cannot run %s: %s\n", argv[first], strerror(errno));
    _exit(127);
  }
  setpgid(child, child);

  double window_ms = -1, paint_ms = -1, settled_ms = -1;
  uint64_t last_hash = 0;
  XWindowAttributes attrs;
  Window win = 0;
  while (paint_ms < 0) {
    double t = now_ms() - t0;
    if (t > timeout_ms) break;
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "first_paint_probe: %s ended before its first paint\n", argv[first]);
      return 1;
    }
    if (!win) {
      win = find_window(dpy, child, pid_atom, &attrs);
      if (win) window_ms = now_ms() - t0;
    } else if (XGetWindowAttributes(dpy, win, &attrs) && shows_content(dpy, &attrs, &last_hash)) {
      paint_ms = now_ms() - t0;
      break;
    }
    usleep(2000);
  }
  // From the first paint on: the last change before the frame stays the same.
  settled_ms = paint_ms;
  while (paint_ms >= 0 && now_ms() - t0 - settled_ms < settle_ms && now_ms() - t0 < timeout_ms) {
    uint64_t hash = last_hash;
    double t = now_ms() - t0;
    if (!XGetWindowAttributes(dpy, win, &attrs)) break;
    shows_content(dpy, &attrs, &hash);
    if (hash != last_hash) {
      last_hash = hash;
      settled_ms = t;
    }
    usleep(1000);
  }
  stop_group(child);
  XCloseDisplay(dpy);
  if (paint_ms < 0) {
    fprintf(stderr, "first_paint_probe: no paint within %.0f ms\n", timeout_ms);
    return 1;
  }
  printf("window_ms=%.1f paint_ms=%.1f settled_ms=%.1f\n", window_ms, paint_ms, settled_ms);
  return 0;
}
