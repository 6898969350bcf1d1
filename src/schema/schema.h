// The Vantrel database: its connection string and its one schema migration.
#pragma once

#include <string_view>

#include "webshell/sql/sql_plugin.h"

namespace vantrel {

// The connection string the page loads and the migration is registered under; the
// plugin matches the two as plain text, so both sides use this one constant.
inline constexpr std::string_view DATABASE_URL = "sqlite:zell.db";

// Two pragmas, 11 tables, 13 indexes and the seed rows (14,269 bytes, LF line ends).
extern const std::string_view INITIAL_SCHEMA_SQL;

// {DATABASE_URL: [version 1 "initial_schema", up]}
webshell::sql::MigrationList vantrel_migrations();

}  // namespace vantrel
