// The SQL plugin: loads SQLite databases by connection string, applies the migrations
// registered for them, and runs the page's statements on a pool of connections.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "webshell/plugin.h"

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

// `data_dir` is the application's data folder, in which relative database paths live.
PluginPtr make_sql_plugin(MigrationList migrations, std::filesystem::path data_dir);

}  // namespace webshell::sql
