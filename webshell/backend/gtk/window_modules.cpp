/*
 * Answers the page's questions about windows, monitors and web views on GTK, as two plugins that
 * each ask the WindowList callback for the current windows on every call, so a closed window is
 * never served from a stale copy. Each handler claims only the command names it knows and returns
 * false for the rest, so another plugin can take them. Per-window commands find their window with
 * target(), by an explicit label or else the calling page's own window. All sizes and positions
 * are multiplied by a GDK scale factor before they are sent.
 */
#include "window_modules.h"

#include "glib_ptr.h"

#include <cctype>
#include <optional>

namespace webshell::gtk {

namespace {

// Sizes and positions are physical pixels, as the page's device pixel ratio implies.
Json size_json(int w, int h, int scale) { return {{"width", w * scale}, {"height", h * scale}}; }
Json point_json(int x, int y, int scale) { return {{"x", x * scale}, {"y", y * scale}}; }

// A null monitor gives JSON null, and a monitor without a model gives a null name. Geometry comes
// in logical units: at scale 2, a 1920x1080 monitor is reported as 3840x2160.
Json monitor_json(GdkMonitor* m) {
  if (!m) return nullptr;
  GdkRectangle geo, work;
  gdk_monitor_get_geometry(m, &geo);
  gdk_monitor_get_workarea(m, &work);
  int scale = gdk_monitor_get_scale_factor(m);
  const char* model = gdk_monitor_get_model(m);
  return {{"name", model ? Json(model) : Json(nullptr)},
          {"size", size_json(geo.width, geo.height, scale)},
          {"position", point_json(geo.x, geo.y, scale)},
          {"scaleFactor", scale},
          {"workArea", {{"position", point_json(work.x, work.y, scale)}, {"size", size_json(work.width, work.height, scale)}}}};
}

// The label defaults to the window of the page that made the call, and a string "label" argument
// overrides it. Entries whose GtkWindow is null are skipped, so a destroyed window reads as not
// found.
std::optional<WindowRef> target(const WindowList& windows, const Invocation& call) {
  std::string label = call.origin.window_label;
  if (call.args.contains("label") && call.args["label"].is_string()) label = call.args["label"].get<std::string>();
  for (const auto& w : windows())
    if (w.label == label && w.window) return w;
  return std::nullopt;
}

// Until a window is realized it has no GdkWindow, so its state is empty and every state flag below
// reads false.
GdkWindowState state_of(GtkWindow* w) {
  GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(w));
  return gw ? gdk_window_get_state(gw) : GdkWindowState(0);
}

// Dark when the prefer-dark setting is on or the theme name contains "dark" in any case:
// "Adwaita-Dark" lowers to "adwaita-dark" and matches. GCharPtr frees the string g_object_get
// returned.
std::string theme_name() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean prefer_dark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme, nullptr);
  GCharPtr owned(theme);
  std::string name = owned ? owned.get() : "";
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return prefer_dark || name.find("dark") != std::string::npos ? "dark" : "light";
}

class WindowModule final : public Plugin {
 public:
  explicit WindowModule(WindowList windows) : windows_(std::move(windows)) {}
  std::string name() const override { return "window"; }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    const std::string& c = call.name;
    if (c == "get_all_windows") {
      Json labels = Json::array();
      for (const auto& w : windows_()) labels.push_back(w.label);
      reply->resolve(labels);
      return true;
    }
    // These need only the display, not a window, so they are answered before any target is looked
    // up.
    if (c == "available_monitors" || c == "primary_monitor" || c == "monitor_from_point") {
      GdkDisplay* display = gdk_display_get_default();
      if (c == "available_monitors") {
        Json all = Json::array();
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
          all.push_back(monitor_json(gdk_display_get_monitor(display, i)));
        reply->resolve(all);
      } else if (c == "primary_monitor") {
        GdkMonitor* m = gdk_display_get_primary_monitor(display);
        // With no primary monitor set, the display's first monitor stands in.
        reply->resolve(monitor_json(m ? m : gdk_display_get_monitor(display, 0)));
      } else {
        // The arguments are read as doubles and cut to int: x 100.7 becomes 100. They are passed
        // to GDK in its own coordinates, not divided by any scale.
        int x = call.args.value("x", 0.0), y = call.args.value("y", 0.0);
        reply->resolve(monitor_json(gdk_display_get_monitor_at_point(display, x, y)));
      }
      return true;
    }
    if (c == "activity_name" || c == "scene_identifier") {  // other platforms' notions
      reply->resolve(nullptr);
      return true;
    }
    // Only these names need a target window. Any other name falls through to false, so an unknown
    // command is never rejected here.
    static const char* const kPerWindow[] = {
        "current_monitor", "cursor_position", "inner_position", "inner_size", "internal_toggle_maximize",
        "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
        "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
        "outer_position", "outer_size", "scale_factor", "theme", "title"};
    bool known = false;
    for (const char* k : kPerWindow) known = known || c == k;
    if (!known) return false;

