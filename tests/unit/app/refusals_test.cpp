// Every kind of hostile call the page can make, through the real bridge, grant, SQL
// and file-system plugins: each is refused with a text, the program keeps serving, and
// nothing is written outside the scopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>

#include "app/permission_grant.h"
#include "schema/schema.h"
#include "sql_test_support.h"
#include "test_support.h"
#include "webshell/bridge.h"
#include "webshell/fs_plugin.h"
#include "webshell/sql/sql_plugin.h"

namespace fs = std::filesystem;
using webshell::Json;

namespace {

// Runs a table of hostile calls through a real Bridge that carries the program's grant, the fs
// plugin, and the sql plugin with the program's migrations. Each call is sent from the local main
// window, as the page would send it. SetUp builds a private home and an outside folder under the
// temp directory, sets the plugins up on a FakeHost, and loads the database, which must succeed
// before any case runs. send dispatches one call and waits on a promise for its answer. After each
// refusal a count of categories shows the program still answers, and the last checks look for
// stray files outside the data folder.
constexpr const char* kDb = "sqlite:zell.db";
// Short, for the runaway cases; long enough that building a 64 MB reply on a loaded
// machine stops at the size cap first.
constexpr std::chrono::milliseconds kTimeLimit{5000};

using sqltest::Answer;

// One row of the table: kind names the case in SCOPED_TRACE, command and args are sent exactly as
// given, and error is compared whole, or only as the start of the answer when prefix is set.
struct RefusedCall {
  const char* kind;
  std::string command;
  std::string args;  // the JSON text the page sent
  std::string error;
  bool prefix = false;  // `error` is the start of the text (the rest is SQLite's)
};

// Builds arguments for a sql command aimed at the program's database; values defaults to an empty
// array of bound parameters.
Json sql_args(const std::string& query, Json values = Json::array()) {
  return Json{{"db", kDb}, {"query", query}, {"values", std::move(values)}};
}

class RefusalsTest : public ::testing::Test {
 protected:
  fs::path root, home, outside, data;
  webshell::PermissionGrant grant = vantrel::permission_grant();
  std::unique_ptr<shell_test::FakeHost> host;
  std::unique_ptr<webshell::Bridge> bridge;

  void SetUp() override {
    // The process id keeps concurrent runs apart, and remove_all clears whatever an earlier
    // interrupted run left behind.
    root = fs::temp_directory_path() / ("shell-refusals-" + std::to_string(::getpid()));
    fs::remove_all(root);
    home = root / "home";
    outside = root / "outside";
    // The data folder is not created here; it exists once the load at the end of SetUp has
    // succeeded, which the symlink made inside it later depends on.
    data = home / ".local" / "share" / "com.oskerfield.vantrel";
    fs::create_directories(home);
    fs::create_directories(outside);
    // Only the home directory is given to the host; the other three user directories are empty
    // strings.
    host = std::make_unique<shell_test::FakeHost>(grant, webshell::UserDirs{home.string(), "", "", ""});
    // send calls dispatch directly, so the key check that receive performs is not exercised here.
    bridge = std::make_unique<webshell::Bridge>(grant, webshell::make_invocation_key());
    bridge->add_plugin(webshell::make_fs_plugin());
    webshell::sql::PoolOptions options;
    // The limit the runaway cases hit; its 5 seconds reappear in the expected text.
    options.statement_time_limit = kTimeLimit;
    bridge->add_plugin(webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), data, options));
    // Each plugin is set up on the host before the first call is sent.
    for (const auto& p : bridge->plugins()) p->setup(*host);
    ASSERT_TRUE(send("plugin:sql|load", Json{{"db", kDb}}.dump()).ok);
  }
  void TearDown() override {
    // The bridge and its plugins are destroyed before the folder they work in is deleted.
    bridge.reset();
    fs::remove_all(root);
  }

  // Waits at most 30 seconds, so a call that never settles fails its case with "no answer" instead
  // of hanging the whole suite.
  Answer send(const std::string& command, const std::string& args_text) {
    std::promise<Answer> p;
    auto f = p.get_future();
    webshell::Invocation call;
    call.command = command;
    call.origin = {"main", "main", "app://localhost/", true};
    bridge->dispatch(std::move(call), args_text, std::make_unique<sqltest::PromiseReply>(std::move(p)));
    if (f.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return {false, nullptr, "no answer"};
    return f.get();
  }
};

