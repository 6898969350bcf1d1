// The SQL plugin: loads SQLite databases by connection string, applies the migrations
// registered for them, and runs the page's statements on a pool of connections.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "webshell/plugin.h"
#include "webshell/sql/pool_clock.h"

namespace webshell::sql {

enum class MigrationKind { Up, Down };

struct Migration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;
  MigrationKind kind = MigrationKind::Up;
};

// Connection string ("sqlite:zell.db") -> its migrations.
using MigrationList = std::map<std::string, std::vector<Migration>>;

// Limits of each database's connection pool. The defaults are the program's; tests
// shorten the time-outs, or move the pool's time themselves.
struct PoolOptions {
  std::size_t max_connections = 10;
  std::chrono::milliseconds acquire_timeout{std::chrono::seconds(30)};
  std::chrono::milliseconds idle_timeout{std::chrono::minutes(10)};
  std::chrono::milliseconds max_lifetime{std::chrono::minutes(30)};
  std::chrono::milliseconds busy_timeout{std::chrono::seconds(5)};
  // How long one page call may run before it is stopped with a refusal.
  std::chrono::milliseconds statement_time_limit{std::chrono::seconds(30)};
  // What the pool's time-outs, idle time and lifetime are measured on (not the statement
  // time limit); null is the steady clock.
  std::shared_ptr<PoolClock> clock;
};

// Databases live in the application's data folder, which the host gives at setup
// (UserDirs::data); it is created with its parents on the first load.
PluginPtr make_sql_plugin(MigrationList migrations);
// The same in a fixed `data_dir`, for a process without a PluginHost (the front end's
// test host, benchmarks, tests).
PluginPtr make_sql_plugin(MigrationList migrations, std::filesystem::path data_dir);
PluginPtr make_sql_plugin(MigrationList migrations, std::filesystem::path data_dir,
                          PoolOptions options);

}  // namespace webshell::sql
