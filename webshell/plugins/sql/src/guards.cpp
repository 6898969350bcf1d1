#include "guards.h"

#include <array>
#include <string_view>

#include "error.h"

namespace webshell::sql {

namespace {

// Functions of the system SQLite that hand out or take memory addresses (the FTS3
// tokenizer takes a bound pointer as a blob and calls through it), load code, or read
// and write files where a build has them. The program uses none of them.
constexpr std::array<std::string_view, 6> kRefusedFunctions = {
    "fts3_tokenizer", "load_extension", "readfile", "writefile", "edit", "fts5",
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != y) return false;
  }
  return true;
}

}  // namespace

void harden_connection(sqlite3* db) {
  const std::array<std::pair<int, int>, 3> settings = {{
      {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
      // No write to the schema table or to the shadow tables behind virtual tables.
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
  }};
  for (auto [option, value] : settings) {
    int now = -1;
    if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value) throw_database_error(db);
  }
  // Also switches off the SQL function load_extension() (the setting above is the C call).
  sqlite3_enable_load_extension(db, 0);
}

bool stays_inside(const std::filesystem::path& file, const std::filesystem::path& data_dir) {
  std::error_code ec;
  auto folder = std::filesystem::weakly_canonical(data_dir, ec);
  if (ec) return false;
  auto resolved = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  auto rel = resolved.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

std::string refused_by_guards(int action, const char* /*arg1*/, const char* arg2) {
  switch (action) {
    case SQLITE_FUNCTION: {
      std::string_view name = arg2 ? arg2 : "";
      for (auto refused : kRefusedFunctions)
        if (same_name(name, refused)) return "the SQL function " + std::string(refused) + " is not accepted";
      return {};
    }
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return "virtual tables are not accepted";
    default:
      return {};
  }
}

StatementClock::StatementClock(sqlite3* db, const std::atomic<bool>* stop, std::chrono::milliseconds limit)
    : db_(db), stop_(stop), limit_(limit) {
  // Every thousand virtual-machine steps: cheap beside the work, and a runaway loop
  // still notices within microseconds.
  sqlite3_progress_handler(db_, 1000, &StatementClock::on_progress, this);
}

StatementClock::~StatementClock() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

void StatementClock::start() {
  if (depth_++ == 0) {
    deadline_ = std::chrono::steady_clock::now() + limit_;
    stopped_ = Stopped::No;
  }
}

void StatementClock::finish() {
  if (depth_ > 0) --depth_;
}

int StatementClock::on_progress(void* self) {
  auto* clock = static_cast<StatementClock*>(self);
  if (clock->stop_ && clock->stop_->load(std::memory_order_relaxed)) {
    clock->stopped_ = Stopped::Closing;
    return 1;
  }
  if (clock->depth_ > 0 && std::chrono::steady_clock::now() >= clock->deadline_) {
    clock->stopped_ = Stopped::TimedOut;
    return 1;
  }
  return 0;
}

std::string StatementClock::stop_text() const {
  switch (stopped_) {
    case Stopped::TimedOut: {
      auto ms = limit_.count();
      std::string limit = ms % 1000 == 0 ? std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds")
                                         : std::to_string(ms) + " milliseconds";
      return "the statement ran longer than " + limit + " and was stopped";
    }
    case Stopped::Closing:
      return "the statement was stopped because the program is closing";
    case Stopped::No:
      break;
  }
  return {};
}

void ReplyBudget::spend(std::size_t bytes) {
  if (bytes <= left_) {
    left_ -= bytes;
    return;
  }
  left_ = 0;
  throw SqlError("the result is larger than " + std::to_string(limit_ / (1024 * 1024)) +
                 " MB; ask for fewer rows or smaller values");
}

}  // namespace webshell::sql
