// Times the page's typical queries on a large book through the real SQL plugin (the
// same calls the bridge makes, answered on the pool's workers) and the same SQL run
// directly on SQLite in this process, and prints the ratio. The plugin's cost should be
// a small constant per call: the ratio nears 1 as queries get heavier.
//
//   query_bench [--invoices N]   (default 100000 invoices x 5 lines)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "large_book.h"
#include "schema/schema.h"
#include "webshell/sql/sql_plugin.h"

namespace {

using webshell::Json;
using Clock = std::chrono::steady_clock;

class WaitReply final : public webshell::Reply {
 public:
  explicit WaitReply(std::promise<Json>& p) : p_(p) {}
  void resolve(Json v) override { p_.set_value(std::move(v)); }
  void reject(std::string m) override { p_.set_exception(std::make_exception_ptr(std::runtime_error(m))); }

 private:
  std::promise<Json>& p_;
};

Json invoke(webshell::Plugin& plugin, const std::string& name, Json args) {
  std::promise<Json> p;
  auto f = p.get_future();
  webshell::Invocation call;
  call.command = "plugin:sql|" + name;
  call.name = name;
  call.args = std::move(args);
  webshell::ReplyPtr reply = std::make_unique<WaitReply>(p);
  plugin.handle(call, reply);
  return f.get();
}

// Binds like the plugin (numbers as REAL), steps and reads every column of every row.
std::size_t raw_query(sqlite3* db, const std::string& sql, const Json& values) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  int i = 1;
  for (const auto& v : values) {
    if (v.is_string()) sqlite3_bind_text(st, i, v.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_double(st, i, v.get<double>());
    ++i;
  }
  std::size_t rows = 0, bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_TEXT) bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
      else (void)sqlite3_column_double(st, c);
    }
  }
  sqlite3_finalize(st);
  return rows + bytes * 0;
}

struct Query {
  std::string sql;
  Json values;
};

struct Case {
  const char* name;
  std::vector<Query> queries;  // run one after the other, as one page load awaits them
  int iterations;
};

double median_us(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times `a` and `b` alternately, so that both see the same machine (other load, caches).
template <typename A, typename B>
std::pair<double, double> time_pair_us(int iterations, A&& a, B&& b) {
  for (int i = 0; i < std::max(1, iterations / 10); ++i) {  // warm the page cache
    a();
    b();
  }
  std::vector<double> sa, sb;
  auto once = [](auto& f, std::vector<double>& into) {
    auto t = Clock::now();
    f();
    into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
  };
  for (int i = 0; i < iterations; ++i) {
    once(a, sa);
    once(b, sb);
  }
  return {median_us(std::move(sa)), median_us(std::move(sb))};
}

// A representative invoice list: customer joined, newest first, one page picked before
// the page's totals are summed from its lines.
const char* kListSql =
    "SELECT p.*, COALESCE((SELECT SUM(li.quantity * li.unit_price * (1 - li.discount_percent / 100.0) * "
    "(1 + li.tax_rate / 100.0)) FROM line_items li WHERE li.invoice_id = p.id), 0) AS total FROM ("
    "SELECT i.id, i.number, i.status, i.issue_date, i.due_date, i.currency, c.display_name AS contact_name "
    "FROM invoices i JOIN contacts c ON c.id = i.contact_id "
    "WHERE (? = 'all' OR i.status = ?) AND (? = '' OR i.number LIKE ? OR c.display_name LIKE ?) "
    "ORDER BY i.issue_date DESC, i.number DESC LIMIT ? OFFSET ?) p ORDER BY p.issue_date DESC, p.number DESC";
const char* kCountSql =
    "SELECT COUNT(*) AS total FROM invoices i JOIN contacts c ON c.id = i.contact_id "
    "WHERE (? = 'all' OR i.status = ?) AND (? = '' OR i.number LIKE ? OR c.display_name LIKE ?)";

std::vector<Query> list_page(const std::string& status, const std::string& search, int page) {
  std::string like = "%" + search + "%";
  Json filter = {status, status, search, like, like};
  Json list = filter;
  list.push_back(25);
  list.push_back((page - 1) * 25);
  return {{kListSql, list}, {kCountSql, filter}};
}

}  // namespace

int main(int argc, char** argv) {
  vantrel::bench::BookSize size;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--invoices") == 0) size.invoices = std::atoi(argv[i + 1]);

  auto root = std::filesystem::temp_directory_path() / ("vantrel-query-bench-" + std::to_string(std::random_device{}()));
  auto data_dir = root / "com.oskerfield.vantrel";
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), data_dir);
  const std::string db(vantrel::DATABASE_URL);
  invoke(*plugin, "load", Json{{"db", db}});

  auto t0 = Clock::now();
  vantrel::bench::write_large_book(data_dir / "zell.db", size);
  std::printf("large book: %d contacts, %d products, %d invoices x %d lines written in %.1f s\n", size.contacts,
              size.products, size.invoices, size.lines_per_invoice,
              std::chrono::duration<double>(Clock::now() - t0).count());

  sqlite3* raw = nullptr;
  sqlite3_open_v2((data_dir / "zell.db").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(raw, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(raw, 5000);

  const std::vector<Case> cases = {
      {"trivial select (SELECT 1)", {{"SELECT 1 AS one", Json::array()}}, 5000},
      {"invoice by id with its lines",
       {{"SELECT * FROM invoices WHERE id = ?", Json::array({"invoice-0054321"})},
        {"SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order", Json::array({"invoice-0054321"})}},
       2000},
      {"invoice list page 1 (25) + count", list_page("all", "", 1), 9},
      {"invoice list page 2000 (25) + count", list_page("all", "", 2000), 9},
      {"invoice list 'paid' page 3 + count", list_page("paid", "", 3), 9},
      {"invoice list search 'Karoo' + count", list_page("all", "Karoo", 1), 9},
  };

  std::printf("\n%-38s %12s %12s %8s %14s\n", "query (median of N)", "plugin us", "raw us", "ratio", "overhead us");
  for (const auto& c : cases) {
    auto [plugin_us, raw_us] = time_pair_us(
        c.iterations,
        [&] {
          for (const auto& q : c.queries)
            invoke(*plugin, "select", Json{{"db", db}, {"query", q.sql}, {"values", q.values}});
        },
        [&] {
          for (const auto& q : c.queries) raw_query(raw, q.sql, q.values);
        });
    std::printf("%-38s %12.1f %12.1f %8.2f %14.1f\n", c.name, plugin_us, raw_us, plugin_us / raw_us, plugin_us - raw_us);
  }
  std::printf("\noverhead = plugin - raw per case: the thread hand-off and JSON of each call, "
              "independent of the rows scanned\n");

  sqlite3_close_v2(raw);
  plugin.reset();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
