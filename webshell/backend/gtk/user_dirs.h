// The user's folders as GLib sees them (XDG user dirs, $XDG_DATA_HOME).
#pragma once

#include <string>

#include "webshell/host.h"

namespace webshell::gtk {

UserDirs query_user_dirs(const std::string& identifier);

}  // namespace webshell::gtk
