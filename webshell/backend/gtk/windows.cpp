/*
 * Builds each configured window around one web view and keeps its WindowState in shell.windows;
 * every signal handler gets that state as its data pointer. The view gets the bridge and plugin
 * scripts, limited to the program's own origin, and a message handler. Load events record the last
 * program page, and web-process deaths either fail start-up, reload once, or show an ended screen
 * that can lead back to it. File drops and new-window requests are refused. Destroying the last
 * window quits the GTK loop.
 */
#include "windows.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "asset_scheme.h"
#include "glib_ptr.h"
#include "messages.h"
#include "shell.h"
#include "webshell/app.h"
#include "webshell/page_scripts.h"
#include "webshell/startup.h"

namespace webshell::gtk {

namespace {

// The allow list is a null-terminated array of URI patterns. Scripts run in the top frame at
// document start, before any of the page's own scripts.
void add_page_script(WebKitUserContentManager* ucm, const std::string& source) {
  // Only the shell's own pages get the scripts: the bridge carries this launch's key,
  // which a page at any other address has no business seeing.
  const std::string own_pages = app_origin() + "/*";
  const char* const allow_list[] = {own_pages.c_str(), nullptr};
  UserScriptPtr script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr));
  webkit_user_content_manager_add_script(ucm, script.get());
}

// The configured value and the environment variable are combined by
// effective_hardware_acceleration. EngineDefault leaves WebKit's own policy untouched.
void apply_hardware_acceleration(WebKitSettings* settings, HardwareAcceleration configured) {
  switch (effective_hardware_acceleration(configured, std::getenv(kHardwareAccelerationVariable))) {
    case HardwareAcceleration::Always:
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
      break;
    case HardwareAcceleration::Never:
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
      break;
    case HardwareAcceleration::EngineDefault:
      break;
  }
}

// The dialog has no parent, and gtk_dialog_run blocks in a loop of its own until OK is pressed.
void show_missing_webview_dialog(const std::string& detail) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                             "Could not start the web view.");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "Make sure WebKitGTK 4.1 is installed (Debian package libwebkit2gtk-4.1-0).\n\n%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  gtk_dialog_run(GTK_DIALOG(dialog));  // the program is ending; nothing else needs the loop
  gtk_widget_destroy(dialog);
}

// The prefix includes the trailing slash, so an address whose host only begins with the same text
// does not count. A null address is never a program page.
bool is_program_page(const char* uri) { return uri && g_str_has_prefix(uri, (app_origin() + "/").c_str()); }

// loaded_once is checked first: a death before any page finished loading is a start-up failure,
// not a page to recover.
void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  if (!win->loaded_once) {
    show_missing_webview_dialog("The web content process ended before the first page loaded.");
    fail_startup("Failed to setup app: the web view could not be created (web process ended at start-up)");
  }
  // Ended on purpose by the shell itself: nothing to recover.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // The error screen is plain markup; should even that end, the window stays as it is
  // rather than start a loop of its own.
  if (win->showing_ended_screen) return;
  // The same page again, once: a page that crashes the engine each time it loads would
  // otherwise be started over and over.
  if (win->recovery.process_ended(PageRecovery::Clock::now()) == PageRecovery::Action::Reload) {
    // Recovery decided on a second try, so the same address loads again in a fresh process.
    webkit_web_view_reload(win->view);
    return;
  }
  win->showing_ended_screen = true;
  // The page the user was on (the router moves within one load, so the view's address
  // is newer than the last load's).
  const char* current = webkit_web_view_get_uri(win->view);
  // The view's address if it is a program page, else the last committed program page, else the
  // root. After a failed reload the view may already show something else, and page_uri still holds
  // the page to offer.
  std::string again = is_program_page(current) ? current : win->page_uri.empty() ? app_url("/") : win->page_uri;
  // With no base URI the ended screen is not a program page, so on_load_changed keeps
  // showing_ended_screen true until a program page commits again.
  webkit_web_view_load_html(win->view, page_ended_screen_html(again).c_str(), nullptr);
}

// A commit of a program page records its address and clears the ended-screen flag. A finished load
// of any page sets loaded_once, but only a program page tells recovery that the page is ready.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  if (event == WEBKIT_LOAD_COMMITTED && is_program_page(uri)) {
    win->page_uri = uri;
    win->showing_ended_screen = false;
  }
  if (event == WEBKIT_LOAD_FINISHED) {
    win->loaded_once = true;
    if (is_program_page(uri)) win->recovery.page_ready();
  }
}

