// Loading connection strings: where the file goes, the schema migration and its
// bookkeeping, the refusals, and loads that race.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "schema/schema.h"
#include "sql_test_support.h"
#include "test_support.h"
#include "migrator.h"

namespace {

using namespace sqltest;
using webshell::sql::make_sql_plugin;
using webshell::sql::Migration;
using webshell::sql::MigrationList;

// Builds a migration list for the registered string holding one Up migration, version 1
// "initial_schema", with the given text. Tests change only the text, so the recorded checksum is
// what tells the two apart.
MigrationList schema_with(std::string sql) {
  MigrationList list;
  list["sqlite:zell.db"].push_back(Migration{1, "initial_schema", std::move(sql), webshell::sql::MigrationKind::Up});
  return list;
}

Json load_args(const std::string& db = "sqlite:zell.db") { return Json{{"db", db}}; }

// Each test gets one temporary data folder. plugin() builds a fresh SQL plugin on that folder, so
// several plugins made in one test all reach the same file.
class SqlMigrationTest : public ::testing::Test {
 public:
  TempDir dir;
  // "sqlite:zell.db" resolves to this file inside the data folder, as the first-start test checks.
  std::filesystem::path db_file() const { return dir.data_dir() / "zell.db"; }
  webshell::PluginPtr plugin(MigrationList list = vantrel::vantrel_migrations()) {
    return make_sql_plugin(std::move(list), dir.data_dir());
  }
  // A first start of the program, ended again.
  void first_start() {
    // The plugin is destroyed when the function returns. A failed ASSERT here returns only from
    // first_start, so the calling test carries on.
    auto p = plugin();
    auto a = call(*p, "load", load_args());
    ASSERT_TRUE(a.ok) << a.error;
  }
};

TEST_F(SqlMigrationTest, TheDataFolderComesFromTheHostAndNeverDefaultsToTheWorkingFolder) {
  // An empty grant is enough, since only the host's UserDirs decides the data folder here.
  const webshell::PermissionGrant grant;
  auto p = make_sql_plugin(vantrel::vantrel_migrations());
  // A plugin made without a data folder and not yet set up refuses every load.
  EXPECT_EQ(call(*p, "load", load_args()).error, "no application data folder");  // before setup

  // An empty UserDirs gives no data folder either, so setup alone does not help.
  shell_test::FakeHost no_folder(grant, webshell::UserDirs{});
  auto q = make_sql_plugin(vantrel::vantrel_migrations());
  q->setup(no_folder);
  EXPECT_EQ(call(*q, "load", load_args()).error, "no application data folder");

  // The data folder is the fourth UserDirs field; the first three stay empty.
  shell_test::FakeHost host(grant, webshell::UserDirs{"", "", "", dir.data_dir().string()});
  // This is the same plugin that was refused above, so setting it up later supplies the folder for
  // its next load.
  p->setup(host);
  auto a = call(*p, "load", load_args());
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_TRUE(std::filesystem::exists(db_file()));
}

TEST_F(SqlMigrationTest, FirstStartCreatesFolderFileSchemaAndOneRecord) {
  auto p = plugin();
  auto a = call(*p, "load", load_args());
  ASSERT_TRUE(a.ok) << a.error;
  // load answers with the very connection string it was given.
  EXPECT_EQ(a.value, "sqlite:zell.db");
  EXPECT_TRUE(std::filesystem::is_directory(dir.data_dir()));
  ASSERT_TRUE(std::filesystem::exists(db_file()));

  // The GLOB yields 1 when installed_on has the "YYYY-MM-DD HH:MM:SS" digit form that SQLite's
  // CURRENT_TIMESTAMP produces.
  auto rows = call(*p, "select",
                   select_args("sqlite:zell.db",
                               "SELECT version, description, success, length(checksum) AS len, execution_time, "
                               "installed_on GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' AS utc "
                               "FROM _schema_migrations"));
  ASSERT_TRUE(rows.ok) << rows.error;
  ASSERT_EQ(rows.value.size(), 1u);
  const Json& r = rows.value[0];
  EXPECT_EQ(r["version"], 1);
  EXPECT_EQ(r["description"], "initial_schema");
  EXPECT_EQ(r["success"], 1);
  // 48 bytes is the size of a SHA-384 digest (384 / 8).
  EXPECT_EQ(r["len"], 48);
  EXPECT_GE(r["execution_time"].get<std::int64_t>(), 0);
  EXPECT_EQ(r["utc"], 1);

  // RawDb opens the file directly, outside the plugin, so the checksum can be read as raw bytes.
  RawDb raw(db_file());
  auto digest = webshell::sql::sha384(std::string(vantrel::INITIAL_SCHEMA_SQL));
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw.get(), "SELECT checksum FROM _schema_migrations", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
  // The stored checksum is the SHA-384 of the schema text exactly as registered. Any change to
  // that text, even one blank, therefore gives a different checksum.
  EXPECT_EQ(std::vector<unsigned char>(blob, blob + sqlite3_column_bytes(st, 0)), digest);
  sqlite3_finalize(st);

  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM categories"), "19");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM categories WHERE is_system = 1 AND is_archived = 0"), "19");
  EXPECT_EQ(raw.scalar("SELECT id || ':' || invoice_prefix || invoice_next_number FROM business_profile"),
            "business-profile-singleton:INV-1");
  EXPECT_EQ(raw.scalar("SELECT id || ':' || color_scheme || ':' || pdf_page_size FROM app_settings"),
            "app-settings-singleton:system:A4");
  // Names starting with sqlite_ are excluded so that SQLite's internal tables do not count.
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), "12");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name LIKE 'idx_%'"), "13");
  // A plain new SQLite file starts in rollback-journal mode, so "wal" shows the load switched it.
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(SqlMigrationTest, SecondStartChangesNothing) {
  first_start();
  std::string before;
  {
    RawDb raw(db_file());
    // Make the first timestamps distinguishable from a re-run.
    raw.exec("UPDATE _schema_migrations SET installed_on = '2000-01-01 00:00:00'; "
             "UPDATE categories SET created_at = '2000-01-01 00:00:00'; "
             "UPDATE business_profile SET created_at = '2000-01-01 00:00:00', name = 'Kept'");
    // One string holding each record's version, install time and execution time, compared whole
    // after the second load.
    before = raw.scalar("SELECT group_concat(version || installed_on || execution_time) FROM _schema_migrations");
  }
  auto p = plugin();
  auto a = call(*p, "load", load_args());
  ASSERT_TRUE(a.ok) << a.error;
  RawDb raw(db_file());
  EXPECT_EQ(raw.scalar("SELECT group_concat(version || installed_on || execution_time) FROM _schema_migrations"), before);
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM categories WHERE created_at = '2000-01-01 00:00:00'"), "19");
  EXPECT_EQ(raw.scalar("SELECT name || created_at FROM business_profile"), "Kept2000-01-01 00:00:00");
}

