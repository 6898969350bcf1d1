#include "view_renewal.h"

#include <cstring>

#include "asset_scheme.h"
#include "shell.h"
#include "webshell/plugin.h"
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

constexpr const char* kWaitingCallsKey = "webshell-waiting-calls";

// Before the fresh page's own script runs: the history the current page had behind it,
// in the form the page's router keeps (an index in each entry's state).
std::string history_script(const std::vector<std::string>& back, const std::string& path) {
  if (back.empty()) return {};
  Json entries = Json::array();
  for (const auto& entry : back) entries.push_back(entry);
  entries.push_back(path);
  // Only on the first load: a reload of the same view keeps the history it has.
  return "(function (entries) {\n"
         "  if (history.length !== 1) return;\n"
         "  entries.forEach(function (url, i) {\n"
         "    var state = { usr: null, key: \"moved\" + i, idx: i };\n"
         "    if (i === 0) history.replaceState(state, \"\", url); else history.pushState(state, \"\", url);\n"
         "  });\n"
         "})(" + entries.dump(-1, ' ', true, Json::error_handler_t::replace) + ");";
}

}  // namespace

WaitingCalls waiting_calls(WebKitWebView* view) {
  auto* held = static_cast<WaitingCalls*>(g_object_get_data(G_OBJECT(view), kWaitingCallsKey));
  if (held) return *held;
  auto* made = new WaitingCalls(std::make_shared<int>(0));
  g_object_set_data_full(G_OBJECT(view), kWaitingCallsKey, made, [](gpointer p) { delete static_cast<WaitingCalls*>(p); });
  return *made;
}

bool call_holds_page(const std::string& command) {
  return command != "plugin:sql|select" && command != "plugin:webview|renew_web_process" &&
         command != "plugin:webview|renewed_page_ready";
}

std::optional<std::string> begin_renewal(WindowState& win, const std::string& uri, const std::vector<std::string>& back) {
  if (!win.window || !win.view || !win.frame) return "webview not found";
  WebKitWebView* current = win.view;
  if (*waiting_calls(current) > 0) return "a call of the page is waiting for its answer";
  abandon_renewal(win);
  // The same context and settings as the current view; page scripts of its own (the
  // bridge with this launch's key, its own message handler), so that its calls are
  // told from the current page's.
  GObjectPtr<WebKitUserContentManager> content = page_content(win);
  if (!content) return "the fresh view's message handler could not be registered";
  std::string history = history_script(back, uri);
  if (!history.empty()) {
    const std::string own_pages = app_origin() + "/*";
    const char* const allow_list[] = {own_pages.c_str(), nullptr};
    UserScriptPtr script(webkit_user_script_new(history.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr));
    webkit_user_content_manager_add_script(content.get(), script.get());
  }
  GtkWidget* fresh = GTK_WIDGET(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_view_get_context(current), "user-content-manager",
      content.get(), "settings", webkit_web_view_get_settings(current),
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
  if (!shown || win.renewal_uri != shown || *waiting_calls(win.view) > 0) {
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
