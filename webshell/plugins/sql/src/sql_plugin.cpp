// plugin:sql|load, select, execute and execute_batch. Arguments are checked on the
// caller's thread (cheap); everything that touches SQLite runs on pool workers or on
// a load thread, so a slow statement never holds up the window.
#include "webshell/sql/sql_plugin.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "webshell/host.h"

#include "error.h"
#include "guards.h"
#include "migrator.h"
#include "pool.h"
#include "statement.h"

namespace webshell::sql {

namespace {

using ReplyShared = std::shared_ptr<Reply>;

Json* find_arg(Json& args, const std::string& key, const std::string& where) {
  auto it = args.find(key);
  if (it == args.end() || it->is_null()) throw SqlError(where + "missing argument `" + key + "`");
  return &*it;
}

std::string string_arg(Json& args, const std::string& key, const std::string& where = {}) {
  Json* v = find_arg(args, key, where);
  if (!v->is_string()) throw SqlError(where + "argument `" + key + "` must be a string");
  return v->get<std::string>();
}

// `values` may be left out (no parameters); anything else must be a list. Moved out of
// the arguments, never copied: a copy of a hostile nesting would recurse that deep.
Json values_arg(Json& args, const std::string& where = {}) {
  auto it = args.find("values");
  if (it == args.end() || it->is_null()) return Json::array();
  if (!it->is_array()) throw SqlError(where + "argument `values` must be a list");
  Json values = std::move(*it);
  try {
    check_values(values);
  } catch (const SqlError& e) {
    throw SqlError(where + e.what());
  }
  return values;
}

void require_object(const Json& args) {
  if (!args.is_object()) throw SqlError("arguments must be an object");
}

std::vector<BatchStatement> batch_arg(Json& args) {
  Json* list = find_arg(args, "statements", {});
  if (!list->is_array()) throw SqlError("argument `statements` must be a list");
  std::vector<BatchStatement> out;
  out.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    Json& s = (*list)[i];
    std::string where = "statements[" + std::to_string(i) + "]: ";
    if (!s.is_object()) throw SqlError("statements[" + std::to_string(i) + "] must be an object");
    BatchStatement b;
    b.query = string_arg(s, "query", where);
    b.values = values_arg(s, where);
    if (auto it = s.find("minRowsAffected"); it != s.end() && !it->is_null()) {
      // Range first: a number outside 0..INT64_MAX must not wrap into a count that
      // every statement meets.
      std::optional<std::int64_t> least;
      if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) least = static_cast<std::int64_t>(u);
      } else if (it->is_number_integer()) {
        auto n = it->get<std::int64_t>();
        if (n >= 0) least = n;
      } else if (it->is_number_float()) {
        double d = it->get<double>();
        if (d >= 0 && d < 0x1p63 && std::trunc(d) == d) least = static_cast<std::int64_t>(d);
      }
      if (!least) throw SqlError(where + "argument `minRowsAffected` must be a whole number of 0 or more");
      b.min_rows_affected = *least;
    }
    if (auto it = s.find("message"); it != s.end() && !it->is_null()) {
      if (!it->is_string()) throw SqlError(where + "argument `message` must be a string");
      b.message = it->get<std::string>();
    }
    out.push_back(std::move(b));
  }
  return out;
}

// "sqlite:<file>" -> <data_dir>/<file>. The page names the file, so it must stay a
// relative path inside the data folder.
std::filesystem::path database_path(const std::string& url, const std::filesystem::path& data_dir) {
  auto colon = url.find(':');
  if (colon == std::string::npos || url.substr(0, colon) != "sqlite")
    throw SqlError("invalid connection url: " + url);
  std::filesystem::path relative(url.substr(colon + 1));
  bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                 relative.filename().empty();
  for (const auto& part : relative)
    if (part == "..") escapes = true;
  if (escapes || !stays_inside(data_dir / relative, data_dir))
    throw SqlError("database path must name a file inside the application data folder: " + url);
  return data_dir / relative;
}

// A failed load names the file, so that the page can tell the user which one could not
// be opened. A connection string that names no file in the folder is refused as it is.
std::string load_failure_text(const std::string& reason, const std::string& url, const std::filesystem::path& data_dir) {
  if (data_dir.empty()) return reason;  // no folder: there is no file to name
  try {
    return reason + " (database file: " + database_path(url, data_dir).string() + ")";
  } catch (const SqlError&) {
    return reason;
  }
}

