#include "statement.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "error.h"
#include "guards.h"

namespace webshell::sql {

namespace {

constexpr std::size_t kMaxValueDepth = 64;

// Where the first thing other than blanks, semicolons and comments starts in `text`.
std::size_t skip_trivia(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ';') {
      ++i;
    } else if (text.substr(i, 2) == "--") {
      std::size_t end = text.find('\n', i);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (text.substr(i, 2) == "/*") {
      std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

// True when nothing but blanks, semicolons and comments follows the first statement.
bool only_trivia(std::string_view rest) { return skip_trivia(rest) == rest.size(); }

// VACUUM (and VACUUM INTO, which writes a copy to any path) passes no authorizer
// check, so it is recognised by its keyword.
bool is_vacuum(std::string_view statement) {
  std::string_view s = statement.substr(skip_trivia(statement));
  constexpr std::string_view word = "vacuum";
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  if (s.size() == word.size()) return true;
  unsigned char next = static_cast<unsigned char>(s[word.size()]);
  return !(std::isalnum(next) || next == '_' || next == '$' || next >= 0x80);
}

std::size_t depth_of(const Json& value) {
  // Iterative, so that a hostile nesting cannot exhaust the stack.
  std::size_t deepest = 0;
  std::vector<std::pair<const Json*, std::size_t>> todo{{&value, 0}};
  while (!todo.empty()) {
    auto [v, d] = todo.back();
    todo.pop_back();
    if (!v->is_structured()) continue;
    if (d + 1 > deepest) deepest = d + 1;
    if (deepest > kMaxValueDepth) return deepest;
    for (const auto& child : *v) todo.emplace_back(&child, d + 1);
  }
  return deepest;
}

bool valid_utf8(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

Json text_value(const unsigned char* text, int bytes) {
  std::string s(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  if (valid_utf8(text, s.size())) return Json(std::move(s));
  // A text that is not UTF-8 (written by some other program) must not make the reply
  // unserialisable; mend it the way JSON writers do.
  return Json::parse(Json(s).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A prepared statement of the page, finalised on scope exit.
class PageStatement {
 public:
  PageStatement(Connection& conn, const std::string& query) : conn_(conn), running_(conn.clock()) {
    conn.set_mode(Connection::Mode::Page);
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(conn.handle(), query.c_str(), static_cast<int>(query.size()), &stmt_,
                                &tail);
    conn.set_mode_keep_denial(Connection::Mode::Trusted);
    if (rc != SQLITE_OK) {
      if (!conn.denied().empty()) throw SqlError(conn.denied());
      throw_database_error(conn.handle());
    }
    if (stmt_ == nullptr) throw SqlError("query holds no statement");
    if (is_vacuum(std::string_view(query.data(), static_cast<std::size_t>(tail - query.data())))) {
      sqlite3_finalize(stmt_);
      throw SqlError("VACUUM is not accepted");
    }
    std::string_view rest(tail, static_cast<std::size_t>(query.data() + query.size() - tail));
    if (!only_trivia(rest)) {
      // The destructor does not run for a constructor that throws.
      sqlite3_finalize(stmt_);
      throw SqlError(
          "query holds more than one statement; send one statement per call (or several as "
          "one execute_batch)");
    }
  }
  ~PageStatement() { sqlite3_finalize(stmt_); }
  PageStatement(const PageStatement&) = delete;
  PageStatement& operator=(const PageStatement&) = delete;

  void bind(const Json& values) {
    check_values(values);
    int expected = sqlite3_bind_parameter_count(stmt_);
    if (static_cast<std::size_t>(expected) != values.size())
      throw SqlError("wrong number of parameters: the query has " + std::to_string(expected) +
                     " placeholder" + (expected == 1 ? "" : "s") + " but " +
                     std::to_string(values.size()) + " value" + (values.size() == 1 ? " was" : "s were") +
                     " given");
    int index = 1;
    for (const auto& v : values) bind_one(index++, v);
  }

  // Steps until done; returns false when a row is ready (select) in `row_mode`.
  int step() {
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn_.throw_error();
    return rc;
  }

  sqlite3_stmt* get() const { return stmt_; }

 private:
  void bind_one(int index, const Json& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
      case Json::value_t::null:
      case Json::value_t::discarded:
        rc = sqlite3_bind_null(stmt_, index);
        break;
      case Json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float: {
        // The page's numbers are doubles: bound as REAL, and the column's affinity decides
        // (an INTEGER column keeps a value without fraction as an integer).
        double d = v.get<double>();
        rc = std::isfinite(d) ? sqlite3_bind_double(stmt_, index, d) : sqlite3_bind_null(stmt_, index);
        break;
      }
      case Json::value_t::boolean:
      case Json::value_t::array:
      case Json::value_t::object:
      case Json::value_t::binary: {
        std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
    }
    if (rc != SQLITE_OK) throw_database_error(conn_.handle());
  }

  Connection& conn_;
  StatementClock::Running running_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Charges the value's reply size to `budget` before building it: a blob travels as a
// list of numbers, several bytes of text (and far more in memory) for each of its bytes.
Json column_value(sqlite3_stmt* stmt, int i, ReplyBudget& budget) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
      auto n = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
      budget.spend(n >= 0 && n < 100000 ? 6 : 21);
      return Json(n);
    }
    case SQLITE_FLOAT:
      budget.spend(18);
      return Json(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      int n = sqlite3_column_bytes(stmt, i);
      budget.spend(static_cast<std::size_t>(n) + 2);
      return text_value(text, n);
    }
    case SQLITE_BLOB: {
      auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
      int n = sqlite3_column_bytes(stmt, i);
      budget.spend(static_cast<std::size_t>(n) * 4 + 2);
      Json list = Json::array();
      for (int k = 0; k < n; ++k) list.push_back(bytes[k]);
      return list;
    }
    default:
      budget.spend(5);
      return Json(nullptr);
  }
}

}  // namespace

void check_values(const Json& values) {
  if (!values.is_array()) throw SqlError("`values` must be a list");
  std::size_t position = 1;
  for (const auto& v : values) {
    if (v.is_structured() && depth_of(v) > kMaxValueDepth)
      throw SqlError("parameter " + std::to_string(position) + " is nested more than " +
                     std::to_string(kMaxValueDepth) + " levels deep");
    ++position;
  }
}

Json run_select(Connection& conn, const std::string& query, const Json& values) {
  PageStatement stmt(conn, query);
  stmt.bind(values);
  Json rows = Json::array();
  int columns = sqlite3_column_count(stmt.get());
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(stmt.get(), i);
    names.emplace_back(name ? name : "");
  }
  ReplyBudget budget;
  while (stmt.step() == SQLITE_ROW) {
    Json row = Json::object();
    for (int i = 0; i < columns; ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)];
      budget.spend(name.size() + 3);
      row[name] = column_value(stmt.get(), i, budget);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

ExecuteResult run_execute(Connection& conn, const std::string& query, const Json& values) {
  PageStatement stmt(conn, query);
  stmt.bind(values);
  sqlite3* db = conn.handle();
  // sqlite3_changes() keeps the count of the connection's last write, so a statement
  // that writes nothing (a SELECT sent to execute) must report 0, not a stale count.
  auto before = sqlite3_total_changes64(db);
  while (stmt.step() == SQLITE_ROW) {
  }
  ExecuteResult result;
  result.rows_affected = sqlite3_total_changes64(db) == before ? 0 : sqlite3_changes64(db);
  result.last_insert_id = sqlite3_last_insert_rowid(db);
  return result;
}

Json run_batch(Connection& conn, const std::vector<BatchStatement>& statements) {
  // One time limit for the whole batch, not one per statement.
  StatementClock::Running running(conn.clock());
  conn.exec("BEGIN IMMEDIATE");
  Json results = Json::array();
  try {
    std::size_t position = 1;
    for (const auto& s : statements) {
      ExecuteResult r = run_execute(conn, s.query, s.values);
      if (s.min_rows_affected && r.rows_affected < *s.min_rows_affected) {
        throw SqlError(s.message ? *s.message
                                 : "statement " + std::to_string(position) + " of the batch changed " +
                                       std::to_string(r.rows_affected) + " rows; at least " +
                                       std::to_string(*s.min_rows_affected) + " required");
      }
      results.push_back(r.to_json());
      ++position;
    }
    conn.exec("COMMIT");
  } catch (...) {
    conn.rollback_if_open();
    throw;
  }
  return results;
}

}  // namespace webshell::sql
