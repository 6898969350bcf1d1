// The "window" and "webview" built-in modules: what the page may ask about its own
// window (title, sizes, state, monitors) on GTK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "webshell/plugin.h"

namespace webshell::gtk {

struct WindowRef {
  std::string label;
  GtkWindow* window;
  WebKitWebView* view;
};
using WindowList = std::function<std::vector<WindowRef>()>;

PluginPtr make_window_module(WindowList windows);
PluginPtr make_webview_module(WindowList windows);

}  // namespace webshell::gtk
