// What happens to statements that would hold a connection for ever.
#include <gtest/gtest.h>

#include <chrono>

#include "schema/schema.h"
#include "sql_test_support.h"

namespace {

using namespace sqltest;

constexpr const char* kDb = "sqlite:zell.db";
constexpr const char* kRunaway =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";

TEST(SqlGuardsTest, ClosingThePluginStopsRunningStatementsAtOnce) {
  SqlSignal& signal = SqlSignal::install();
  TempDir dir;
  webshell::sql::PoolOptions options;
  options.max_connections = 10;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir(), options);
  ASSERT_TRUE(call(*plugin, "load", Json{{"db", kDb}}).ok);
  // More runaway statements than the pool has connections: the queued ones too must end.
  // Each tells when it has begun, so that the close meets ten of them running.
  const std::string runaway =
      "WITH RECURSIVE c(x) AS (SELECT test_signal() UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";
  std::vector<std::future<Answer>> running;
  for (int i = 0; i < 12; ++i) running.push_back(send(*plugin, "select", select_args(kDb, runaway)));
  ASSERT_TRUE(signal.started(10));
  // Stopped by the close, not by the time limit: the texts below tell which.
  plugin.reset();
  for (auto& f : running) {
    ASSERT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    Answer a = f.get();
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "the statement was stopped because the program is closing");
  }
}

TEST(SqlGuardsTest, ARunawayStatementFreesItsConnectionAtTheLimit) {
  TempDir dir;
  webshell::sql::PoolOptions options;
  options.max_connections = 1;
  options.statement_time_limit = std::chrono::milliseconds(200);
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir(), options);
  ASSERT_TRUE(call(*plugin, "load", Json{{"db", kDb}}).ok);
  auto runaway = send(*plugin, "select", select_args(kDb, kRunaway));
  // Waits for the one connection, then runs normally.
  Answer after = call(*plugin, "select", select_args(kDb, "SELECT COUNT(*) AS n FROM categories"));
  ASSERT_TRUE(after.ok) << after.error;
  EXPECT_EQ(after.value[0]["n"], 19);
  EXPECT_EQ(runaway.get().error, "the statement ran longer than 200 milliseconds and was stopped");
}

}  // namespace
