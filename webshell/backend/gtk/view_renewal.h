// A window's page moved into a fresh web view, and so into a fresh web process. The
// engine keeps memory for the markup a page has drawn and removed until the page's
// process ends, and over a long day of page visits that adds up; a fresh process
// starts from nothing. The fresh view loads the page under the current one and takes
// its place only once its page says it has drawn its first screen, so the window never
// shows an empty frame. Input on the current page meanwhile (a key, a click, a scroll),
// which would be lost with it, ends the renewal instead: the window keeps its page.
// So does a call of the current page still waiting for its answer (a confirm or a save
// dialog on screen, a write running): the page that asked must be there to take it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

namespace webshell::gtk {

struct WindowState;

// How long a fresh page may take to say it is ready before the window keeps its view.
inline constexpr unsigned kRenewalTimeoutMs = 20000;

// How many calls of a view's page are waiting for their answer, reads of the SQL
// plugin aside (dropped with the page, they are read again by the fresh one). Lives
// as long as the view; an answer delivered after the view is gone still counts down.
using WaitingCalls = std::shared_ptr<int>;
WaitingCalls waiting_calls(WebKitWebView* view);
// Whether a call of `command` holds the page until it is answered.
bool call_holds_page(const std::string& command);

// Starts loading `uri` in a fresh view, with `back` (addresses, oldest first) as the
// history before it, so that a step back goes where it went on the current page. A
// fresh view already loading goes, the newest request wins. The refusal's text when
// the current page has a call waiting for its answer.
std::optional<std::string> begin_renewal(WindowState& win, const std::string& uri, const std::vector<std::string>& back = {});

// The fresh view's page is ready: it takes the window's place and the current view
// (with its process) goes. False when no fresh view has finished loading, or when the
// current page has moved on or has a call waiting meanwhile (then the fresh view goes
// instead).
bool finish_renewal(WindowState& win);

// Drops the fresh view, if any; the window keeps its view.
void abandon_renewal(WindowState& win);

}  // namespace webshell::gtk
