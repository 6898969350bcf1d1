// What a window does each time its web process ends, on a clock the test moves.
#include "webshell/page_recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using webshell::PageRecovery;
using Action = PageRecovery::Action;
using namespace std::chrono_literals;

// One step of a run: the page finished loading, or the process ended (and what the
// window must do then), each at a time in seconds from the start.
struct Step {
  double at;
  bool ends;  // false: the page has become ready
  Action expected = Action::Reload;
};

struct Run {
  const char* name;
  std::vector<Step> steps;
};

Step ready(double at) { return {at, false}; }
Step ends(double at, Action expected) { return {at, true, expected}; }

class PageRecoveryRun : public ::testing::TestWithParam<Run> {};

TEST_P(PageRecoveryRun, ReloadsOnceAndThenShowsTheErrorScreen) {
  PageRecovery recovery;
  const auto start = PageRecovery::Clock::time_point{} + 1h;
  std::size_t i = 0;
  for (const auto& step : GetParam().steps) {
    auto now = start + std::chrono::duration_cast<PageRecovery::Clock::duration>(std::chrono::duration<double>(step.at));
    if (!step.ends) {
      recovery.page_ready();
    } else {
      EXPECT_EQ(recovery.process_ended(now), step.expected) << "step " << i << " at " << step.at << " s";
    }
    ++i;
  }
}

constexpr auto R = Action::Reload;
constexpr auto E = Action::ShowErrorScreen;

INSTANTIATE_TEST_SUITE_P(
    Runs, PageRecoveryRun,
    ::testing::Values(
        Run{"OneEndIsReloaded", {ready(0), ends(100, R)}},
        Run{"SecondEndBeforeTheReloadedPageIsReady", {ready(0), ends(100, R), ends(200, E)}},
        Run{"SecondEndSoonAfterTheReloadedPageIsReady", {ready(0), ends(100, R), ready(101), ends(110, E)}},
        Run{"SecondEndLongAfterTheReloadedPageIsReady", {ready(0), ends(100, R), ready(101), ends(131, R)}},
        Run{"JustInsideTheQuietPeriod", {ready(0), ends(100, R), ready(100.5), ends(129.9, E)}},
        Run{"AnEndAfterTheErrorScreenAndATryAgainThatLoaded",
            {ready(0), ends(100, R), ends(101, E), ready(200), ends(300, R)}},
        Run{"ATryAgainThatEndsSoonShowsTheScreenAgain", {ready(0), ends(100, R), ends(101, E), ready(105), ends(106, E)}},
        Run{"EndsThatKeepComingNeverReloadTwiceInARow",
            {ready(0), ends(10, R), ends(11, E), ends(12, E), ends(13, E), ends(14, E)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageEndedScreen, OffersTryAgainOnThePageItCameFromAndNothingInTheAddressBreaksOut) {
  std::string html = webshell::page_ended_screen_html("app://localhost/invoices/a\"</script><b>x");
  EXPECT_NE(html.find(">Try again</button>"), std::string::npos);
  EXPECT_NE(html.find(R"(location.href = "app://localhost/invoices/a\"\u003c/script>\u003cb>x";)"), std::string::npos)
      << html;
  EXPECT_EQ(html.find("</script><b>"), std::string::npos);
}

}  // namespace
