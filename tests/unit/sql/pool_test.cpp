// The connection pool: its limits and time-outs, connection settings, and statements
// kept off the caller's thread. The pool runs on the test's own clock wherever time
// matters, so that no case depends on how fast the machine is.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pool.h"
#include "schema/schema.h"
#include "sql_test_support.h"

namespace {

using namespace sqltest;
using namespace std::chrono_literals;
using webshell::sql::Connection;
using webshell::sql::Pool;
using webshell::sql::PoolClock;
using webshell::sql::PoolOptions;

constexpr const char* kTimedOut = "pool timed out while waiting for an open connection";

// A gate that blocked work waits on until the test opens it. It opens by itself when
// the case ends, however it ends, so that a failing case leaves no work blocked; the work
// holds on to what it waits on.
class Gate {
 public:
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  ~Gate() { open(); }

  void open() {
    std::lock_guard l(state_->m);
    state_->open = true;
    state_->cv.notify_all();
  }
  // For the work: blocks until the gate opens.
  std::function<void()> waiter() const {
    return [s = state_] {
      std::unique_lock l(s->m);
      s->cv.wait(l, [&] { return s->open; });
    };
  }

 private:
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Time that moves only when the test moves it. The pool's waits register here, so that
// moving the clock wakes them as real time passing would.
class ManualClock final : public PoolClock {
 public:
  time_point now() const override {
    std::lock_guard l(m_);
    return now_;
  }
  void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point until) override {
    const Waiter self{&cv, lock.mutex()};
    {
      std::lock_guard l(m_);
      if (now_ >= until) return;
      waiters_.push_back(self);
    }
    cv.wait(lock);
    std::lock_guard l(m_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), self));
  }
  void advance(std::chrono::milliseconds by) {
    std::vector<Waiter> waiting;
    {
      std::lock_guard l(m_);
      now_ += by;
      waiting = waiters_;
    }
    // Under the waiter's own lock, which it holds from reading the time until it waits:
    // the notice cannot fall between the two.
    for (const auto& w : waiting) {
      std::lock_guard l(*w.mutex);
      w.cv->notify_all();
    }
  }

 private:
  struct Waiter {
    std::condition_variable* cv;
    std::mutex* mutex;
    bool operator==(const Waiter&) const = default;
  };
  mutable std::mutex m_;
  time_point now_{};
  std::vector<Waiter> waiters_;
};