struct State {
  // Each string's migrations run on its loads until one has succeeded: a load after a
  // failed or refused one tries again, so no load answers ok on a database they have
  // not brought up to date.
  MigrationList migrations;
  std::set<std::string> migrated;
  std::mutex migration_lock;
  // Two first loads must not both see the file missing and race to create it.
  std::mutex create_lock;

  std::filesystem::path data_dir;
  PoolOptions options;

  std::mutex pools_lock;
  std::map<std::string, std::shared_ptr<Pool>> pools;

  std::mutex loads_lock;
  std::condition_variable loads_done;
  int loads_running = 0;

  std::shared_ptr<Pool> find_pool(const std::string& db) {
    std::lock_guard lock(pools_lock);
    auto it = pools.find(db);
    if (it == pools.end()) throw SqlError("database not loaded: " + db);
    return it->second;
  }

  // Runs `work` on one of the pool's connections and waits for it (load threads only).
  static void run_on(Pool& pool, std::function<void(Connection&)> work) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    pool.submit(
        [work = std::move(work), done](Connection& conn) {
          try {
            work(conn);
            done->set_value();
          } catch (...) {
            done->set_exception(std::current_exception());
          }
        },
        [done](const std::string& message) { done->set_exception(std::make_exception_ptr(SqlError(message))); });
    future.get();
  }

  void load(const std::string& url) {
    // Never a folder relative to wherever the process was started.
    if (data_dir.empty()) throw SqlError("no application data folder");
    auto file = database_path(url, data_dir);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw SqlError("cannot create folder " + file.parent_path().string() + ": " + ec.message());
    {
      std::lock_guard lock(create_lock);
      create_database_file(file, options.busy_timeout);
    }
    auto pool = std::make_shared<Pool>(file, options);
    {
      // Held until the migration has finished, so a concurrent load of the same string
      // waits here and then finds nothing left to apply (or tries again if it failed).
      std::lock_guard lock(migration_lock);
      const std::vector<Migration>* todo = nullptr;
      if (auto it = migrations.find(url); it != migrations.end() && !it->second.empty() && !migrated.count(url))
        todo = &it->second;
      run_on(*pool, [&](Connection& conn) {
        if (todo) {
          run_migrations(conn, *todo);
        } else {
          // Reads the header, so that a file that is no database fails the load.
          conn.exec("SELECT 1 FROM sqlite_schema LIMIT 1");
        }
      });
      if (todo) migrated.insert(url);
    }
    std::shared_ptr<Pool> replaced;
    {
      std::lock_guard lock(pools_lock);
      auto& slot = pools[url];
      replaced = std::move(slot);
      slot = std::move(pool);
    }
    // `replaced` closes on destruction; work queued on it still runs.
  }
};

class SqlPlugin final : public Plugin {
 public:
  SqlPlugin(MigrationList migrations, std::filesystem::path data_dir, PoolOptions options)
      : state_(std::make_shared<State>()) {
    state_->migrations = std::move(migrations);
    state_->data_dir = std::move(data_dir);
    state_->options = options;
  }

  ~SqlPlugin() override {
    {
      std::unique_lock lock(state_->loads_lock);
      state_->loads_done.wait(lock, [&] { return state_->loads_running == 0; });
    }
    std::map<std::string, std::shared_ptr<Pool>> pools;
    {
      std::lock_guard lock(state_->pools_lock);
      pools.swap(state_->pools);
    }
    for (auto& [_, pool] : pools) pool->close_and_wait();
  }

  std::string name() const override { return "sql"; }

  void setup(PluginHost& host) override {
    if (state_->data_dir.empty()) state_->data_dir = host.user_dirs().data;
  }

