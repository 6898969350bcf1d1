// The baseline for the start-up benchmark: the least a WebKitGTK 4.1 program can do
// to show a page. One GTK 3 window, one web view, a static page given as a string.
// With WEBSHELL_AUTOMATION=true it also accepts a WebDriver session, so the
// end-to-end harness can be checked against it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <string.h>

static const char PAGE[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\">"
    "<title>Bare WebView</title>"
    "<style>body{margin:0;font:16px sans-serif;background:#0b0b0f;color:#e8e8ea}"
    "main{padding:32px}h1{margin:0 0 12px}</style></head>"
    "<body><main><h1>Bare WebView</h1><p id=\"status\">A static page.</p></main></body></html>";

static WebKitWebView *the_view;

static WebKitWebView *on_create_web_view(WebKitAutomationSession *session, gpointer data) {
  (void)session;
  (void)data;
  // One window only: the first request gets the existing view, later ones nothing.
  static gboolean handed_out = FALSE;
  if (handed_out) return NULL;
  handed_out = TRUE;
  return the_view;
}

static void on_automation_started(WebKitWebContext *ctx, WebKitAutomationSession *session, gpointer data) {
  (void)ctx;
  (void)data;
  WebKitApplicationInfo *info = webkit_application_info_new();
  webkit_application_info_set_name(info, "bare-webview");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), NULL);
}

static void on_view_close(WebKitWebView *view, gpointer window) {
  (void)view;
  gtk_widget_destroy(GTK_WIDGET(window));
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  const char *env = g_getenv("WEBSHELL_AUTOMATION");
  gboolean automation = env && strcmp(env, "true") == 0;

  WebKitWebContext *ctx = webkit_web_context_get_default();
  if (automation) {
    webkit_web_context_set_automation_allowed(ctx, TRUE);
    g_signal_connect(ctx, "automation-started", G_CALLBACK(on_automation_started), NULL);
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebView");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  the_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx,
                                          "is-controlled-by-automation", automation, NULL));
  g_signal_connect(the_view, "close", G_CALLBACK(on_view_close), window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(the_view));
  webkit_web_view_load_html(the_view, PAGE, "http://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
