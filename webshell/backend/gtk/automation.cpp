#include "automation.h"

#include <cstdlib>
#include <string>

#include "glib_ptr.h"
#include "shell.h"
#include "windows.h"

namespace webshell::gtk {

namespace {

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  // The session may ask before the loop's first idle turn has created the window.
  create_configured_windows(shell);
  for (auto& w : shell.windows) {
    if (w->view && !w->handed_to_automation) {
      w->handed_to_automation = true;
      return w->view;
    }
  }
  return nullptr;  // a single-window program: no further browsing contexts
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  // A WebDriver client matches its browserName against this: the product name in lower case.
  GCharPtr name(g_ascii_strdown(shell.context.config.identity.name.c_str(), -1));
  const SemanticVersion& v = shell.context.package.version;
  ApplicationInfoPtr info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), name.get());
  webkit_application_info_set_version(info.get(), guint64(v.major), guint64(v.minor), guint64(v.patch));
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

}  // namespace

bool automation_requested() {
  const char* automation = std::getenv("WEBSHELL_AUTOMATION");
  return automation && std::string(automation) == "true";
}

void allow_automation(WebKitWebContext* context, Shell& shell) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
}

}  // namespace webshell::gtk
