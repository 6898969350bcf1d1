// What keeps the page's SQL inside the program's guarantees beyond the authorizer's
// statement kinds: functions and modules that reach memory, files or extensions are
// refused, every page call has a time limit, a closing program stops what still runs,
// and no reply may grow past a size that could exhaust memory.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace webshell::sql {

// The largest reply one call may build (JSON text, estimated while the rows are read).
constexpr std::size_t kMaxReplyBytes = 64u * 1024u * 1024u;
// The most SQLite may hold at once in the whole process (every connection's caches,
// sorts and values): eight replies' worth, many times what the program's reads take.
constexpr std::size_t kMaxSqliteHeapBytes = 8 * kMaxReplyBytes;

// Switches off what the page must never reach on any connection (FTS3 tokenizer pointers,
// extension loading, writes to the schema itself). Throws SqlError.
// Also guards printf: a format whose widths and precisions add up past the length limit
// is refused as too big before SQLite pads it (which no clock could stop).
void harden_connection(sqlite3* db);

// Finalises every statement still prepared on `db` (the guards' own included), so that
// closing it closes the file at once.
void finalize_statements(sqlite3* db);

// Whether `file` stays inside `data_dir` once the links on its way are followed (a link in
// the data folder must not lead a database, or the folders made for it, elsewhere).
bool stays_inside(const std::filesystem::path& file, const std::filesystem::path& data_dir);

// The authorizer's part for functions and virtual tables: the refusal text, or empty when
// the action is none of the refused ones.
std::string refused_by_guards(int action, const char* arg1, const char* arg2);

// The time limit and stop switch of one connection, checked by SQLite's progress handler.
class StatementClock {
 public:
  // `stop` (may be null) is the pool's switch; once set every statement stops.
  StatementClock(sqlite3* db, const std::atomic<bool>* stop, std::chrono::milliseconds limit);
  ~StatementClock();
  StatementClock(const StatementClock&) = delete;
  StatementClock& operator=(const StatementClock&) = delete;

  // Starts the clock for a page call; nested starts (a batch's statements) share the
  // outer one.
  void start();
  void finish();

  // Why SQLite reported an interruption: the text for the page, or empty when the
  // clock did not stop it.
  std::string stop_text() const;

  // A page call's time on the clock, for the scope it is declared in.
  class Running {
   public:
    explicit Running(StatementClock& clock) : clock_(clock) { clock_.start(); }
    ~Running() { clock_.finish(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    StatementClock& clock_;
  };

 private:
  static int on_progress(void* self);

  enum class Stopped { No, TimedOut, Closing };
  sqlite3* db_;
  const std::atomic<bool>* stop_;
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point deadline_{};
  int depth_ = 0;
  Stopped stopped_ = Stopped::No;
};

// Counts the bytes a reply will take as its values are read; throws SqlError with the
// refusal text once the total passes the limit, before the value is built.
class ReplyBudget {
 public:
  explicit ReplyBudget(std::size_t limit = kMaxReplyBytes) : left_(limit), limit_(limit) {}
  void spend(std::size_t bytes);

 private:
  std::size_t left_;
  std::size_t limit_;
};

}  // namespace webshell::sql
