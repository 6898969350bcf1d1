#include "pool.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "error.h"

namespace webshell::sql {

namespace {
constexpr const char* kTimedOut = "pool timed out while waiting for an open connection";
constexpr const char* kClosed = "attempted to acquire a connection on a closed pool";
}  // namespace

struct Pool::State : std::enable_shared_from_this<Pool::State> {
  struct Task {
    Work work;
    Fail fail;
    PoolClock::time_point deadline;
  };

  std::filesystem::path file;
  PoolOptions options;
  std::shared_ptr<PoolClock> clock;

  mutable std::mutex mutex;
  std::condition_variable work_ready;  // workers wait here for tasks
  std::condition_variable changed;     // the janitor and close_and_wait wait here
  std::deque<Task> queue;
  std::size_t open = 0;
  std::size_t idle = 0;
  bool closed = false;
  bool janitor_running = false;
  // Set when the pool closes for good: running statements stop at their next step.
  std::atomic<bool> stopping{false};

  // Called with the lock held: start a worker if queued work outnumbers the idle ones.
  void grow_locked() {
    if (queue.size() > idle && open < options.max_connections) {
      ++open;
      std::thread([self = shared_from_this()] { self->serve(); }).detach();
    }
    if (!janitor_running && !queue.empty()) {
      janitor_running = true;
      std::thread([self = shared_from_this()] { self->janitor(); }).detach();
    }
  }

  void worker_ended_locked() {
    --open;
    grow_locked();
    changed.notify_all();
  }

  void serve() {
    std::unique_ptr<Connection> conn;
    try {
      conn = std::make_unique<Connection>(file, options.busy_timeout, &stopping, options.statement_time_limit);
    } catch (const SqlError& e) {
      // The file cannot be opened: give the waiting work the reason instead of leaving it
      // to time out.
      std::vector<Task> failed;
      {
        std::lock_guard lock(mutex);
        if (open == 1) {
          failed.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
          queue.clear();
        } else if (!queue.empty()) {
          failed.push_back(std::move(queue.front()));
          queue.pop_front();
        }
        --open;
        changed.notify_all();
      }
      for (auto& t : failed) t.fail(e.what());
      return;
    }
    const auto born = clock->now();
    auto last_used = born;
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle;
      while (queue.empty() && !closed) {
        auto expires = std::min(last_used + options.idle_timeout, born + options.max_lifetime);
        if (clock->now() >= expires) break;
        clock->wait_until(work_ready, lock, expires);
      }
      --idle;
      if (queue.empty()) break;  // idle too long, too old, or the pool closed
      Task task = std::move(queue.front());
      queue.pop_front();
      changed.notify_all();
      lock.unlock();
      task.work(*conn);
      // Never hand a connection on inside a transaction; one that cannot leave it is
      // closed instead.
      bool clean = conn->rollback_if_open();
      last_used = clock->now();
      lock.lock();
      if (!clean || last_used - born >= options.max_lifetime) break;
    }
    // Closed before it is counted out, so that close_and_wait() returns only once every
    // connection is really closed (the last one checkpoints the write-ahead log).
    lock.unlock();
    conn.reset();
    lock.lock();
    worker_ended_locked();
  }

  // Rejects queued work that waited longer than the acquire time-out. Queued in order,
  // so the front always holds the nearest deadline. Lives as long as the pool is open
  // (starting a thread per call would cost more than the call).
  void janitor() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (queue.empty()) {
        if (closed) {
          janitor_running = false;
          changed.notify_all();
          return;
        }
        changed.wait(lock);
        continue;
      }
      auto deadline = queue.front().deadline;
      if (clock->now() < deadline) {
        clock->wait_until(changed, lock, deadline);
        continue;
      }
      std::vector<Task> expired;
      auto now = clock->now();
      while (!queue.empty() && queue.front().deadline <= now) {
        expired.push_back(std::move(queue.front()));
        queue.pop_front();
      }
      lock.unlock();
      for (auto& t : expired) t.fail(kTimedOut);
      lock.lock();
    }
  }
};

Pool::Pool(std::filesystem::path file, PoolOptions options) : state_(std::make_shared<State>()) {
  state_->file = std::move(file);
  state_->clock = options.clock ? options.clock : PoolClock::steady();
  state_->options = std::move(options);
  if (state_->options.max_connections == 0) state_->options.max_connections = 1;
}

Pool::~Pool() {
  std::lock_guard lock(state_->mutex);
  state_->closed = true;
  state_->work_ready.notify_all();
  state_->changed.notify_all();
}

void Pool::submit(Work work, Fail fail) {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->closed) {
      auto deadline = state_->clock->now() + state_->options.acquire_timeout;
      state_->queue.push_back({std::move(work), std::move(fail), deadline});
      state_->grow_locked();
      state_->work_ready.notify_one();
      state_->changed.notify_all();
      return;
    }
  }
  fail(kClosed);
}

void Pool::close_and_wait() {
  state_->stopping = true;
  std::unique_lock lock(state_->mutex);
  state_->closed = true;
  state_->work_ready.notify_all();
  state_->changed.notify_all();
  state_->changed.wait(lock, [&] { return state_->open == 0 && !state_->janitor_running; });
}

Pool::Stats Pool::stats() const {
  std::lock_guard lock(state_->mutex);
  return {state_->open, state_->idle, state_->queue.size()};
}

}  // namespace webshell::sql
