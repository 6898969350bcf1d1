#include "view_renewal.h"

#include <cstring>

#include "shell.h"
#include "windows.h"

namespace webshell::gtk {

namespace {

gboolean on_renewal_timeout(gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  win->renewal_timer = 0;
  abandon_renewal(*win);
  return G_SOURCE_REMOVE;
}

void stop_timer(WindowState& win) {
  if (win.renewal_timer) g_source_remove(win.renewal_timer);
  win.renewal_timer = 0;
}

// Input on the current page while the fresh one loads would be lost with it: then the
// page stays, and the event goes on to it.
gboolean on_input_meanwhile(GtkWidget*, GdkEvent*, gpointer data) {
  abandon_renewal(*static_cast<WindowState*>(data));
  return FALSE;
}

void watch_input(WindowState& win, WebKitWebView* view) {
  for (const char* signal : {"key-press-event", "button-press-event", "scroll-event", "touch-event"})
    g_signal_connect(view, signal, G_CALLBACK(on_input_meanwhile), &win);
}

void unwatch_input(WindowState& win, WebKitWebView* view) {
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_input_meanwhile), &win);
}

// The view leaves the window without its handlers, so that nothing it still reports
// (a load cut short, its process ending) reaches the window.
void discard_view(WindowState& win, WebKitWebView* view) {
  g_signal_handlers_disconnect_by_data(view, &win);
  gtk_widget_destroy(GTK_WIDGET(view));
}

}  // namespace

std::optional<std::string> begin_renewal(WindowState& win, const std::string& uri) {
  if (!win.window || !win.view || !win.frame) return "webview not found";
  if (win.fresh_view) return "a fresh page is already loading";
  WebKitWebView* current = win.view;
  // The same context, page scripts (the bridge with this launch's key, one message
  // handler for the window) and settings as the current view.
  GtkWidget* fresh = GTK_WIDGET(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_view_get_context(current), "user-content-manager",
      webkit_web_view_get_user_content_manager(current), "settings", webkit_web_view_get_settings(current),
      "is-controlled-by-automation", webkit_web_view_is_controlled_by_automation(current), nullptr));
  if (!fresh) return "the fresh view could not be created";
  win.fresh_view = WEBKIT_WEB_VIEW(fresh);
  win.renewal_uri = uri;
  connect_view(win, win.fresh_view);

  // Drawn (an unmapped view would not lay out or paint), but invisible and letting
  // every event through to the current view.
  gtk_overlay_add_overlay(GTK_OVERLAY(win.frame), fresh);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(win.frame), fresh, TRUE);
  gtk_widget_set_opacity(fresh, 0.0);
  gtk_widget_show(fresh);
  watch_input(win, current);
  win.renewal_timer = g_timeout_add(kRenewalTimeoutMs, on_renewal_timeout, &win);
  webkit_web_view_load_uri(win.fresh_view, uri.c_str());
  return std::nullopt;
}

bool finish_renewal(WindowState& win) {
  WebKitWebView* fresh = win.fresh_view;
  if (!fresh || webkit_web_view_is_loading(fresh)) return false;
  const char* shown = webkit_web_view_get_uri(win.view);
  if (!shown || win.renewal_uri != shown) {
    abandon_renewal(win);
    return false;
  }
  stop_timer(win);
  WebKitWebView* old = win.view;
  win.view = fresh;
  win.fresh_view = nullptr;
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(win.frame), GTK_WIDGET(fresh), FALSE);
  gtk_widget_set_opacity(GTK_WIDGET(fresh), 1.0);
  discard_view(win, old);
  gtk_widget_grab_focus(GTK_WIDGET(fresh));
  return true;
}

void abandon_renewal(WindowState& win) {
  stop_timer(win);
  WebKitWebView* fresh = win.fresh_view;
  win.fresh_view = nullptr;
  if (!fresh || !win.window) return;  // with the window gone, its views went with it
  if (win.view) unwatch_input(win, win.view);
  discard_view(win, fresh);
}

}  // namespace webshell::gtk
