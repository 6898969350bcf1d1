/*
 * Supplies the default PoolClock on std::chrono::steady_clock, so pool deadlines ignore wall-clock
 * changes; pools given no clock of their own share one instance.
 */
#include "webshell/sql/pool_clock.h"

namespace webshell::sql {

namespace {

class SteadyClock final : public PoolClock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point until) override {
    // May wake early or spuriously; pool callers recheck their deadlines in a loop.
    cv.wait_until(lock, until);
  }
};

}  // namespace

std::shared_ptr<PoolClock> PoolClock::steady() {
  // A function-local static is initialised once, even under concurrent first calls.
  static const auto clock = std::make_shared<SteadyClock>();
  return clock;
}

}  // namespace webshell::sql
