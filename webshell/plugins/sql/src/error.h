// Failures that reach the page as the rejection text of its call.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace webshell::sql {

// A failure whose message is the exact text the page receives.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "error returned from database: (code: <extended result code>) <message>"
std::string database_error_text(int code, const std::string& message);
std::string database_error_text(sqlite3* db);
[[noreturn]] void throw_database_error(sqlite3* db);

}  // namespace webshell::sql
