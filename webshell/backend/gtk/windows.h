// The configured windows: one web view each, with the page scripts, the message
// handler and the guards on navigation; the last one closed ends the loop.
#pragma once

#include <webkit2/webkit2.h>

namespace webshell::gtk {

struct Shell;
struct WindowState;

// The window's handlers on one of its views (crashes, loads, navigation guards, close).
void connect_view(WindowState& win, WebKitWebView* view);

// Creates the windows marked for creation, once (later calls do nothing); quits the
// loop when there are none.
void create_configured_windows(Shell& shell);

}  // namespace webshell::gtk
