// The configured windows: one web view each, with the page scripts, the message
// handler and the guards on navigation; the last one closed ends the loop.
#pragma once

#include <webkit2/webkit2.h>

#include "glib_ptr.h"

namespace webshell::gtk {

struct Shell;
struct WindowState;

// The page scripts (the bridge with this launch's key, the plugins' scripts) and the
// message handler for one of the window's views; null when the handler cannot be
// registered. Each view has its own, so that a call tells which view it came from.
GObjectPtr<WebKitUserContentManager> page_content(WindowState& win);

// The window's handlers on one of its views (crashes, loads, navigation guards, close).
void connect_view(WindowState& win, WebKitWebView* view);

// Creates the windows marked for creation, once (later calls do nothing); quits the
// loop when there are none.
void create_configured_windows(Shell& shell);

}  // namespace webshell::gtk
