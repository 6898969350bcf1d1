// The opener plugin: addresses and files in the desktop's own handlers, and the page
// script that sends new-window link clicks there instead of the web view.
#pragma once

#include "webshell/plugin.h"

namespace webshell {

PluginPtr make_opener_plugin();

}  // namespace webshell
