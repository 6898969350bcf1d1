// The GTK 3 / WebKitGTK 4.1 application: one window per configured entry, pages from
// the embedded files on the shell's own scheme, and the page's calls through a
// script-message handler with reply.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "gtk_host.h"
#include "window_modules.h"
#include "webshell/app.h"
#include "webshell/background.h"
#include "webshell/bridge.h"
#include "webshell/page_scripts.h"

namespace webshell {

namespace {

constexpr const char* kScheme = "app";
constexpr const char* kHost = "localhost";
constexpr const char* kHandlerName = "webshell";
// Calls that carry raw bytes (file writes) come as a POST here, since the script
// message channel has no binary type.
constexpr const char* kBodyCallPath = "/__webshell__/invoke";
constexpr int kStartupFailure = 101;
constexpr std::chrono::seconds kWriteGrace{10};
constexpr std::chrono::seconds kShutdownGrace{3};

struct Shell;

struct WindowState {
  Shell* shell = nullptr;
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool loaded_once = false;
  bool handed_to_automation = false;
};

struct Shell {
  AppContext context;
  std::unique_ptr<gtk::GtkHost> host;
  std::unique_ptr<Bridge> bridge;
  std::vector<std::unique_ptr<WindowState>> windows;
  bool automation = false;
  bool windows_created = false;
  int exit_code = 0;
  // Calls without the key stay unanswered; keep a few replies alive so that WebKit
  // does not answer them for us, without letting a page grow this list for ever.
  std::vector<WebKitScriptMessageReply*> ignored;
};

Shell* g_shell = nullptr;  // the GTK callbacks below need it; one shell per process

[[noreturn]] void fail_startup(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(kStartupFailure);
}

// ---- asset protocol -------------------------------------------------------

void receive_body_call(WebKitURISchemeRequest* request);

void on_scheme_request(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") == 0 &&
      g_strcmp0(webkit_uri_scheme_request_get_path(request), kBodyCallPath) == 0) {
    receive_body_call(request);
    return;
  }
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED_PATH, nullptr);
  std::string host = parsed && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  std::string path = parsed ? g_uri_get_path(parsed) : "";
  if (parsed) g_uri_unref(parsed);
  std::optional<AssetResponse> asset;
  if (host == kHost && g_shell->context.assets) {
    asset = serve_asset(*g_shell->context.assets, path, [](LogLevel level, const std::string& msg) {
      if (level == LogLevel::Debug) g_debug("%s", msg.c_str());
      else g_warning("%s", msg.c_str());
    });
  }
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* bytes_vec = new std::vector<std::uint8_t>(std::move(asset->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(bytes_vec->data(), bytes_vec->size(),
                                             [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                             bytes_vec);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
  webkit_uri_scheme_response_set_content_type(response, asset->mime_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

bool is_local_page(const char* uri) { return uri && is_local_origin(uri, kScheme, kHost); }

std::string app_url(const std::string& page) {
  // "index.html" is served at the root: the request algorithm answers "/" with it.
  std::string path = page == "index.html" ? "" : page;
  return std::string(kScheme) + "://" + kHost + "/" + path;
}

// ---- replies --------------------------------------------------------------

// Settles one page promise. The answer travels as JSON text in a small envelope,
// which the bridge script unpacks; it is always delivered on the UI thread.
class EnvelopeReply final : public Reply {
 public:
  using Deliver = std::function<void(const std::string& envelope)>;  // runs on the UI thread, once
  explicit EnvelopeReply(Deliver deliver) : deliver_(std::move(deliver)) {}
  ~EnvelopeReply() override {
    if (deliver_) send(Json{{"ok", false}, {"error", "command dropped its reply"}});
  }
  void resolve(Json value) override { send(Json{{"ok", true}, {"value", std::move(value)}}); }
  void reject(std::string message) override { send(Json{{"ok", false}, {"error", std::move(message)}}); }

 private:
  void send(const Json& envelope) {
    if (!deliver_) return;
    auto text = std::make_shared<std::string>(envelope.dump(-1, ' ', false, Json::error_handler_t::replace));
    g_shell->host->run_on_ui([deliver = std::move(deliver_), text] { deliver(*text); });
    deliver_ = nullptr;
  }

  Deliver deliver_;
};

// Answers a script message (kept alive until then).
ReplyPtr script_reply(WebKitScriptMessageReply* reply, JSCContext* context) {
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  auto deliver = [reply, context](const std::string& text) {
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  };
  return std::make_unique<EnvelopeReply>(deliver);
}

std::string string_property(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::string out;
  if (v && jsc_value_is_string(v)) {
    // As bytes, so that a NUL inside reaches the bridge's check instead of cutting the text.
    GBytes* bytes = jsc_value_to_string_as_bytes(v);
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    if (data) out.assign(data, size);
    g_bytes_unref(bytes);
  }
  if (v) g_object_unref(v);
  return out;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  Shell* shell = win->shell;
  if (!jsc_value_is_object(message)) return TRUE;
  std::string key = string_property(message, "key");
  if (!shell->bridge->is_authentic(key)) {
    // Ignored: not answered, not checked. Hold the reply so WebKit does not settle it.
    shell->ignored.push_back(webkit_script_message_reply_ref(reply));
    if (shell->ignored.size() > 64) {
      webkit_script_message_reply_unref(shell->ignored.front());
      shell->ignored.erase(shell->ignored.begin());
    }
    return TRUE;
  }
  Invocation call;
  call.command = string_property(message, "cmd");
  call.origin.window_label = win->label;
  call.origin.webview_label = win->label;
  const char* uri = webkit_web_view_get_uri(win->view);
  call.origin.page_url = uri ? uri : "";
  call.origin.local = is_local_page(uri);
  shell->bridge->dispatch(std::move(call), string_property(message, "args"),
                          script_reply(reply, jsc_value_get_context(message)));
  return TRUE;
}

// A call with raw bytes: the key, command and arguments in headers, the bytes as the
// request body, the answer (the same envelope) as the response.
void receive_body_call(WebKitURISchemeRequest* request) {
  Shell* shell = g_shell;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* key = headers ? soup_message_headers_get_one(headers, "X-Webshell-Key") : nullptr;
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  WindowState* win = nullptr;
  for (auto& w : shell->windows)
    if (w->view == view) win = w.get();
  if (!win || !key || !shell->bridge->is_authentic(key)) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "ignored");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto header = [&](const char* name) {
    // As bytes: an escaped NUL must reach the bridge's check, not cut or empty the text.
    const char* v = soup_message_headers_get_one(headers, name);
    GBytes* decoded = v ? g_uri_unescape_bytes(v, -1, nullptr, nullptr) : nullptr;
    std::string out;
    if (decoded) {
      gsize size = 0;
      const char* data = static_cast<const char*>(g_bytes_get_data(decoded, &size));
      if (data) out.assign(data, size);
      g_bytes_unref(decoded);
    }
    return out;
  };
  Invocation call;
  call.command = header("X-Webshell-Command");
  // The bridge sends every call that carries bytes this way, an empty buffer too.
  call.has_body = true;
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    GOutputStream* sink = g_memory_output_stream_new_resizable();
    g_output_stream_splice(sink, body,
                           GOutputStreamSpliceFlags(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                                    G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
                           nullptr, nullptr);
    auto* data = static_cast<const std::uint8_t*>(g_memory_output_stream_get_data(G_MEMORY_OUTPUT_STREAM(sink)));
    gsize size = g_memory_output_stream_get_data_size(G_MEMORY_OUTPUT_STREAM(sink));
    if (data) call.body.assign(data, data + size);
    g_object_unref(sink);
    g_object_unref(body);
  }
  call.origin.window_label = win->label;
  call.origin.webview_label = win->label;
  const char* uri = webkit_web_view_get_uri(view);
  call.origin.page_url = uri ? uri : "";
  call.origin.local = is_local_page(uri);

  g_object_ref(request);
  auto deliver = [request](const std::string& text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
    webkit_uri_scheme_response_set_content_type(response, "application/json");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
    g_object_unref(request);
  };
  shell->bridge->dispatch(std::move(call), header("X-Webshell-Args"), std::make_unique<EnvelopeReply>(deliver));
}

// ---- page scripts ---------------------------------------------------------

void add_page_script(WebKitUserContentManager* ucm, const std::string& source) {
  // Only the shell's own pages get the scripts: the bridge carries this launch's key,
  // which a page at any other address has no business seeing.
  static const std::string own_pages = std::string(kScheme) + "://" + kHost + "/*";
  const char* const allow_list[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
}

// ---- windows --------------------------------------------------------------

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

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  if (win->loaded_once) {
    // A crash later in the run: start over on the root page rather than leaving a blank window.
    if (reason == WEBKIT_WEB_PROCESS_CRASHED) webkit_web_view_reload(win->view);
    return;
  }
  show_missing_webview_dialog("The web content process ended before the first page loaded.");
  fail_startup("Failed to setup app: the web view could not be created (web process ended at start-up)");
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_FINISHED) static_cast<WindowState*>(data)->loaded_once = true;
}

// A file dropped on the window would replace the application with a file:// page;
// drops are not navigation here.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Links that ask for a new window are the opener script's business; never open one here.
GtkWidget* on_create_web_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_view_close(WebKitWebView*, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  if (win->window) gtk_widget_destroy(win->window);
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* win = static_cast<WindowState*>(data);
  win->window = nullptr;
  for (const auto& w : win->shell->windows)
    if (w->window) return;
  gtk_main_quit();  // no window left
}

void create_configured_windows(Shell& shell);

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  // The session may ask before the loop's first idle turn has created the window.
  create_configured_windows(*shell);
  for (auto& w : shell->windows) {
    if (w->view && !w->handed_to_automation) {
      w->handed_to_automation = true;
      return w->view;
    }
  }
  return nullptr;  // a single-window program: no further browsing contexts
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  // A WebDriver client matches its browserName against this: the product name in lower case.
  gchar* name = g_ascii_strdown(shell->context.config.identity.name.c_str(), -1);
  const SemanticVersion& v = shell->context.package.version;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, name);
  webkit_application_info_set_version(info, guint64(v.major), guint64(v.minor), guint64(v.patch));
  g_free(name);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

GdkPixbuf* window_icon(const WindowIcon& icon) {
  if (icon.rgba.size() != std::size_t(icon.width) * icon.height * 4 || icon.width <= 0) return nullptr;
  GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

void create_window(Shell& shell, WebKitWebContext* web_context, const WindowConfig& cfg) {
  auto state = std::make_unique<WindowState>();
  WindowState* win = state.get();
  win->shell = &shell;
  win->label = cfg.label;

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  add_page_script(ucm, bridge_page_script(shell.bridge->invocation_key(), std::string(kScheme) + "://" + kHost, kBodyCallPath));
  for (const auto& plugin : shell.bridge->plugins()) {
    std::string script = plugin->page_script();
    if (!script.empty()) add_page_script(ucm, script);
  }
  g_signal_connect(ucm, "script-message-with-reply-received::webshell", G_CALLBACK(on_script_message), win);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(ucm, kHandlerName, nullptr))
    fail_startup("Failed to setup app: cannot register the page's message handler");

  GtkWidget* view_widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                   "user-content-manager", ucm, "is-controlled-by-automation",
                                                   shell.automation ? TRUE : FALSE, nullptr));
  g_object_unref(ucm);
  if (!view_widget) {
    show_missing_webview_dialog("The web view could not be created.");
    fail_startup("Failed to setup app: the web view could not be created");
  }
  win->view = WEBKIT_WEB_VIEW(view_widget);

