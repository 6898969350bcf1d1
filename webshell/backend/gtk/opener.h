// Opening an address with the desktop's default handler for it (GIO).
#pragma once

#include <functional>

#include <gio/gio.h>

#include "webshell/host.h"

namespace webshell::gtk {

// Hands `uri` to its default application; `done` hears whether one took it. `context`
// may be null.
void launch_default_for_uri(const char* uri, GAppLaunchContext* context, std::function<void(Failure)> done);

}  // namespace webshell::gtk