struct Refusal {
  const char* name;
  std::function<void(RawDb&)> tamper;  // applied to the file after a first start
  std::string sql;                     // migration text of the second start
  std::string error;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class SqlMigrationRefusal : public SqlMigrationTest, public ::testing::WithParamInterface<Refusal> {};

// The same plugin is asked three times, and every attempt must fail with the same text. A later
// select proves that no pool was kept from a failed attempt.
TEST_P(SqlMigrationRefusal, FailsEveryLoadAndStoresNoPool) {
  first_start();
  {
    RawDb raw(db_file());
    // The tampering runs in its own block, so RawDb's connection is gone before the plugin opens
    // the file.
    GetParam().tamper(raw);
  }
  // The second start registers sql in place of the product schema, while the file still records
  // the product schema's checksum.
  auto p = plugin(schema_with(GetParam().sql));
  // The start-up screen's "Try again" sends the same load again: still refused.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    auto a = call(*p, "load", load_args());
    EXPECT_FALSE(a.ok) << "attempt " << attempt;
    // A failed load names the file it could not open.
    EXPECT_EQ(a.error, GetParam().error + " (database file: " + db_file().string() + ")") << "attempt " << attempt;
    auto q = call(*p, "select", select_args("sqlite:zell.db", "SELECT 1"));
    EXPECT_EQ(q.error, "database not loaded: sqlite:zell.db") << "attempt " << attempt;
  }
}