  WebKitSettings* settings = webkit_web_view_get_settings(win->view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);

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
  gtk_window_set_role(GTK_WINDOW(window), cfg.label.c_str());
  if (GdkPixbuf* icon = window_icon(shell.context.default_window_icon)) {
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(window), view_widget);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), win);
  if (cfg.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (cfg.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window));

  if (shell.windows.empty()) shell.host->set_parent_window(GTK_WINDOW(window));
  shell.windows.push_back(std::move(state));

  webkit_web_view_load_uri(win->view, app_url(cfg.url).c_str());
  if (cfg.visible) gtk_widget_show_all(window);
  gtk_widget_grab_focus(view_widget);
}

void create_configured_windows(Shell& shell) {
  if (shell.windows_created) return;
  shell.windows_created = true;
  WebKitWebContext* web_context = webkit_web_context_get_default();
  for (const auto& cfg : shell.context.config.windows)
    if (cfg.create) create_window(shell, web_context, cfg);
  if (shell.windows.empty()) gtk_main_quit();
}

gboolean on_loop_ready(gpointer data) {
  create_configured_windows(*static_cast<Shell*>(data));
  return G_SOURCE_REMOVE;
}

}  // namespace

int run_application(AppContext context, std::vector<PluginPtr> plugins) {
  auto shell = std::make_unique<Shell>();
  g_shell = shell.get();
  shell->context = std::move(context);
  const char* automation = std::getenv("WEBSHELL_AUTOMATION");
  shell->automation = automation && std::string(automation) == "true";

  if (!gtk_init_check(nullptr, nullptr))
    fail_startup("webshell: failed to run the application: cannot open the display");

  const AppIdentity& id = shell->context.config.identity;
  g_set_application_name(id.name.c_str());
  gdk_set_program_class(id.name.c_str());

  shell->host = std::make_unique<gtk::GtkHost>(id, shell->context.grant, gtk::query_user_dirs(id.identifier));
  shell->bridge = std::make_unique<Bridge>(shell->context.grant, invocation_key_or_exit());
  for (auto& p : plugins) shell->bridge->add_plugin(std::move(p));
  // Built-in modules after the plugins.
  shell->bridge->add_plugin(make_app_module(id));
  auto window_list = [s = shell.get()] {
    std::vector<gtk::WindowRef> refs;
    for (const auto& w : s->windows)
      if (w->window) refs.push_back({w->label, GTK_WINDOW(w->window), w->view});
    return refs;
  };
  shell->bridge->add_plugin(gtk::make_window_module(window_list));
  shell->bridge->add_plugin(gtk::make_webview_module(window_list));
  for (const auto& p : shell->bridge->plugins()) p->setup(*shell->host);

  WebKitWebContext* web_context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(web_context, kScheme, on_scheme_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // A secure context (crypto.randomUUID needs one) whose module scripts load with CORS.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  if (shell->automation) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), shell.get());
  }

  g_idle_add(on_loop_ready, shell.get());
  gtk_main();
  int code = shell->exit_code;
  // A file write still running when the window closed would be cut off by the exit.
  if (!shell->host->wait_for_background(kWriteGrace))
    std::fprintf(stderr, "webshell: a file write was still running at exit\n");
  exit_after(kShutdownGrace, code);
  // Plugins end their work (the SQL pool stops running statements and closes its
  // databases), within a few seconds whatever still runs. The shell itself stays:
  // a late answer from a worker still finds the host, and only queues an idle task
  // that no loop will run.
  shell->bridge.reset();
  shell.release();
  return code;
}

}  // namespace webshell
