// The file-system plugin: writes whole files, within the grant's "fs" scope or to a
// file the user picked in a save dialog during this run.
#pragma once

#include "webshell/plugin.h"

namespace webshell {

PluginPtr make_fs_plugin();

}  // namespace webshell
