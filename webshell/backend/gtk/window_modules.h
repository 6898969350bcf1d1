// The "window" and "webview" built-in modules: what the page may ask about its own
// window (title, sizes, state, monitors) on GTK, and the move of its page into a fresh view.
#pragma once

#include <functional>
#include <optional>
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

// A window's page moved into a fresh view (view_renewal.h), by the window's label.
struct ViewRenewal {
  // The refusal's text, or nothing once the fresh view is loading `uri` with `back`
  // (addresses, oldest first) as its history.
  std::function<std::optional<std::string>(const std::string& label, const std::string& uri,
                                           const std::vector<std::string>& back)>
      begin;
  // Whether a fresh view took the window's place.
  std::function<bool(const std::string& label)> page_ready;
};

PluginPtr make_window_module(WindowList windows);
PluginPtr make_webview_module(WindowList windows, ViewRenewal renewal);

}  // namespace webshell::gtk