    // Once a name is known, a missing window is answered with a rejection, and true is still
    // returned so that no other plugin answers it.
    auto w = target(windows_, call);
    if (!w) {
      reply->reject("window not found");
      return true;
    }
    GtkWindow* win = w->window;
    GtkWidget* widget = GTK_WIDGET(win);
    int scale = gtk_widget_get_scale_factor(widget);
    GdkWindowState st = state_of(win);
    if (c == "title") reply->resolve(gtk_window_get_title(win) ? gtk_window_get_title(win) : "");
    else if (c == "scale_factor") reply->resolve(scale);
    else if (c == "theme") reply->resolve(theme_name());
    else if (c == "inner_size") {
      // The inner size is the view's allocation when the window has a view, and the whole window's
      // otherwise.
      GtkWidget* content = w->view ? GTK_WIDGET(w->view) : widget;
      reply->resolve(size_json(gtk_widget_get_allocated_width(content), gtk_widget_get_allocated_height(content), scale));
    } else if (c == "outer_size") {
      int width = 0, height = 0;
      gtk_window_get_size(win, &width, &height);
      reply->resolve(size_json(width, height, scale));
    } else if (c == "inner_position" || c == "outer_position") {
      int x = 0, y = 0;
      gtk_window_get_position(win, &x, &y);
      reply->resolve(point_json(x, y, scale));
    } else if (c == "cursor_position") {
      int x = 0, y = 0;
      GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
      // The pointer's position on its screen, scaled by this window's factor. Without a seat or
      // pointer it stays 0,0.
      if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
        gdk_device_get_position(pointer, nullptr, &x, &y);
      reply->resolve(point_json(x, y, scale));
    } else if (c == "current_monitor") {
      GdkWindow* gw = gtk_widget_get_window(widget);
      reply->resolve(gw ? monitor_json(gdk_display_get_monitor_at_window(gdk_display_get_default(), gw)) : Json(nullptr));
    } else if (c == "internal_toggle_maximize") {
      // A window that cannot be resized is left as it is, and the call still resolves with null.
      if (gtk_window_get_resizable(win)) {
        if (st & GDK_WINDOW_STATE_MAXIMIZED) gtk_window_unmaximize(win);
        else gtk_window_maximize(win);
      }
      reply->resolve(nullptr);
    } else if (c == "is_maximized") reply->resolve(bool(st & GDK_WINDOW_STATE_MAXIMIZED));
    else if (c == "is_minimized") reply->resolve(bool(st & GDK_WINDOW_STATE_ICONIFIED));
    else if (c == "is_fullscreen") reply->resolve(bool(st & GDK_WINDOW_STATE_FULLSCREEN));
    else if (c == "is_always_on_top") reply->resolve(bool(st & GDK_WINDOW_STATE_ABOVE));
    else if (c == "is_focused") reply->resolve(bool(gtk_window_is_active(win)));
    else if (c == "is_visible") reply->resolve(bool(gtk_widget_get_visible(widget)));
    else if (c == "is_decorated") reply->resolve(bool(gtk_window_get_decorated(win)));
    else if (c == "is_closable") reply->resolve(bool(gtk_window_get_deletable(win)));
    else if (c == "is_resizable" || c == "is_maximizable") reply->resolve(bool(gtk_window_get_resizable(win)));
    else if (c == "is_minimizable") reply->resolve(true);
    else if (c == "is_enabled") reply->resolve(bool(gtk_widget_get_sensitive(widget)));
    return true;
  }

 private:
  WindowList windows_;
};

// One web view per window, so a view's label is its window's label.
class WebviewModule final : public Plugin {
 public:
  explicit WebviewModule(WindowList windows) : windows_(std::move(windows)) {}
  std::string name() const override { return "webview"; }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    const std::string& c = call.name;
    if (c == "get_all_webviews") {
      Json all = Json::array();
      for (const auto& w : windows_())
        if (w.view) all.push_back({{"windowLabel", w.label}, {"label", w.label}});
      reply->resolve(all);
      return true;
    }
    if (c == "internal_toggle_devtools") {
      reply->resolve(nullptr);  // a release build has no developer tools
      return true;
    }
    // Any other name is left to other plugins.
    if (c != "webview_size" && c != "webview_position") return false;
    auto w = target(windows_, call);
    if (!w || !w->view) {
      reply->reject("webview not found");
      return true;
    }
    GtkWidget* view = GTK_WIDGET(w->view);
    int scale = gtk_widget_get_scale_factor(view);
    if (c == "webview_size")
      reply->resolve(size_json(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view), scale));
    else
      reply->resolve(point_json(0, 0, scale));  // the view fills its window
    return true;
  }

 private:
  WindowList windows_;
};

}  // namespace

// The modules keep the callback rather than a list, so each call sees the windows as they are at
// that moment.
PluginPtr make_window_module(WindowList windows) { return std::make_unique<WindowModule>(std::move(windows)); }
PluginPtr make_webview_module(WindowList windows) { return std::make_unique<WebviewModule>(std::move(windows)); }

}  // namespace webshell::gtk
