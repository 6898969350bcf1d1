#include "connection.h"

#include <thread>

#include "error.h"

namespace webshell::sql {

namespace {

sqlite3* open_handle(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  // NOMUTEX: a connection only ever runs on the one worker thread that owns it.
  int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = db ? database_error_text(db) : database_error_text(rc, sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw SqlError(text);
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// First column of the first row as text; empty when there is no row. Throws SqlError.
std::string scalar(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw_database_error(db);
  int rc = sqlite3_step(st);
  std::string out;
  if (rc == SQLITE_ROW) {
    auto* text = sqlite3_column_text(st, 0);
    if (text) out = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw_database_error(db);
  return out;
}

// Nothing in it yet: no schema object at all, or only the migration record with no row
// in it (the record is created before the first migration's transaction, so a first
// start that failed after it, or an older build's, leaves just that).
bool holds_nothing(sqlite3* db) {
  if (scalar(db, "SELECT COUNT(*) FROM sqlite_schema WHERE tbl_name <> '_schema_migrations'") != "0") return false;
  if (scalar(db, "SELECT COUNT(*) FROM sqlite_schema WHERE tbl_name = '_schema_migrations'") == "0") return true;
  return scalar(db, "SELECT COUNT(*) FROM _schema_migrations") == "0";
}

// SQLite changes the mode under an exclusive lock that it takes without calling the busy
// handler: another process making the same new file (two first starts at once) can
// hold the lock for a moment, or have made the change already. Tried again until the
// busy timeout has passed, as any other locked step waits.
void set_wal(sqlite3* db, std::chrono::milliseconds busy_timeout) {
  auto give_up = std::chrono::steady_clock::now() + busy_timeout;
  for (;;) {
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up) throw_database_error(db);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct CloseHandle {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, CloseHandle>;

}  // namespace

Connection::Connection(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout,
                       const std::atomic<bool>* stop, std::chrono::milliseconds time_limit)
    : db_(open_handle(file, SQLITE_OPEN_READWRITE)) {
  try {
    harden_connection(db_);
    clock_ = std::make_unique<StatementClock>(db_, stop, time_limit);
    sqlite3_busy_timeout(db_, static_cast<int>(busy_timeout.count()));
    exec("PRAGMA foreign_keys = ON");
    sqlite3_set_authorizer(db_, &Connection::authorize, this);
    // No connection attaches anything (the migrations do not either). VACUUM INTO
    // attaches its target without asking the authorizer; with no slot for an attached
    // database it cannot write a copy of the data anywhere.
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    // No text or blob, and no row, may be larger than a whole reply: SQLite refuses to
    // build such a value (zeroblob, printf's width, replace, group_concat...) before it
    // takes the memory, instead of the reply's budget refusing it once it is built. It
    // also bounds the time one function call can take between two checks of the clock.
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxReplyBytes));
  } catch (...) {
    clock_.reset();
    finalize_statements(db_);
    sqlite3_close_v2(db_);
    throw;
  }
}

Connection::~Connection() {
  clock_.reset();
  finalize_statements(db_);
  sqlite3_close_v2(db_);
}

void Connection::throw_error() const {
  if (sqlite3_errcode(db_) == SQLITE_INTERRUPT) {
    std::string text = clock_->stop_text();
    if (!text.empty()) throw SqlError(text);
  }
  if (sqlite3_errcode(db_) == SQLITE_NOMEM)
    throw SqlError(database_error_text(db_) + "; the statements running need more than the " +
                   std::to_string(kMaxSqliteHeapBytes / (1024 * 1024)) + " MB the database may use");
  if (sqlite3_errcode(db_) == SQLITE_TOOBIG)
    throw SqlError(database_error_text(db_) + "; no value may be larger than " +
                   std::to_string(kMaxReplyBytes / (1024 * 1024)) + " MB");
  throw_database_error(db_);
}

int Connection::authorize(void* self, int action, const char* arg1, const char* arg2,
                          const char*, const char*) {
  auto* conn = static_cast<Connection*>(self);
  if (conn->mode_ == Mode::Trusted) return SQLITE_OK;
  if (std::string why = refused_by_guards(action, arg1, arg2); !why.empty()) {
    conn->denied_ = std::move(why);
    return SQLITE_DENY;
  }
  switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      conn->denied_ =
          "transaction statements are not accepted; send statements that must succeed or fail "
          "together as one execute_batch";
      return SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      conn->denied_ = "ATTACH and DETACH are not accepted";
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      if (arg2 != nullptr) {
        conn->denied_ = "PRAGMA statements that change a setting are not accepted";
        return SQLITE_DENY;
      }
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

void Connection::exec(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  if (rc != SQLITE_OK) throw_database_error(db_);
}

bool Connection::rollback_if_open() {
  if (!in_transaction()) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return !in_transaction();
}

void create_database_file(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Handle db(open_handle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    sqlite3_busy_timeout(db.get(), static_cast<int>(busy_timeout.count()));
    set_wal(db.get(), busy_timeout);
    return;
  }
  // A file that cannot be opened or read as a database is left for the load to report.
  bool fresh = false;
  Handle db;
  try {
    db.reset(open_handle(file, SQLITE_OPEN_READWRITE));
    sqlite3_busy_timeout(db.get(), static_cast<int>(busy_timeout.count()));
    fresh = scalar(db.get(), "PRAGMA journal_mode") != "wal" && holds_nothing(db.get());
  } catch (const SqlError&) {
    return;
  }
  // Now, before the migration's transaction, in which the mode can no longer change.
  if (fresh) set_wal(db.get(), busy_timeout);
}

}  // namespace webshell::sql
