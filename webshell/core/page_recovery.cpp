/*
 * Decides how to react when a page's process ends, and builds the error page shown instead of
 * another reload. process_ended reloads the first time; page_ready, called once the reloaded page
 * is up, clears the pending reload; an end while a reload is still pending, or soon after the
 * previous end, shows the error screen.
 */
#include "webshell/page_recovery.h"

#include <nlohmann/json.hpp>

namespace webshell {

PageRecovery::Action PageRecovery::process_ended(Clock::time_point now) {
  // With a quiet_ of 10 s: an end at 0 s reloads; after page_ready, an end at 4 s falls within
  // quiet_ and shows the error screen; a further end at 30 s reloads again.
  bool again = reloading_ || (last_end_ && now - *last_end_ < quiet_);
  last_end_ = now;
  if (again) {
    reloading_ = false;
    return Action::ShowErrorScreen;
  }
  reloading_ = true;
  return Action::Reload;
}

void PageRecovery::page_ready() { reloading_ = false; }

std::string page_ended_screen_html(const std::string& page_uri) {
  // The address goes into the script as a JSON string, with no "<" left in it, so that
  // nothing in it can end the script or the markup early.
  std::string target = nlohmann::json(page_uri).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  for (std::string::size_type at = 0; (at = target.find('<', at)) != std::string::npos;) target.replace(at, 1, "\\u003c");
  return R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>The page stopped working</title>
<style>
  html, body { height: 100%; margin: 0; }
  body { display: flex; align-items: center; justify-content: center; background: #0b0b0f; color: #ececf1;
         font: 14px/1.5 system-ui, sans-serif; }
  main { max-width: 36rem; padding: 1.5rem; text-align: center; }
  h1 { font-size: 1.125rem; margin: 0 0 .5rem; }
  p { color: #a1a1aa; margin: 0 0 1rem; overflow-wrap: anywhere; }
  button { font: inherit; padding: .5rem 1rem; border-radius: .375rem; border: 1px solid #3f3f46;
           background: #18181b; color: inherit; cursor: pointer; }
  button:focus-visible { outline: 2px solid #007aff; outline-offset: 2px; }
</style>
</head>
<body>
<main role="alert">
  <h1>The page stopped working</h1>
  <p>The window's content ended unexpectedly twice in a short time, so it was not started again on its own.
  Everything that was saved is kept.</p>
  <button id="try-again" type="button" autofocus>Try again</button>
</main>
<script>
  document.getElementById("try-again").addEventListener("click", () => { location.href = )" +
         target + R"(; });
</script>
</body>
</html>
)";
}

}  // namespace webshell