// A file dropped on the window would replace the application with a file:// page;
// drops are not navigation here.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Other decision types, such as responses, return FALSE and get WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  // Any file: request is ignored, whether it comes from a drop or a link. TRUE tells WebKit the
  // decision is handled.
  if (uri && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Links that ask for a new window are the opener script's business; never open one here.
GtkWidget* on_create_web_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Used when the page asks to close, for example by calling window.close(). The null check covers a
// window that is already destroyed.
void on_view_close(WebKitWebView*, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  if (win->window) gtk_widget_destroy(win->window);
}

// The pointer is cleared before the scan, so this window counts as gone. Its WindowState stays in
// shell.windows.
void on_window_destroy(GtkWidget*, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  win->window = nullptr;
  for (const auto& w : win->shell->windows)
    if (w->window) return;
  gtk_main_quit();  // no window left
}

// rgba must hold width*height*4 bytes of non-premultiplied RGBA, 8 bits a channel, with rows
// width*4 bytes apart. Any other size, or a width of zero or less, gives no icon.
// g_bytes_new_static does not copy, so the pixbuf reads icon.rgba in place and needs it to stay
// alive.
GObjectPtr<GdkPixbuf> window_icon(const WindowIcon& icon) {
  if (icon.rgba.size() != std::size_t(icon.width) * icon.height * 4 || icon.width <= 0) return nullptr;
  GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  return GObjectPtr<GdkPixbuf>(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
}

// The raw pointer win stays valid after the unique_ptr moves into shell.windows, because the
// WindowState itself lives on the heap.
void create_window(Shell& shell, WebKitWebContext* web_context, const WindowConfig& cfg) {
  auto state = std::make_unique<WindowState>();
  WindowState* win = state.get();
  win->shell = &shell;
  win->label = cfg.label;

  GObjectPtr<WebKitUserContentManager> ucm(webkit_user_content_manager_new());
  // The bridge script is added before any plugin script, and scripts run in the order they were
  // added. Plugins with an empty script add nothing.
  add_page_script(ucm.get(), bridge_page_script(shell.bridge->invocation_key(), app_origin(), kBodyCallPath));
  for (const auto& plugin : shell.bridge->plugins()) {
    std::string script = plugin->page_script();
    if (!script.empty()) add_page_script(ucm.get(), script);
  }
  if (!receive_script_messages(ucm.get(), *win))
    fail_startup("Failed to setup app: cannot register the page's message handler");

  // The view's floating reference goes to the window it is added to below.
  GtkWidget* view_widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                   "user-content-manager", ucm.get(), "is-controlled-by-automation",
                                                   shell.automation ? TRUE : FALSE, nullptr));
  // The view now holds its own reference to the manager, so this one is dropped.
  ucm.reset();
  if (!view_widget) {
    show_missing_webview_dialog("The web view could not be created.");
    fail_startup("Failed to setup app: the web view could not be created");
  }
  win->view = WEBKIT_WEB_VIEW(view_widget);

  WebKitSettings* settings = webkit_web_view_get_settings(win->view);
  // Developer tools, script-opened windows and swipe back/forward gestures are all switched off.
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  apply_hardware_acceleration(settings, cfg.hardware_acceleration);

  g_signal_connect(win->view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), win);
  g_signal_connect(win->view, "load-changed", G_CALLBACK(on_load_changed), win);
  g_signal_connect(win->view, "create", G_CALLBACK(on_create_web_view), win);
  g_signal_connect(win->view, "decide-policy", G_CALLBACK(on_decide_policy), win);
  g_signal_connect(win->view, "close", G_CALLBACK(on_view_close), win);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  win->window = window;
  gtk_window_set_title(GTK_WINDOW(window), cfg.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), cfg.width, cfg.height);
  gtk_window_set_resizable(GTK_WINDOW(window), cfg.resizable);
  gtk_window_set_deletable(GTK_WINDOW(window), cfg.closable);
  gtk_window_set_decorated(GTK_WINDOW(window), cfg.decorations);
  gtk_window_set_focus_on_map(GTK_WINDOW(window), cfg.focus);
  // The label doubles as the window's role.
  gtk_window_set_role(GTK_WINDOW(window), cfg.label.c_str());
  if (auto icon = window_icon(shell.context.default_window_icon)) gtk_window_set_icon(GTK_WINDOW(window), icon.get());
  gtk_container_add(GTK_CONTAINER(window), view_widget);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), win);
  if (cfg.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (cfg.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window));

  // The first window created becomes the host's parent window.
  if (shell.windows.empty()) shell.host->set_parent_window(GTK_WINDOW(window));
  shell.windows.push_back(std::move(state));

  // Loading starts before the window is shown, and the view takes keyboard focus even when the
  // window stays hidden.
  webkit_web_view_load_uri(win->view, app_url(cfg.url).c_str());
  if (cfg.visible) gtk_widget_show_all(window);
  gtk_widget_grab_focus(view_widget);
}

}  // namespace

// All windows share WebKit's default context. Entries with create off are skipped, and if none is
// created the loop quits at once.
void create_configured_windows(Shell& shell) {
  if (shell.windows_created) return;
  shell.windows_created = true;
  WebKitWebContext* web_context = webkit_web_context_get_default();
  for (const auto& cfg : shell.context.config.windows)
    if (cfg.create) create_window(shell, web_context, cfg);
  if (shell.windows.empty()) gtk_main_quit();
}

}  // namespace webshell::gtk
