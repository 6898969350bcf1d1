// The configured windows: one web view each, with the page scripts, the message
// handler and the guards on navigation; the last one closed ends the loop.
#pragma once

namespace webshell::gtk {

struct Shell;

// Creates the windows marked for creation, once (later calls do nothing); quits the
// loop when there are none.
void create_configured_windows(Shell& shell);

}  // namespace webshell::gtk
