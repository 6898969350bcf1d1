// What a window does when its web process ends while the program runs: the page is
// reloaded once; a second end soon after (before the reloaded page has finished
// loading, or within the quiet period of the first end) shows an error screen with a
// way to try again instead, so that a page that crashes the engine does not loop.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace webshell {

class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kQuietPeriod{30};

  enum class Action { Reload, ShowErrorScreen };

  explicit PageRecovery(std::chrono::milliseconds quiet_period = kQuietPeriod) : quiet_(quiet_period) {}

  // The web process ended at `now`.
  Action process_ended(Clock::time_point now);
  // A page of the program has finished loading.
  void page_ready();

 private:
  std::chrono::milliseconds quiet_;
  std::optional<Clock::time_point> last_end_;
  bool reloading_ = false;
};

// The error screen shown in place of the page: says what happened and offers a button
// that loads `page_uri` again.
std::string page_ended_screen_html(const std::string& page_uri);

}  // namespace webshell
