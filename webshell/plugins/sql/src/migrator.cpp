#include "migrator.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "error.h"

namespace webshell::sql {

namespace {

constexpr const char* kCreateBookkeeping =
    "CREATE TABLE IF NOT EXISTS _schema_migrations (\n"
    "    version BIGINT PRIMARY KEY,\n"
    "    description TEXT NOT NULL,\n"
    "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
    "    success BOOLEAN NOT NULL,\n"
    "    checksum BLOB NOT NULL,\n"
    "    execution_time BIGINT NOT NULL\n"
    ");";

// Database failures of the bookkeeping itself (not of a migration's text).
struct BookkeepingError : SqlError {
  using SqlError::SqlError;
};

class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw BookkeepingError(database_error_text(db));
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() { return stmt_; }
  bool row() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw BookkeepingError(database_error_text(db_));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec_bookkeeping(Connection& conn, const char* sql) {
  try {
    conn.exec(sql);
  } catch (const SqlError& e) {
    throw BookkeepingError(e.what());
  }
}

// Runs one migration's text and records it, inside the caller's transaction.
void apply(Connection& conn, const Migration& m, const std::vector<unsigned char>& checksum) {
  try {
    conn.exec(m.sql);
  } catch (const SqlError& e) {
    throw SqlError("while executing migration " + std::to_string(m.version) + ": " + e.what());
  }
  Stmt insert(conn.handle(),
              "INSERT INTO _schema_migrations (version, description, success, checksum, "
              "execution_time) VALUES (?1, ?2, TRUE, ?3, -1)");
  sqlite3_bind_int64(insert.get(), 1, m.version);
  sqlite3_bind_text(insert.get(), 2, m.description.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(insert.get(), 3, checksum.data(), static_cast<int>(checksum.size()), SQLITE_TRANSIENT);
  insert.row();
}

}  // namespace

std::vector<unsigned char> sha384(const std::string& text) {
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1)
    throw SqlError("while executing migrations: SHA-384 digest failed");
  digest.resize(length);
  return digest;
}

void run_migrations(Connection& conn, const std::vector<Migration>& all) {
  std::vector<const Migration*> migrations;
  for (const auto& m : all)
    if (m.kind == MigrationKind::Up) migrations.push_back(&m);
  sqlite3* db = conn.handle();
  // (version, time taken) of each migration applied now, recorded once committed.
  std::vector<std::pair<std::int64_t, std::chrono::nanoseconds>> timings;
  try {
    // On its own: a transaction that has written anything would let the text's journal
    // mode pragma pass silently on a file in another mode, instead of refusing it.
    exec_bookkeeping(conn, kCreateBookkeeping);
    // The write lock next, before the record is read: another process starting on the
    // same new file waits here (busy timeout) and then finds the migrations recorded,
    // instead of applying them a second time.
    exec_bookkeeping(conn, "BEGIN IMMEDIATE");
    try {
      {
        Stmt dirty(db, "SELECT version FROM _schema_migrations WHERE success = false ORDER BY version LIMIT 1");
        if (dirty.row())
          throw SqlError("migration " + std::to_string(sqlite3_column_int64(dirty.get(), 0)) +
                         " is partially applied; fix and remove row from `_schema_migrations` table");
      }
      std::map<std::int64_t, std::vector<unsigned char>> applied;
      {
        Stmt rows(db, "SELECT version, checksum FROM _schema_migrations ORDER BY version");
        while (rows.row()) {
          auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(rows.get(), 1));
          int n = sqlite3_column_bytes(rows.get(), 1);
          applied[sqlite3_column_int64(rows.get(), 0)] = std::vector<unsigned char>(bytes, bytes + n);
        }
      }
      for (const auto& [version, _] : applied) {
        bool known = std::any_of(migrations.begin(), migrations.end(),
                                 [v = version](const Migration* m) { return m->version == v; });
        if (!known)
          throw SqlError("migration " + std::to_string(version) +
                         " was previously applied but is missing in the resolved migrations");
      }
      for (const Migration* m : migrations) {
        auto checksum = sha384(m->sql);
        auto found = applied.find(m->version);
        if (found == applied.end()) {
          auto started = std::chrono::steady_clock::now();
          apply(conn, *m, checksum);
          timings.emplace_back(m->version, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now() - started));
        } else if (found->second != checksum) {
          throw SqlError("migration " + std::to_string(m->version) + " was previously applied but has been modified");
        }
      }
      exec_bookkeeping(conn, "COMMIT");
    } catch (...) {
      // A refusal leaves the file exactly as it was.
      conn.rollback_if_open();
      throw;
    }
    for (const auto& [version, elapsed] : timings) {
      Stmt update(db, "UPDATE _schema_migrations SET execution_time = ?1 WHERE version = ?2");
      sqlite3_bind_int64(update.get(), 1, elapsed.count());
      sqlite3_bind_int64(update.get(), 2, version);
      update.row();
    }
  } catch (const BookkeepingError& e) {
    throw SqlError(std::string("while executing migrations: ") + e.what());
  }
}

}  // namespace webshell::sql
