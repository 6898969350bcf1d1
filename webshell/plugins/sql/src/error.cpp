/*
 * Formats database failures as one text, from a code and message or from a connection's last
 * extended error, and throws that text as SqlError.
 */
#include "error.h"

namespace webshell::sql {

std::string database_error_text(int code, const std::string& message) {
  return "error returned from database: (code: " + std::to_string(code) + ") " + message;
}

std::string database_error_text(sqlite3* db) {
  // The extended code tells apart failures that share one primary code.
  return database_error_text(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

void throw_database_error(sqlite3* db) { throw SqlError(database_error_text(db)); }

}  // namespace webshell::sql
