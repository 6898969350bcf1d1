// The page's calls through the script-message channel, and the envelope in which every
// answer (to a message or to a body call) travels back.
#pragma once

#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "webshell/plugin.h"

namespace webshell::gtk {

class GtkHost;
struct WindowState;

// The name under which the bridge script posts its messages.
inline constexpr const char* kHandlerName = "webshell";

// Hands the envelope's JSON text to the page; runs on the UI thread, once.
using DeliverEnvelope = std::function<void(const std::string& envelope)>;

// Settles one page promise with {"ok": true, "value"} or {"ok": false, "error"}, which
// the bridge script unpacks; dropped unsettled, it rejects.
ReplyPtr envelope_reply(GtkHost& host, DeliverEnvelope deliver);

// A call of `command` from `win`'s page, with where it came from.
Invocation window_call(const WindowState& win, std::string command);

// Hands `win`'s script messages to the bridge; false when the handler cannot be
// registered.
bool receive_script_messages(WebKitUserContentManager* manager, WindowState& win);

}  // namespace webshell::gtk
