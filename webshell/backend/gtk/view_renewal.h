// A window's page moved into a fresh web view, and so into a fresh web process. The
// engine keeps memory for the markup a page has drawn and removed until the page's
// process ends, and over a long day of page visits that adds up; a fresh process
// starts from nothing. The fresh view loads the page under the current one and takes
// its place only once its page says it has drawn its first screen, so the window never
// shows an empty frame. Input on the current page meanwhile (a key, a click, a scroll),
// which would be lost with it, ends the renewal instead: the window keeps its page.
#pragma once

#include <optional>
#include <string>

namespace webshell::gtk {

struct WindowState;

// How long a fresh page may take to say it is ready before the window keeps its view.
inline constexpr unsigned kRenewalTimeoutMs = 20000;

// Starts loading `uri` in a fresh view; the refusal's text when one is under way already.
std::optional<std::string> begin_renewal(WindowState& win, const std::string& uri);

// The fresh view's page is ready: it takes the window's place and the current view
// (with its process) goes. False when no fresh view has finished loading, or when the
// current page has moved on meanwhile (then the fresh view goes instead).
bool finish_renewal(WindowState& win);

// Drops the fresh view, if any; the window keeps its view.
void abandon_renewal(WindowState& win);

}  // namespace webshell::gtk
