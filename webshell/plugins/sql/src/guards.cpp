#include "guards.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "error.h"

namespace webshell::sql {

namespace {

// Functions of the system SQLite that hand out or take memory addresses (the FTS3
// tokenizer takes a bound pointer as a blob and calls through it), load code, or read
// and write files where a build has them. The program uses none of them.
// `format` is printf's other name: printf is guarded (below) and reaches SQLite's own
// through it, so the page calls printf.
constexpr std::array<std::string_view, 7> kRefusedFunctions = {
    "fts3_tokenizer", "load_extension", "readfile", "writefile", "edit", "fts5", "format",
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != y) return false;
  }
  return true;
}

// The widths and precisions a printf format asks for, added up ('*' takes them from the
// arguments). SQLite pads a field one character at a time and goes on doing so once the
// value has passed the length limit, inside one call that the clock cannot stop: a
// width of a billion costs seconds however small the limit. Saturates at INT64_MAX.
std::int64_t printf_field_sizes(std::string_view format, int argc, sqlite3_value** argv) {
  std::int64_t total = 0;
  int next = 1;  // argv[0] is the format
  auto add = [&](std::int64_t n) {
    if (n < 0) n = n == INT64_MIN ? INT64_MAX : -n;
    total = n > INT64_MAX - total ? INT64_MAX : total + n;
  };
  auto number = [&](std::size_t& i) {
    if (i < format.size() && format[i] == '*') {
      ++i;
      add(next < argc ? sqlite3_value_int64(argv[next]) : 0);
      ++next;
      return;
    }
    std::int64_t n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      n = n > (INT64_MAX - 9) / 10 ? INT64_MAX : n * 10 + (format[i] - '0');
      ++i;
    }
    add(n);
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    while (i < format.size() && std::string_view("-+ #!0,").find(format[i]) != std::string_view::npos) ++i;
    number(i);
    if (i < format.size() && format[i] == '.') {
      ++i;
      number(i);
    }
    while (i < format.size() && format[i] == 'l') ++i;
    if (i >= format.size()) break;
    if (format[i] != '%' && format[i] != 'n') ++next;
  }
  return total;
}

// printf with its fields bounded by the length limit, then SQLite's own (as format,
// through a statement prepared once per number of arguments).
// Its statements are finalised with the connection's others when it closes
// (finalize_statements), before SQLite destroys this.
struct GuardedPrintf {
  sqlite3* db;
  std::map<int, sqlite3_stmt*> statements;
};

void guarded_printf(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* self = static_cast<GuardedPrintf*>(sqlite3_user_data(ctx));
  if (argc == 0 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const char* format = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  std::string_view text(format ? format : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
  if (printf_field_sizes(text, argc, argv) > sqlite3_limit(self->db, SQLITE_LIMIT_LENGTH, -1)) {
    sqlite3_result_error_toobig(ctx);
    return;
  }
  sqlite3_stmt*& stmt = self->statements[argc];
  if (!stmt) {
    std::string sql = "SELECT format(?1";
    for (int i = 2; i <= argc; ++i) sql += ", ?" + std::to_string(i);
    sql += ")";
    if (sqlite3_prepare_v3(self->db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_result_error(ctx, sqlite3_errmsg(self->db), -1);
      stmt = nullptr;
      return;
    }
  }
  for (int i = 0; i < argc; ++i) sqlite3_bind_value(stmt, i + 1, argv[i]);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
  } else {
    sqlite3_result_error(ctx, sqlite3_errmsg(self->db), -1);
    sqlite3_result_error_code(ctx, sqlite3_errcode(self->db));
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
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
  auto* printf_state = new GuardedPrintf{db, {}};
  if (sqlite3_create_function_v2(db, "printf", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, printf_state,
                                 &guarded_printf, nullptr, nullptr,
                                 [](void* p) { delete static_cast<GuardedPrintf*>(p); }) != SQLITE_OK)
    throw_database_error(db);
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

namespace webshell::sql {

void finalize_statements(sqlite3* db) {
  while (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(stmt);
}

}  // namespace webshell::sql