const std::string kSchema(vantrel::INITIAL_SCHEMA_SQL);

INSTANTIATE_TEST_SUITE_P(
    Refusals, SqlMigrationRefusal,
    ::testing::Values(
        Refusal{"ModifiedByOneBlank", [](RawDb&) {}, kSchema + " ",
                "migration 1 was previously applied but has been modified"},
        Refusal{"ModifiedByAComment", [](RawDb&) {}, kSchema + "-- note\n",
                "migration 1 was previously applied but has been modified"},
        Refusal{"UnknownVersionRecorded",
                [](RawDb& raw) {
                  // Records a version 2 that the registered list does not contain; x'00' is just a
                  // one-byte checksum.
                  raw.exec("INSERT INTO _schema_migrations (version, description, success, checksum, execution_time) "
                           "VALUES (2, 'later', 1, x'00', 0)");
                },
                kSchema, "migration 2 was previously applied but is missing in the resolved migrations"},
        Refusal{"PartiallyApplied",
                [](RawDb& raw) { raw.exec("UPDATE _schema_migrations SET success = 0"); }, kSchema,
                "migration 1 is partially applied; fix and remove row from `_schema_migrations` table"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file as a plain SQLite connection leaves it after `sql`; "" leaves zero bytes.
void make_file(const std::filesystem::path& file, const std::string& sql) {
  // The parent folder is created first, because the data folder may not exist yet in a fresh
  // TempDir.
  std::filesystem::create_directories(file.parent_path());
  // An empty text writes a zero-byte file, which SQLite opens as an empty database.
  if (sql.empty()) {
    std::ofstream{file};
    return;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied before it is freed and the connection closed. The ASSERT comes last, so
  // a failure does not leave the connection open.
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close_v2(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The bookkeeping table as the plugin creates it before the first migration's transaction.
const std::string kEmptyRecord =
    "CREATE TABLE _schema_migrations (version BIGINT PRIMARY KEY, description TEXT NOT NULL, "
    "installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, success BOOLEAN NOT NULL, "
    "checksum BLOB NOT NULL, execution_time BIGINT NOT NULL)";

struct NewBook {
  const char* name;
  std::string sql;  // what the file was left with (make_file)
};

void PrintTo(const NewBook& b, std::ostream* os) { *os << b.name; }

class SqlMigrationNewBook : public SqlMigrationTest, public ::testing::WithParamInterface<NewBook> {};

// What an interrupted first start, or another program's first touch, leaves behind.
TEST_P(SqlMigrationNewBook, FileWithNoSchemaIsMigratedAsOnAFirstStart) {
  // Whatever make_file leaves must still migrate like a first start, ending in WAL mode with a
  // single successful record.
  make_file(db_file(), GetParam().sql);
  auto p = plugin();
  auto a = call(*p, "load", load_args());
  ASSERT_TRUE(a.ok) << a.error;
  auto q = call(*p, "select", select_args("sqlite:zell.db", "SELECT COUNT(*) AS n FROM categories"));
  EXPECT_EQ(q.value, Json::parse(R"([{"n":19}])")) << q.error;
  RawDb raw(db_file());
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.scalar("SELECT group_concat(version || ':' || success) FROM _schema_migrations"), "1:1");
}

// The rows cover a zero-byte file, a header whose only table was dropped again, a header already
// in WAL mode, and an empty bookkeeping table with no rows.
INSTANTIATE_TEST_SUITE_P(
    NoSchema, SqlMigrationNewBook,
    ::testing::Values(NewBook{"ZeroBytes", ""},
                      NewBook{"BareHeaderRollbackJournal", "CREATE TABLE t (x); DROP TABLE t"},
                      NewBook{"BareHeaderWal", "PRAGMA journal_mode = WAL; PRAGMA user_version = 0"},
                      NewBook{"OnlyAnEmptyMigrationRecord", kEmptyRecord}),
    [](const auto& info) { return std::string(info.param.name); });

// A load after a failed one migrates again: it fails again with its reason, or, once
// the cause is gone, brings the database up to date. It never answers ok on a database
// that the migration has not.
struct Retry {
  const char* name;
  std::string sql;                             // the registered migration's text
  std::function<void(SqlMigrationTest&)> before;  // before the first load
  std::function<void(SqlMigrationTest&)> between;  // between the first and the second load
  std::string first_error;                     // without the file note
  std::string second_error;                    // "" for ok
  std::string kept;                            // a query on the file afterwards, and
  std::string kept_value;                      // what it reads
};

void PrintTo(const Retry& r, std::ostream* os) { *os << r.name; }

// holder is a member so that before and between, which receive the fixture, can open a second
// connection and later drop it.
class SqlMigrationRetry : public SqlMigrationTest, public ::testing::WithParamInterface<Retry> {
 public:
  std::optional<RawDb> holder;  // another connection of the file, for the lock case
};

TEST_P(SqlMigrationRetry, LoadAfterAFailedOneMigratesAgain) {
  const Retry& r = GetParam();
  if (r.before) r.before(*this);
  webshell::sql::PoolOptions options;
  // The short busy timeout makes the locked case fail after about 100 ms of waiting.
  options.busy_timeout = std::chrono::milliseconds(100);
  auto p = make_sql_plugin(schema_with(r.sql), dir.data_dir(), options);
  // Every load error ends with this note naming the file.
  const std::string note = " (database file: " + db_file().string() + ")";

  auto first = call(*p, "load", load_args());
  EXPECT_FALSE(first.ok);
  EXPECT_EQ(first.error, r.first_error + note);
  // between runs after the first failure. It removes the cause in the rows that expect the second
  // load to pass.
  if (r.between) r.between(*this);

  auto second = call(*p, "load", load_args());
  // The read is checked in both branches: 19 categories when the second load passed, "not loaded"
  // when it failed.
  auto read = call(*p, "select", select_args("sqlite:zell.db", "SELECT COUNT(*) AS n FROM categories"));
  if (r.second_error.empty()) {
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(read.value, Json::parse(R"([{"n":19}])")) << read.error;
    EXPECT_EQ(RawDb(db_file()).scalar("SELECT group_concat(version || ':' || success) FROM _schema_migrations"), "1:1");
  } else {
    EXPECT_EQ(second.error, r.second_error + note);
    EXPECT_EQ(read.error, "database not loaded: sqlite:zell.db");
  }
  if (!r.kept.empty()) {
    EXPECT_EQ(RawDb(db_file()).scalar(r.kept), r.kept_value);
  }
}

// The first statement succeeds and the second fails. The row's kept query then finds neither the
// table first nor a record, so both were rolled back.
const std::string kFailingText = "CREATE TABLE first (id TEXT);\nINSERT INTO missing VALUES (1);\n";
// This is the failure when the migration meets a file it must switch to WAL: SQLite refuses the
// switch inside the migration's transaction.
const std::string kWalRefused =
    "while executing migration 1: error returned from database: (code: 1) cannot change into wal mode from "
    "within a transaction";

INSTANTIATE_TEST_SUITE_P(
    Retries, SqlMigrationRetry,
    ::testing::Values(
        // The text is rolled back each time; nothing of it stays.
        Retry{"FailingTextFailsEveryTime", kFailingText, {}, {},
              "while executing migration 1: error returned from database: (code: 1) no such table: missing",
              "while executing migration 1: error returned from database: (code: 1) no such table: missing",
              "SELECT (SELECT COUNT(*) FROM sqlite_schema WHERE name = 'first') || ':' || "
              "(SELECT COUNT(*) FROM _schema_migrations)",
              "0:0"},
        // Another program's file, in another journal mode: never taken over.
        Retry{"ForeignFileFailsEveryTimeAndKeepsItsTable", kSchema,
              [](SqlMigrationTest& t) { make_file(t.db_file(), "CREATE TABLE own (x); INSERT INTO own VALUES (1)"); },
              {}, kWalRefused, kWalRefused, "SELECT group_concat(x) FROM own", "1"},
        Retry{"LockedThenReleased", kSchema,
              [](SqlMigrationTest& t) {
                // The file is already in WAL, so the lock held below is the only thing stopping
                // the migration.
                make_file(t.db_file(), "PRAGMA journal_mode = WAL");
                // The callback receives the base fixture. The cast reaches holder, and it is valid
                // because this suite's fixture is always SqlMigrationRetry.
                auto& self = static_cast<SqlMigrationRetry&>(t);
                self.holder.emplace(t.db_file());
                // BEGIN IMMEDIATE takes the write lock, so the plugin's migration fails with code
                // 5 once its busy timeout runs out; an empty text from exec means the BEGIN itself
                // succeeded.
                ASSERT_EQ(self.holder->exec("BEGIN IMMEDIATE"), "");
              },
              [](SqlMigrationTest& t) { static_cast<SqlMigrationRetry&>(t).holder.reset(); },
              "while executing migrations: error returned from database: (code: 5) database is locked", "", "", ""},
        Retry{"NotADatabaseThenRemoved", kSchema,
              [](SqlMigrationTest& t) {
                std::filesystem::create_directories(t.db_file().parent_path());
                // 200 bytes that are not an SQLite header, which SQLite rejects with code 26.
                std::ofstream(t.db_file()) << std::string(200, 'x');
              },
              [](SqlMigrationTest& t) { std::filesystem::remove(t.db_file()); },
              "while executing migrations: error returned from database: (code: 26) file is not a database", "",
              "PRAGMA journal_mode", "wal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlMigrationTest, ConcurrentLoadsMigrateOnceAndResolveAfterTheSchemaExists) {
  // A migration slow enough that the other loads arrive while it runs.
  std::string slow = kSchema +
                     "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) "
                     "SELECT COUNT(*) FROM n;\n";
  // The recursive count up to 300000, appended after the schema, only adds running time to the
  // migration.
  auto p = plugin(schema_with(slow));
  std::filesystem::path file = db_file();
  std::vector<std::future<Answer>> loads;
  // Counted in each load's callback, so it checks that no load answers ok before the categories
  // exist in the file.
  std::atomic<int> saw_schema{0};
  for (int i = 0; i < 3; ++i) {
    loads.push_back(send(*p, "load", load_args(), [&](const Answer& a) {
      if (!a.ok) return;
      RawDb raw(file);
      if (raw.scalar("SELECT COUNT(*) FROM categories") == "19") ++saw_schema;
    }));
  }
  for (auto& f : loads) {
    auto a = f.get();
    EXPECT_TRUE(a.ok) << a.error;
  }
  // All three answers came after the migration had finished.
  EXPECT_EQ(saw_schema.load(), 3);
  RawDb raw(file);
  // A single record shows the migration ran once, even though three loads arrived together.
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM _schema_migrations"), "1");
  auto q = call(*p, "select", select_args("sqlite:zell.db", "SELECT COUNT(*) AS n FROM categories"));
  EXPECT_EQ(q.value, Json::parse(R"([{"n":19}])"));
}

// Two programs started together on a new data folder: two plugins (each with its own
// locks, as two processes have) load the same new file at the same moment. The one that
// comes second waits for the first's migration and finds it recorded.
TEST(SqlMigrationTwoProcesses, BothFirstStartsOpenTheBookAndOneMigrationIsRecorded) {
  // Forty rounds give the two loads many chances to meet in different orders.
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    // A new TempDir for each round, so every round starts with no file.
    TempDir dir;
    auto first = make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir());
    auto second = make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir());
    auto a = send(*first, "load", load_args());
    auto b = send(*second, "load", load_args());
    ASSERT_TRUE(arrives(a) && arrives(b));
    Answer ra = a.get(), rb = b.get();
    ASSERT_TRUE(ra.ok) << "round " << round << ": " << ra.error;
    ASSERT_TRUE(rb.ok) << "round " << round << ": " << rb.error;
    RawDb raw(dir.data_dir() / "zell.db");
    ASSERT_EQ(raw.scalar("SELECT COUNT(*) FROM _schema_migrations"), "1") << "round " << round;
    ASSERT_EQ(raw.scalar("SELECT COUNT(*) FROM categories"), "19") << "round " << round;
    // Each plugin can then query the file through its own pool.
    for (auto* p : {first.get(), second.get()}) {
      auto q = call(*p, "select", select_args("sqlite:zell.db", "SELECT COUNT(*) AS n FROM app_settings"));
      ASSERT_EQ(q.value, Json::parse(R"([{"n":1}])")) << "round " << round << ": " << q.error;
    }
  }
}

TEST_F(SqlMigrationTest, OtherConnectionStringsGetNoSchema) {
  auto p = plugin();
  // "sqlite:./zell.db" spells the registered file differently, so it gets no migration. Loaded
  // first, it sees an empty file with zero objects.
  for (const char* url : {"sqlite:other.db", "sqlite:./zell.db"}) {
    auto a = call(*p, "load", load_args(url));
    ASSERT_TRUE(a.ok) << url << ": " << a.error;
    auto q = call(*p, "select", select_args(url, "SELECT COUNT(*) AS n FROM sqlite_schema"));
    EXPECT_EQ(q.value, Json::parse(R"([{"n":0}])")) << url;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.data_dir() / "other.db"));
  // The registered string still migrates afterwards.
  ASSERT_TRUE(call(*p, "load", load_args()).ok);
  EXPECT_EQ(RawDb(db_file()).scalar("SELECT COUNT(*) FROM categories"), "19");
}

TEST_F(SqlMigrationTest, RefusesConnectionStringsThatAreNotSqliteFilesInTheDataFolder) {
  auto p = plugin();
  // Only "sqlite:" followed by a name inside the data folder passes. No scheme, another scheme, an
  // empty name, an absolute path or `..` are each refused with the url in the message.
  const std::pair<const char*, const char*> cases[] = {
      {"zell.db", "invalid connection url: zell.db"},
      {"postgres:zell.db", "invalid connection url: postgres:zell.db"},
      {"sqlite:", "database path must name a file inside the application data folder: sqlite:"},
      {"sqlite:/tmp/elsewhere.db", "database path must name a file inside the application data folder: sqlite:/tmp/elsewhere.db"},
      {"sqlite:../escape.db", "database path must name a file inside the application data folder: sqlite:../escape.db"},
  };
  for (auto [url, error] : cases) EXPECT_EQ(call(*p, "load", load_args(url)).error, error) << url;
  // The `..` case left no file beside the data folder.
  EXPECT_FALSE(std::filesystem::exists(dir.data_dir().parent_path() / "escape.db"));
}

TEST_F(SqlMigrationTest, FileThatIsNotADatabaseFailsTheLoad) {
  std::filesystem::create_directories(dir.data_dir());
  { std::ofstream(dir.data_dir() / "junk.db") << "this is not a database, just some text that is long enough......"; }
  auto p = plugin();
  auto a = call(*p, "load", load_args("sqlite:junk.db"));
  // A file that is not a database passes SQLite's code 26 straight through, with the note naming
  // the file.
  EXPECT_EQ(a.error, "error returned from database: (code: 26) file is not a database (database file: " +
                         (dir.data_dir() / "junk.db").string() + ")");
}

}  // namespace
