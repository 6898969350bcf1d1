// The pool's time: when waiting work gives up, and when a connection is idle or old
// enough to close. The program runs on the steady clock; a test can move time itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace webshell::sql {

class PoolClock {
 public:
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~PoolClock() = default;
  virtual time_point now() const = 0;
  // Waits on `cv` (its `lock` held) until it is notified or `until` has come. May also
  // return early: the caller checks again what it waits for.
  virtual void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point until) = 0;

  static std::shared_ptr<PoolClock> steady();
};

}  // namespace webshell::sql
