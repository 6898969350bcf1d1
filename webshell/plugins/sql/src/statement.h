// Running the page's statements: one statement per text, values bound as parameters
// by the binding rules, rows returned by their stored types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connection.h"
#include "webshell/plugin.h"

namespace webshell::sql {

struct ExecuteResult {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
  Json to_json() const { return Json::array({rows_affected, last_insert_id}); }
};

struct BatchStatement {
  std::string query;
  Json values = Json::array();
  std::optional<std::int64_t> min_rows_affected;
  std::optional<std::string> message;
};

// Checks a parameter list before it is bound: a list whose entries are nested no
// deeper than the limit. Throws SqlError with the rejection text.
void check_values(const Json& values);

// Each throws SqlError with the text the page receives.
Json run_select(Connection& conn, const std::string& query, const Json& values);
ExecuteResult run_execute(Connection& conn, const std::string& query, const Json& values);
// BEGIN IMMEDIATE, the statements in order, COMMIT; on the first failure ROLLBACK and
// rethrow, so the batch takes effect whole or not at all.
Json run_batch(Connection& conn, const std::vector<BatchStatement>& statements);

}  // namespace webshell::sql
