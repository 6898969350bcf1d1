// The connection pool: its limits and time-outs, connection settings, and statements
// kept off the caller's thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

#include "pool.h"
#include "schema/schema.h"
#include "sql_test_support.h"

namespace {

using namespace sqltest;
using namespace std::chrono_literals;
using webshell::sql::Connection;
using webshell::sql::Pool;
using webshell::sql::PoolOptions;

// A gate that blocked work waits on until the test opens it.
class Gate {
 public:
  void wait() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return open_; });
  }
  void open() {
    std::lock_guard l(m_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

class SqlPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.data_dir());
    file = dir.data_dir() / "pool.db";
    webshell::sql::create_database_file(file, 5s);
  }
  template <typename Pred>
  static bool eventually(Pred pred, std::chrono::milliseconds within = 3s) {
    auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return pred();
  }
  TempDir dir;
  std::filesystem::path file;
};

TEST_F(SqlPoolTest, OpensAtMostTheLimitAndQueuesTheRest) {
  PoolOptions o;
  o.max_connections = 10;
  Pool pool(file, o);
  Gate gate;
  std::atomic<int> done{0};
  for (int i = 0; i < 25; ++i)
    pool.submit([&](Connection&) { gate.wait(); ++done; }, [](const std::string& e) { ADD_FAILURE() << e; });
  EXPECT_TRUE(eventually([&] { return pool.stats().open == 10 && pool.stats().waiting == 15; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pool.stats().open, 10u);
  gate.open();
  EXPECT_TRUE(eventually([&] { return done == 25; }));
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, WorkThatWaitsTooLongForAConnectionIsRejected) {
  PoolOptions o;
  o.max_connections = 1;
  o.acquire_timeout = 150ms;
  Pool pool(file, o);
  Gate gate;
  pool.submit([&](Connection&) { gate.wait(); }, [](const std::string& e) { ADD_FAILURE() << e; });
  std::promise<std::string> failure;
  auto started = std::chrono::steady_clock::now();
  pool.submit([](Connection&) { ADD_FAILURE() << "ran although it timed out"; },
              [&](const std::string& e) { failure.set_value(e); });
  auto f = failure.get_future();
  ASSERT_EQ(f.wait_for(3s), std::future_status::ready);
  EXPECT_EQ(f.get(), "pool timed out while waiting for an open connection");
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, 140ms);
  EXPECT_LT(waited, 2s);
  gate.open();
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, ClosesIdleConnectionsAndConnectionsPastTheirLifetime) {
  {
    PoolOptions o;
    o.idle_timeout = 100ms;
    Pool pool(file, o);
    pool.submit([](Connection&) {}, [](const std::string&) {});
    EXPECT_TRUE(eventually([&] { return pool.stats().open == 1; }));
    EXPECT_TRUE(eventually([&] { return pool.stats().open == 0; }, 2s));
  }
  PoolOptions o;
  o.max_lifetime = 200ms;
  o.max_connections = 1;
  Pool pool(file, o);
  std::vector<sqlite3*> seen;
  std::mutex m;
  auto record = [&](Connection& c) { std::lock_guard l(m); seen.push_back(c.handle()); };
  for (int i = 0; i < 3; ++i) pool.submit(record, [](const std::string&) {});
  // A job that runs past the lifetime ends the connection when it is done.
  pool.submit([](Connection&) { std::this_thread::sleep_for(250ms); }, [](const std::string&) {});
  pool.submit(record, [](const std::string&) {});
  EXPECT_TRUE(eventually([&] { std::lock_guard l(m); return seen.size() == 4; }));
  EXPECT_EQ(seen[0], seen[2]);
  EXPECT_TRUE(eventually([&] { return pool.stats().open == 0; }, 2s)) << "idle past its lifetime";
  pool.close_and_wait();
}

TEST_F(SqlPoolTest, NeverHandsOnAConnectionInsideATransaction) {
  PoolOptions o;
  o.max_connections = 1;
  Pool pool(file, o);
  std::promise<bool> in_tx;
  pool.submit([](Connection& c) { c.exec("BEGIN IMMEDIATE"); }, [](const std::string&) {});
  pool.submit([&](Connection& c) { in_tx.set_value(c.in_transaction()); }, [](const std::string&) {});
  EXPECT_FALSE(in_tx.get_future().get());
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
    auto a = f.get();
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.value[0]["foreign_keys"], 1);
    EXPECT_EQ(a.value[0]["timeout"], 5000);
  }
}

TEST_F(SqlPoolTest, SlowStatementsRunOffTheCallersThreadAndOthersTimeOut) {
  TempDir d;
  PoolOptions o;
  o.max_connections = 1;
  o.acquire_timeout = 100ms;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), d.data_dir(), o);
  ASSERT_TRUE(call(*plugin, "load", Json{{"db", "sqlite:zell.db"}}).ok);
  const std::string slow =
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000000) SELECT COUNT(*) AS c FROM n";
  auto started = std::chrono::steady_clock::now();
  auto long_one = send(*plugin, "select", select_args("sqlite:zell.db", slow));
  auto waiting = send(*plugin, "select", select_args("sqlite:zell.db", "SELECT 1"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 50ms) << "handle() must not run the statement";
  EXPECT_EQ(waiting.get().error, "pool timed out while waiting for an open connection");
  auto a = long_one.get();
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(a.value[0]["c"], 3000000);
}

}  // namespace
