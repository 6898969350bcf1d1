// The application's state. run_application owns it; every GTK callback reaches it
// through its user data (the shell itself, or one of its windows), never a global.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "glib_ptr.h"
#include "gtk_host.h"
#include "webshell/app.h"
#include "webshell/bridge.h"
#include "webshell/page_recovery.h"

namespace webshell::gtk {

struct Shell;

struct WindowState {
  Shell* shell = nullptr;
  std::string label;
  GtkWidget* window = nullptr;  // null once the window is destroyed
  WebKitWebView* view = nullptr;
  bool loaded_once = false;
  bool handed_to_automation = false;
  // After the web process ends: reload once, then the error screen (page_recovery.h).
  PageRecovery recovery;
  std::string page_uri;              // the last page of the program the view committed to
  bool showing_ended_screen = false;  // the error screen is in the view
};

struct Shell {
  AppContext context;
  std::unique_ptr<GtkHost> host;
  std::unique_ptr<Bridge> bridge;
  std::vector<std::unique_ptr<WindowState>> windows;
  bool automation = false;
  bool windows_created = false;
  // Calls without the key stay unanswered; keep a few replies alive so that WebKit
  // does not answer them for us, without letting a page grow this list for ever.
  std::vector<ScriptReplyPtr> ignored;
};

}  // namespace webshell::gtk