// A temporary table lasts as long as its connection: its rows count the pieces of work
// the connection has served, this one included.
int count_visit(Connection& c) {
  c.exec("CREATE TEMP TABLE IF NOT EXISTS visits(n); INSERT INTO visits VALUES (1)");
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(c.handle(), "SELECT count(*) FROM visits", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

void unexpected_failure(const std::string& e) { ADD_FAILURE() << e; }

class SqlPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.data_dir());
    file = dir.data_dir() / "pool.db";
    webshell::sql::create_database_file(file, 5s);
  }
  // Polls for a state the pool's threads reach on their own (work picked up, a
  // connection closed); false when it has not come within kPatience.
  template <typename Pred>
  static bool eventually(Pred pred) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Nothing queued or running: every open connection waits for work, and has noted
  // when it was last used.
  static bool settled(const Pool& pool) {
    return eventually([&] {
      auto s = pool.stats();
      return s.waiting == 0 && s.idle == s.open;
    });
  }
  // Queues one piece of work that answers how many its connection has served, this one
  // included.
  static std::future<int> visit(Pool& pool) {
    auto served = std::make_shared<std::promise<int>>();
    pool.submit(
        [served](Connection& c) {
          try {
            served->set_value(count_visit(c));
          } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            served->set_value(-1);
          }
        },
        [served](const std::string& e) {
          ADD_FAILURE() << e;
          served->set_value(-1);
        });
    return served->get_future();
  }
  static int answer(std::future<int> f) { return arrives(f) ? f.get() : -1; }
  // One visit, then the pool settled again.
  static int serve(Pool& pool) {
    int served = answer(visit(pool));
    EXPECT_TRUE(settled(pool));
    return served;
  }

  // Options on the case's clock, which stands still unless the case moves it: no work
  // times out while a case waits for the pool's threads.
  PoolOptions on_clock() const {
    PoolOptions o;
    o.clock = clock;
    return o;
  }

  TempDir dir;
  std::filesystem::path file;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(SqlPoolTest, OpensAtMostTheLimitAndQueuesTheRest) {
  PoolOptions o = on_clock();
  o.max_connections = 10;
  Pool pool(file, o);
  Gate gate;
  std::atomic<int> running{0}, most{0}, done{0};
  for (int i = 0; i < 25; ++i)
    pool.submit(
        [&, wait = gate.waiter()](Connection&) {
          int now = ++running;
          for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
          }
          wait();
          --running;
          ++done;
        },
        unexpected_failure);
  // submit() starts the connections itself: the count is final when it returns.
  EXPECT_EQ(pool.stats().open, 10u);
  EXPECT_TRUE(eventually([&] { return running == 10 && pool.stats().waiting == 15; }));
  EXPECT_EQ(pool.stats().open, 10u);
  gate.open();
  EXPECT_TRUE(eventually([&] { return done == 25; }));
  EXPECT_EQ(most, 10) << "never more at once than the limit";
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, WorkWaitingPastItsAcquireTimeoutIsRejectedWithoutRunning) {
  PoolOptions o = on_clock();
  o.max_connections = 1;
  o.acquire_timeout = 30s;
  Pool pool(file, o);
  Gate gate;
  std::promise<void> holding;
  pool.submit(
      [&, wait = gate.waiter()](Connection&) {
        holding.set_value();
        wait();
      },
      unexpected_failure);
  ASSERT_TRUE(arrives(holding.get_future()));

  std::promise<std::string> rejected;
  std::size_t still_waiting = 0;
  pool.submit([](Connection&) { ADD_FAILURE() << "ran although it timed out"; },
              [&](const std::string& e) {
                still_waiting = pool.stats().waiting;
                rejected.set_value(e);
              });
  clock->advance(10s);
  std::promise<void> later_ran;
  pool.submit([&](Connection&) { later_ran.set_value(); }, unexpected_failure);
  clock->advance(20s);  // the first has waited 30 s, the later one 20 s

  auto f = rejected.get_future();
  ASSERT_TRUE(arrives(f));
  EXPECT_EQ(f.get(), kTimedOut);
  EXPECT_EQ(still_waiting, 1u) << "the later one is not due yet";
  gate.open();
  EXPECT_TRUE(arrives(later_ran.get_future())) << "runs once the connection is free";
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, ClosesAConnectionIdleForItsIdleTimeout) {
  PoolOptions o = on_clock();
  o.max_connections = 1;
  o.idle_timeout = 10min;
  o.max_lifetime = 1h;
  Pool pool(file, o);
  EXPECT_EQ(serve(pool), 1);
  clock->advance(10min - 1s);
  EXPECT_EQ(serve(pool), 2) << "kept: idle for less than its timeout";
  clock->advance(10min);
  EXPECT_TRUE(eventually([&] { return pool.stats().open == 0; }));
  EXPECT_EQ(serve(pool), 1) << "a new connection";
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, ClosesAConnectionPastItsLifetimeAfterItsWorkOrWhileIdle) {
  PoolOptions o = on_clock();
  o.max_connections = 1;
  o.idle_timeout = 1h;
  o.max_lifetime = 30min;
  o.acquire_timeout = 1h;
  Pool pool(file, o);
  EXPECT_EQ(serve(pool), 1);
  clock->advance(29min);
  EXPECT_EQ(serve(pool), 2) << "kept: younger than its lifetime";

  // Work still running when the lifetime ends finishes on its connection, which then
  // closes although more work is queued for it.
  Gate gate;
  std::promise<void> holding;
  std::promise<int> served;
  pool.submit(
      [&, wait = gate.waiter()](Connection& c) {
        holding.set_value();
        wait();
        served.set_value(count_visit(c));
      },
      unexpected_failure);
  ASSERT_TRUE(arrives(holding.get_future()));
  auto next = visit(pool);
  clock->advance(2min);
  gate.open();
  EXPECT_EQ(answer(served.get_future()), 3);
  EXPECT_EQ(answer(std::move(next)), 1) << "the queued work gets a new connection";
  ASSERT_TRUE(settled(pool));

  // Born 31 minutes in; idle, it reaches its lifetime long before its idle timeout.
  clock->advance(30min);
  EXPECT_TRUE(eventually([&] { return pool.stats().open == 0; })) << "idle past its lifetime";
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, NeverHandsOnAConnectionInsideATransaction) {
  PoolOptions o = on_clock();
  o.max_connections = 1;
  Pool pool(file, o);
  std::promise<bool> in_tx;
  pool.submit([](Connection& c) { c.exec("BEGIN IMMEDIATE"); }, unexpected_failure);
  pool.submit([&](Connection& c) { in_tx.set_value(c.in_transaction()); }, unexpected_failure);
  auto f = in_tx.get_future();
  ASSERT_TRUE(arrives(f));
  EXPECT_FALSE(f.get());
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, EveryConnectionHasForeignKeysOnAndTheBusyTimeout) {
  TempDir d;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), d.data_dir());
  ASSERT_TRUE(call(*plugin, "load", Json{{"db", "sqlite:zell.db"}}).ok);
  // Many at once, so that several connections answer.
  std::vector<std::future<Answer>> answers;
  for (int i = 0; i < 30; ++i)
    answers.push_back(send(*plugin, "select",
                           select_args("sqlite:zell.db", "SELECT * FROM pragma_foreign_keys, pragma_busy_timeout")));
  for (auto& f : answers) {
    ASSERT_TRUE(arrives(f));
    auto a = f.get();
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.value[0]["foreign_keys"], 1);
    EXPECT_EQ(a.value[0]["timeout"], 5000);
  }
}

TEST_F(SqlPoolTest, SlowStatementsRunOffTheCallersThreadAndOthersTimeOut) {
  SqlSignal& signal = SqlSignal::install();
  TempDir d;
  PoolOptions o = on_clock();
  o.max_connections = 1;
  o.acquire_timeout = 30s;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), d.data_dir(), o);
  ASSERT_TRUE(call(*plugin, "load", Json{{"db", "sqlite:zell.db"}}).ok);
  // Held on the one connection until the signal opens.
  signal.shut();
  auto held = send(*plugin, "select", select_args("sqlite:zell.db", "SELECT test_signal() AS c"));
  ASSERT_TRUE(signal.started(1));
  EXPECT_NE(signal.callers()[0], std::this_thread::get_id()) << "handle() must not run the statement";
  EXPECT_EQ(held.wait_for(0s), std::future_status::timeout);

  auto waiting = send(*plugin, "select", select_args("sqlite:zell.db", "SELECT 1"));
  clock->advance(30s);
  ASSERT_TRUE(arrives(waiting));
  EXPECT_EQ(waiting.get().error, kTimedOut);
  signal.open();
  ASSERT_TRUE(arrives(held));
  auto a = held.get();
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(a.value[0]["c"], 1);
}

}  // namespace
