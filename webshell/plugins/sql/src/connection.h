// One open SQLite connection with the settings every pooled connection carries.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "guards.h"
#include "webshell/sql/sql_plugin.h"

namespace webshell::sql {

class Connection {
 public:
  // Opens an existing database file read-write with foreign keys on and the given
  // busy timeout, hardened (guards.h). Page calls are stopped after `time_limit`, and
  // every statement once `stop` is set. Throws SqlError.
  Connection(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout,
             const std::atomic<bool>* stop = nullptr,
             std::chrono::milliseconds time_limit = PoolOptions{}.statement_time_limit);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }
  StatementClock& clock() { return *clock_; }
  // The text for the last failure: the clock's when it stopped the statement.
  [[noreturn]] void throw_error() const;

  // Runs SQL text (any number of statements) without parameters. Throws SqlError.
  void exec(const std::string& sql);
  bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }
  // Best effort; true when the connection is back in autocommit mode.
  bool rollback_if_open();

  // Statements of the page are prepared in `Page` mode, in which the authorizer refuses
  // what would reach outside the pool's guarantees: transaction control (a transaction
  // cannot span pooled calls; execute_batch is the way), ATTACH/DETACH (other files)
  // and pragmas that change a setting (e.g. foreign keys off on a shared connection).
  enum class Mode { Trusted, Page };
  void set_mode(Mode mode) { mode_ = mode; denied_.clear(); }
  void set_mode_keep_denial(Mode mode) { mode_ = mode; }
  // Why the authorizer refused the last statement; empty when it did not.
  const std::string& denied() const { return denied_; }

 private:
  static int authorize(void* self, int action, const char* arg1, const char* arg2, const char*,
                       const char*);

  sqlite3* db_ = nullptr;
  std::unique_ptr<StatementClock> clock_;
  Mode mode_ = Mode::Trusted;
  std::string denied_;
};

// Creates an empty database file in write-ahead-log mode if it does not exist yet. A file
// that exists but holds nothing yet (zero bytes, a bare header, or only an empty migration
// record: what an interrupted first start leaves) is a new database too and gets the same
// mode; any other file is left as it is. Throws SqlError.
void create_database_file(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout);

}  // namespace webshell::sql
