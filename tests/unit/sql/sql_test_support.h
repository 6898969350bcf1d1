// Calling the SQL plugin from tests the way the bridge does, and waiting for the answer.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "webshell/sql/sql_plugin.h"

namespace sqltest {

using webshell::Json;

// How long a test waits for something that must happen before it calls it a failure:
// only a hung test ever waits this long.
constexpr std::chrono::seconds kPatience{60};

template <typename T>
bool arrives(const std::future<T>& f) {
  return f.wait_for(kPatience) == std::future_status::ready;
}

struct Answer {
  bool ok = false;
  Json value;
  std::string error;
};

class PromiseReply final : public webshell::Reply {
 public:
  explicit PromiseReply(std::promise<Answer> p, std::function<void(const Answer&)> hook = {})
      : promise_(std::move(p)), hook_(std::move(hook)) {}
  ~PromiseReply() override {
    if (!settled_) reject("command dropped its reply");
  }
  void resolve(Json value) override { settle({true, std::move(value), {}}); }
  void reject(std::string message) override { settle({false, nullptr, std::move(message)}); }

 private:
  void settle(Answer a) {
    settled_ = true;
    if (hook_) hook_(a);
    promise_.set_value(std::move(a));
  }
  std::promise<Answer> promise_;
  std::function<void(const Answer&)> hook_;
  bool settled_ = false;
};

// Sends one call; `hook` runs on the thread that settles it, before the future is ready.
inline std::future<Answer> send(webshell::Plugin& plugin, const std::string& name, Json args,
                                std::function<void(const Answer&)> hook = {}) {
  std::promise<Answer> p;
  auto f = p.get_future();
  webshell::Invocation call;
  call.command = "plugin:sql|" + name;
  call.name = name;
  call.args = std::move(args);
  webshell::ReplyPtr reply = std::make_unique<PromiseReply>(std::move(p), std::move(hook));
  if (!plugin.handle(call, reply)) {
    std::promise<Answer> missing;
    missing.set_value({false, nullptr, "not handled"});
    return missing.get_future();
  }
  return f;
}

inline Answer call(webshell::Plugin& plugin, const std::string& name, Json args) {
  auto f = send(plugin, name, std::move(args));
  if (!arrives(f)) return {false, nullptr, "no answer"};
  return f.get();
}

// A fresh, not yet existing data folder under a temporary root, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vantrel-sql-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path data_dir() const { return root_ / "share" / "com.oskerfield.vantrel"; }

 private:
  std::filesystem::path root_;
};

// A plain connection beside the plugin's, to look at the file directly.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    sqlite3_busy_timeout(db_, 5000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  sqlite3* get() const { return db_; }
  // First column of the first row as text ("" when no row, "NULL" for null).
  std::string scalar(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      return std::string("error: ") + sqlite3_errmsg(db_);
    std::string out;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      auto* t = sqlite3_column_text(st, 0);
      out = t ? reinterpret_cast<const char*>(t) : "NULL";
    } else if (rc != SQLITE_DONE) {
      out = std::string("error: ") + sqlite3_errmsg(db_);
    }
    sqlite3_finalize(st);
    return out;
  }
  std::string exec(const std::string& sql) const {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    std::string out = rc == SQLITE_OK ? "" : (msg ? msg : "error");
    sqlite3_free(msg);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// `test_signal()` in SQL, on every connection opened once it is installed. Each call is
// counted with its thread and, while the test keeps the signal shut, waits until it is
// opened (up to kPatience, so that a mistake fails the test instead of hanging it). It
// answers 1. A statement that calls it tells the test that it runs; a shut one holds its
// connection for exactly as long as the test wants.
class SqlSignal {
 public:
  // The one signal, open and with no calls counted.
  static SqlSignal& install() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SqlSignal::add_to)); });
    SqlSignal& s = instance();
    std::lock_guard l(s.m_);
    s.shut_ = false;
    s.callers_.clear();
    return s;
  }

  void shut() { set_shut(true); }
  void open() { set_shut(false); }
  // Whether `calls` calls have started (waits up to kPatience for them).
  bool started(std::size_t calls) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, kPatience, [&] { return callers_.size() >= calls; });
  }
  std::vector<std::thread::id> callers() const {
    std::lock_guard l(m_);
    return callers_;
  }

 private:
  static SqlSignal& instance() {
    static SqlSignal s;
    return s;
  }
  static int add_to(sqlite3* db, const char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "test_signal", 0, SQLITE_UTF8, nullptr, &SqlSignal::call, nullptr, nullptr);
  }
  static void call(sqlite3_context* ctx, int, sqlite3_value**) {
    SqlSignal& s = instance();
    std::unique_lock l(s.m_);
    s.callers_.push_back(std::this_thread::get_id());
    s.cv_.notify_all();
    s.cv_.wait_for(l, kPatience, [&] { return !s.shut_; });
    sqlite3_result_int(ctx, 1);
  }
  void set_shut(bool shut) {
    std::lock_guard l(m_);
    shut_ = shut;
    cv_.notify_all();
  }

  mutable std::mutex m_;
  std::condition_variable cv_;
  bool shut_ = false;
  std::vector<std::thread::id> callers_;
};

inline Json select_args(const std::string& db, const std::string& query, Json values = Json::array()) {
  return Json{{"db", db}, {"query", query}, {"values", std::move(values)}};
}

}  // namespace sqltest
