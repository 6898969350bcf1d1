// The dialog plugin: the native save dialog and message box, and the page script
// that turns the page's alert and confirm into native boxes.
#pragma once

#include "webshell/plugin.h"

namespace webshell {

PluginPtr make_dialog_plugin();

}  // namespace webshell