TEST_F(RefusalsTest, EveryHostileKindIsRefusedWithATextAndTheProgramKeepsServing) {
  // Two links lead to the outside folder, one under home and one inside the data folder, for the
  // cases that try to escape through a link.
  fs::create_directory_symlink(outside, home / "out-link");
  fs::create_directory_symlink(outside, data / "linked");
  const std::string up = (home / ".." / "outside" / "up.csv").string();
  const std::string via_link = (home / "out-link" / "linked.csv").string();
  const std::string copy = (outside / "copy.db").string();
  // The explicit length of 19 keeps the NUL and the "x" after it; built from a plain C string, the
  // name would stop at the NUL.
  const std::string nul_command("plugin:sql|select\0x", 19);
  // The extra key differs from "query" only by a NUL and a suffix, so a reader that cut names at
  // the NUL would see a second "query" carrying the DELETE.
  const std::string nul_key_args = R"({"db":"sqlite:zell.db","query":"SELECT 1","values":[],"query\u0000x":"DELETE FROM categories"})";
  const std::string nested_nul_key = R"({"db":"sqlite:zell.db","statements":[{"query":"SELECT 1","x\u0000":1}]})";
  const std::string runaway = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";
  const std::string stopped = "the statement ran longer than 5 seconds and was stopped";
  const std::string too_big = "the result is larger than 64 MB; ask for fewer rows or smaller values";

  // The oversized rows case sends 70 rows of a one-million-character value, about 70,000,000
  // bytes, which is above the 64 MB cap in either reading of MB.
  const RefusedCall cases[] = {
      {"unknown command", "plugin:sql|nope", sql_args("SELECT 1").dump(), "Command plugin:sql|nope not allowed by ACL"},
      {"unknown plugin", "plugin:shell|execute", "{}", "Command plugin:shell|execute not allowed by ACL"},
      {"not a plugin command", "run_anything", "{}", "Command run_anything not found"},
      {"ungranted sql command", "plugin:sql|close", Json{{"db", kDb}}.dump(), "Command plugin:sql|close not allowed by ACL"},
      {"ungranted fs command", "plugin:fs|read_text_file", Json{{"path", "/etc/passwd"}}.dump(),
       "Command plugin:fs|read_text_file not allowed by ACL"},
      {"NUL in the command name", nul_command, sql_args("SELECT 1").dump(), webshell::kNulInCommandName},
      {"NUL in an argument name", "plugin:sql|select", nul_key_args, webshell::kNulInArgumentName},
      {"NUL in a nested argument name", "plugin:sql|execute_batch", nested_nul_key, webshell::kNulInArgumentName},
      {"database path leaving the folder", "plugin:sql|load", Json{{"db", "sqlite:../../escape.db"}}.dump(),
       "database path must name a file inside the application data folder: sqlite:../../escape.db"},
      {"absolute database path", "plugin:sql|load", Json{{"db", "sqlite:" + copy}}.dump(),
       "database path must name a file inside the application data folder: sqlite:" + copy},
      {"database through a link out of the folder", "plugin:sql|load", Json{{"db", "sqlite:linked/evil.db"}}.dump(),
       "database path must name a file inside the application data folder: sqlite:linked/evil.db"},
      {"file path leaving the scope", "plugin:fs|write_text_file", Json{{"path", up}, {"contents", "x"}}.dump(),
       "forbidden path: " + up},
      {"file path through a link out of the scope", "plugin:fs|write_text_file",
       Json{{"path", via_link}, {"contents", "x"}}.dump(), "forbidden path: " + via_link, true},
      {"several statements", "plugin:sql|execute", sql_args("SELECT 1; DELETE FROM categories").dump(),
       "query holds more than one statement", true},
      {"transaction control", "plugin:sql|execute", sql_args("BEGIN").dump(), "transaction statements are not accepted", true},
      {"ATTACH", "plugin:sql|execute", sql_args("ATTACH '" + copy + "' AS x").dump(), "ATTACH and DETACH are not accepted"},
      {"PRAGMA write", "plugin:sql|execute", sql_args("PRAGMA foreign_keys = OFF").dump(),
       "PRAGMA statements that change a setting are not accepted"},
      {"VACUUM INTO", "plugin:sql|execute", sql_args("VACUUM INTO '" + copy + "'").dump(), "VACUUM is not accepted"},
      {"load_extension", "plugin:sql|select", sql_args("SELECT load_extension('/tmp/evil.so')").dump(),
       "the SQL function load_extension is not accepted"},
      {"fts3_tokenizer address", "plugin:sql|select", sql_args("SELECT hex(fts3_tokenizer('porter'))").dump(),
       "the SQL function fts3_tokenizer is not accepted"},
      {"fts3_tokenizer with a bound pointer", "plugin:sql|select",
       sql_args("SELECT fts3_tokenizer(?, ?)", {"simple", "AAAAAAAA"}).dump(), "the SQL function fts3_tokenizer is not accepted"},
      {"fts3_tokenizer then a virtual table", "plugin:sql|execute_batch",
       Json{{"db", kDb},
            {"statements",
             {{{"query", "SELECT fts3_tokenizer('simple', x'4141414141414141')"}},
              {{"query", "CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=simple)"}}}}}
           .dump(),
       "the SQL function fts3_tokenizer is not accepted"},
      {"virtual table", "plugin:sql|execute", sql_args("CREATE VIRTUAL TABLE boom USING fts3(a)").dump(),
       "virtual tables are not accepted"},
      {"runaway select", "plugin:sql|select", sql_args(runaway).dump(), stopped},
      {"runaway batch", "plugin:sql|execute_batch",
       Json{{"db", kDb}, {"statements", {{{"query", "SELECT 1"}}, {{"query", runaway}}}}}.dump(), stopped},
      {"oversized blob", "plugin:sql|select", sql_args("SELECT zeroblob(20000000) AS b").dump(), too_big},
      {"oversized rows", "plugin:sql|select",
       sql_args("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 70) SELECT ? AS t FROM c",
                {std::string(1'000'000, 'x')})
           .dump(),
       too_big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Answer a = send(c.command, c.args);
    // The returned value is printed on failure to show what a wrongly accepted call produced.
    EXPECT_FALSE(a.ok) << a.value.dump();
    if (c.prefix) {
      EXPECT_TRUE(a.error.starts_with(c.error)) << a.error;
    } else {
      EXPECT_EQ(a.error, c.error);
    }
    // Still serving, and nothing of the refused call took effect.
    Answer alive = send("plugin:sql|select", sql_args("SELECT COUNT(*) AS n FROM categories").dump());
    ASSERT_TRUE(alive.ok) << alive.error;
    // The count must stay 19 after every case, so a DELETE smuggled in by a refused call would
    // show here.
    EXPECT_EQ(alive.value[0]["n"], 19);
  }
  // Nothing may appear in the outside folder: no ATTACH or VACUUM INTO copy and no file written
  // through a link.
  EXPECT_TRUE(fs::is_empty(outside));
  std::set<std::string> in_data;
  for (const auto& e : fs::directory_iterator(data)) in_data.insert(e.path().filename().string());
  // The data folder may hold only the link the test made and the database with its WAL and
  // shared-memory files; a refused load must leave no other file behind.
  EXPECT_EQ(in_data, (std::set<std::string>{"linked", "zell.db", "zell.db-shm", "zell.db-wal"}));
  EXPECT_FALSE(fs::exists(root / "escape.db"));
}

}  // namespace
