// WebDriver automation (WEBSHELL_AUTOMATION=true, for WebKitWebDriver): the session
// learns the product's name and version and is handed the existing view.
#pragma once

#include <webkit2/webkit2.h>

namespace webshell::gtk {

struct Shell;

// Whether this launch asked for automation.
bool automation_requested();

// Lets `context` be automated; sessions reach `shell`'s windows.
void allow_automation(WebKitWebContext* context, Shell& shell);

}  // namespace webshell::gtk