  bool handle(Invocation& call, ReplyPtr& reply_ptr) override {
    const std::string& cmd = call.name;
    if (cmd != "load" && cmd != "select" && cmd != "execute" && cmd != "execute_batch") return false;
    ReplyShared reply(reply_ptr.release());
    try {
      require_object(call.args);
      std::string db = string_arg(call.args, "db");
      if (cmd == "load") {
        start_load(std::move(db), reply);
        return true;
      }
      if (cmd == "execute_batch") {
        auto statements = batch_arg(call.args);
        auto pool = state_->find_pool(db);
        pool->submit(
            [statements = std::move(statements), reply](Connection& conn) {
              settle(reply, [&] { return run_batch(conn, statements); });
            },
            [reply](const std::string& m) { reply->reject(m); });
        return true;
      }
      std::string query = string_arg(call.args, "query");
      Json values = values_arg(call.args);
      auto pool = state_->find_pool(db);
      bool select = cmd == "select";
      pool->submit(
          [query = std::move(query), values = std::move(values), select, reply](Connection& conn) {
            settle(reply, [&] {
              return select ? run_select(conn, query, values) : run_execute(conn, query, values).to_json();
            });
          },
          [reply](const std::string& m) { reply->reject(m); });
    } catch (const std::exception& e) {
      reply->reject(e.what());
    }
    return true;
  }

 private:
  template <typename F>
  static void settle(const ReplyShared& reply, F&& produce) {
    Json value;
    try {
      value = produce();
    } catch (const std::exception& e) {
      reply->reject(e.what());
      return;
    }
    reply->resolve(std::move(value));
  }

  void start_load(std::string url, ReplyShared reply) {
    {
      std::lock_guard lock(state_->loads_lock);
      ++state_->loads_running;
    }
    std::thread([state = state_, url = std::move(url), reply] {
      try {
        state->load(url);
        reply->resolve(url);
      } catch (const std::exception& e) {
        reply->reject(load_failure_text(e.what(), url, state->data_dir));
      }
      std::lock_guard lock(state->loads_lock);
      --state->loads_running;
      state->loads_done.notify_all();
    }).detach();
  }

  std::shared_ptr<State> state_;
};

// SQLite's own allocator, with a bound on everything it holds at once. The length limit
// bounds one value; a statement can still ask for many (a row of many columns, each
// just within the limit, is built whole before the reply sees any): past the bound an
// allocation fails, and the statement with it ("out of memory"), instead of the machine.
sqlite3_mem_methods base_allocator;
std::atomic<std::int64_t> sqlite_heap{0};

void* capped_malloc(int n) {
  if (sqlite_heap.load(std::memory_order_relaxed) + n > static_cast<std::int64_t>(kMaxSqliteHeapBytes)) return nullptr;
  void* p = base_allocator.xMalloc(n);
  if (p) sqlite_heap.fetch_add(base_allocator.xSize(p), std::memory_order_relaxed);
  return p;
}

void capped_free(void* p) {
  if (!p) return;
  sqlite_heap.fetch_sub(base_allocator.xSize(p), std::memory_order_relaxed);
  base_allocator.xFree(p);
}

void* capped_realloc(void* p, int n) {
  std::int64_t before = base_allocator.xSize(p);
  if (n > before &&
      sqlite_heap.load(std::memory_order_relaxed) + (n - before) > static_cast<std::int64_t>(kMaxSqliteHeapBytes))
    return nullptr;
  void* q = base_allocator.xRealloc(p, n);
  if (q) sqlite_heap.fetch_add(base_allocator.xSize(q) - before, std::memory_order_relaxed);
  return q;
}

// The library keeps memory statistics behind one process-wide mutex taken on every
// allocation; the pool's connections reading side by side would queue on it. Nothing
// here reads those statistics (the bound above counts with one atomic instead). Must
// run before the library's first use; if something else in the process used it first,
// the calls are refused and the defaults stay.
void configure_sqlite_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_mem_methods capped;
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &base_allocator) == SQLITE_OK) {
      capped = base_allocator;
      capped.xMalloc = &capped_malloc;
      capped.xFree = &capped_free;
      capped.xRealloc = &capped_realloc;
      sqlite3_config(SQLITE_CONFIG_MALLOC, &capped);
    }
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
}

}  // namespace

PluginPtr make_sql_plugin(MigrationList migrations) {
  return make_sql_plugin(std::move(migrations), std::filesystem::path(), PoolOptions{});
}

PluginPtr make_sql_plugin(MigrationList migrations, std::filesystem::path data_dir) {
  return make_sql_plugin(std::move(migrations), std::move(data_dir), PoolOptions{});
}

PluginPtr make_sql_plugin(MigrationList migrations, std::filesystem::path data_dir, PoolOptions options) {
  configure_sqlite_once();
  return std::make_unique<SqlPlugin>(std::move(migrations), std::move(data_dir), options);
}

}  // namespace webshell::sql
