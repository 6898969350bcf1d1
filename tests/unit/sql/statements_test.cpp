// select, execute and execute_batch on the real schema: the binding rules, stored
// types coming back, SQLite's constraint texts, atomic batches and calls from a page
// that cannot be trusted.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "connection.h"
#include "error.h"
#include "schema/schema.h"
#include "sql_test_support.h"

namespace {

using namespace sqltest;

// The database name every call sends; the raw checks further down open zell.db in the data folder
// as the same file.
constexpr const char* kDb = "sqlite:zell.db";
// A fixed timestamp text for created_at and updated_at, so rows need no clock.
constexpr const char* kNow = "2026-01-15T10:00:00.000Z";

// Each test gets a fresh TempDir and a plugin with the schema migrated into it, so no test sees
// another's rows; the helpers below wrap the plugin's commands.
class SqlStatementsTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against a database
  // that failed to load.
  void SetUp() override {
    plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir());
    auto a = call(*plugin, "load", Json{{"db", kDb}});
    ASSERT_TRUE(a.ok) << a.error;
  }
  // Values default to an empty list, which suits a query with no placeholders.
  Answer select(const std::string& q, Json values = Json::array()) {
    return call(*plugin, "select", select_args(kDb, q, std::move(values)));
  }
  // Sends the same argument shape as select; only the command name differs.
  Answer execute(const std::string& q, Json values = Json::array()) {
    return call(*plugin, "execute", select_args(kDb, q, std::move(values)));
  }
  // Each entry is an object with query and, optionally, values, minRowsAffected and message, as
  // the tests below use them.
  Answer batch(Json statements) {
    return call(*plugin, "execute_batch", Json{{"db", kDb}, {"statements", std::move(statements)}});
  }
  // An ASSERT inside a helper returns only from the helper, so a failure here is recorded but the
  // calling test carries on.
  void must(const Answer& a) { ASSERT_TRUE(a.ok) << a.error; }
  // The contact goes in first because invoice i1 refers to c1; later checks rely on invoice number
  // INV-1 and on both ids.
  void seed_contact_and_invoice() {
    must(execute("INSERT INTO contacts (id, created_at, updated_at) VALUES (?, ?, ?)", {"c1", kNow, kNow}));
    must(execute("INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"i1", "INV-1", "2026-01-15", "2026-02-14", "c1", kNow, kNow}));
  }
  // Table names cannot be bound as parameters in SQLite, so the name is joined into the query
  // text.
  std::int64_t count(const std::string& table) {
    return select("SELECT COUNT(*) AS n FROM " + table).value[0]["n"].get<std::int64_t>();
  }

  // Members are destroyed in reverse order, so plugin is destroyed before dir removes the folder
  // that holds its database.
  TempDir dir;
  webshell::PluginPtr plugin;
};

// One row of the binding table: the value sent, what select returns for it, and the typeof name of
// what was stored.
struct Binding {
  const char* name;
  Json value;
  Json expected;
  const char* stored;
};

// typeof shows the storage class SQLite kept: for example, 1.0 comes back as integer 1, and true
// is stored as the text "true", not as 1.
TEST_F(SqlStatementsTest, BindsPageValuesByTheBindingTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Binding cases[] = {
      {"1", 1.0, 1, "integer"},
      {"0", 0.0, 0, "integer"},
      {"25 sent as JSON integer", 25, 25, "integer"},
      {"15.5", 15.5, 15.5, "real"},
      {"true", true, "true", "text"},
      {"array", Json::array({1, "a"}), "[1,\"a\"]", "text"},
      {"object", Json{{"k", nullptr}}, "{\"k\":null}", "text"},
      {"text", "seven", "seven", "text"},
  };
  // Every case overwrites the same settings row and then reads it back; the case name in the
  // failure message tells which one broke.
  for (const auto& c : cases) {
    must(execute("UPDATE app_settings SET first_day_of_week = ?", Json::array({c.value})));
    auto r = select("SELECT first_day_of_week AS v, typeof(first_day_of_week) AS t FROM app_settings");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value[0]["v"], c.expected) << c.name;
    EXPECT_EQ(r.value[0]["t"], c.stored) << c.name;
  }
  // A REAL column keeps 15 as a real number.
  must(execute("UPDATE business_profile SET default_tax_rate = ?", Json::array({15})));
  // The same JSON integer that stayed an integer in first_day_of_week is stored as real here, so
  // the column's affinity takes part in the stored type.
  EXPECT_EQ(select("SELECT typeof(default_tax_rate) AS t FROM business_profile").value[0]["t"], "real");
  // Non-finite numbers and null bind NULL; into a NOT NULL column that is SQLite's refusal.
  for (Json v : {Json(nan), Json(INFINITY), Json(-INFINITY), Json(nullptr)}) {
    // ? IS NULL tests the binding on its own, apart from any column; 1 means the value went in as
    // NULL.
    EXPECT_EQ(select("SELECT ? IS NULL AS n", Json::array({v})).value[0]["n"], 1);
    // The plugin passes SQLite's text through unchanged, extended result code included.
    EXPECT_EQ(execute("UPDATE business_profile SET default_tax_rate = ?", Json::array({v})).error,
              "error returned from database: (code: 1299) NOT NULL constraint failed: business_profile.default_tax_rate");
  }
}

// Columns come back in SELECT order, with z_text before a_int rather than sorted by name, and a
// blob comes back as a list of byte values: x'00ff10' becomes [0,255,16].
TEST_F(SqlStatementsTest, ReturnsValuesByStoredTypeWithColumnsInQueryOrder) {
  auto r = select("SELECT 'x' AS z_text, 2 AS a_int, 2.5 AS m_real, NULL AS b_null, x'00ff10' AS blob");
  ASSERT_TRUE(r.ok) << r.error;
  // Comparing the dumped text rather than Json values makes the key order part of what is checked.
  EXPECT_EQ(r.value.dump(), R"([{"z_text":"x","a_int":2,"m_real":2.5,"b_null":null,"blob":[0,255,16]}])");
}

// execute answers with a pair: rows affected first, then the last inserted row id.
TEST_F(SqlStatementsTest, ExecuteReportsRowsAffectedAndLastRowId) {
  auto a = execute("INSERT INTO contacts (id, created_at, updated_at) VALUES (?, ?, ?), (?, ?, ?)",
                   {"c1", kNow, kNow, "c2", kNow, kNow});
  ASSERT_TRUE(a.ok) << a.error;
  // Two rows were inserted by one statement.
  EXPECT_EQ(a.value[0], 2);
  // Into an empty table the second row gets row id 2.
  EXPECT_EQ(a.value[1], 2);
  // An UPDATE that matches no row is not an error; it reports 0 rows.
  EXPECT_EQ(execute("UPDATE contacts SET notes = 'n' WHERE id = 'none'").value[0], 0);
  // A read sent to execute changes nothing, whatever the connection did before.
  EXPECT_EQ(execute("SELECT * FROM contacts").value[0], 0);
}

// Each refusal must carry SQLite's own message and extended code as the page receives them.
TEST_F(SqlStatementsTest, ConstraintFailuresCarrySqliteTexts) {
  seed_contact_and_invoice();
  const std::string insert_invoice =
      "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)";
  // i2 reuses INV-1, which seed_contact_and_invoice already gave to i1.
  EXPECT_EQ(execute(insert_invoice, {"i2", "INV-1", "2026-01-15", "2026-02-14", "c1", kNow, kNow}).error,
            "error returned from database: (code: 2067) UNIQUE constraint failed: invoices.number");
  // A quote may share the invoice's number.
  must(execute("INSERT INTO quotes (id, number, issue_date, expiry_date, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)",
               {"q1", "INV-1", "2026-01-15", "2026-02-14", kNow, kNow}));
  // contact_id "nobody" has no contacts row, so an insert fails with code 787, while the delete
  // below fails with 1811.
  EXPECT_EQ(execute(insert_invoice, {"i3", "INV-3", "2026-01-15", "2026-02-14", "nobody", kNow, kNow}).error,
            "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  // RESTRICT is enforced by SQLite as a trigger-style check, hence the other code.
  EXPECT_EQ(execute("DELETE FROM contacts WHERE id = 'c1'").error,
            "error returned from database: (code: 1811) FOREIGN KEY constraint failed");
  // A line item must belong to exactly one parent, so both parents set and both left null fail the
  // same CHECK; only its start is compared because the text goes on.
  const std::string line = "INSERT INTO line_items (id, invoice_id, quote_id, created_at) VALUES (?, ?, ?, ?)";
  for (Json parents : {Json::array({"i1", "q1"}), Json::array({nullptr, nullptr})}) {
    auto a = execute(line, {"l", parents[0], parents[1], kNow});
    EXPECT_TRUE(a.error.starts_with("error returned from database: (code: 275) CHECK constraint failed: "
                                    "(invoice_id IS NOT NULL AND quote_id IS NULL"))
        << a.error;
  }
  // Only the start of the message is matched; the list of allowed statuses follows it.
  EXPECT_TRUE(execute("UPDATE invoices SET status = 'lost'").error.starts_with(
      "error returned from database: (code: 275) CHECK constraint failed: status IN"));
  // Deleting a document takes its lines and payments with it.
  must(execute(line, {"l1", "i1", nullptr, kNow}));
  // With a line and a payment hanging off i1, deleting the invoices must leave both tables empty.
  must(execute("INSERT INTO payments (id, invoice_id, date, created_at) VALUES ('p1', 'i1', '2026-01-20', ?)", Json::array({kNow})));
  must(execute("DELETE FROM invoices"));
  EXPECT_EQ(count("line_items"), 0);
  EXPECT_EQ(count("payments"), 0);
}

// Every entry reports [rows affected, last row id]; the two updates report id 1 because an UPDATE
// leaves the connection's last insert id where the contact insert put it.
TEST_F(SqlStatementsTest, BatchCommitsWholeAndReportsEachStatement) {
  auto a = batch(Json::array({
      {{"query", "INSERT INTO contacts (id, created_at, updated_at) VALUES (?, ?, ?)"}, {"values", {"c1", kNow, kNow}}},
      {{"query", "UPDATE business_profile SET invoice_next_number = invoice_next_number + 1"}},
      {{"query", "UPDATE contacts SET notes = 'x'"}, {"values", Json::array()}, {"minRowsAffected", 1}},
  }));
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(a.value, Json::parse("[[1,1],[1,1],[1,1]]"));
  // The counter starts at 1 (the rollback test expects 1 again), so one increment gives 2.
  EXPECT_EQ(select("SELECT invoice_next_number AS n FROM business_profile").value[0]["n"], 2);
  // An empty batch succeeds with an empty list.
  EXPECT_EQ(batch(Json::array()).value, Json::array());
}

// Each batch sets the counter to 41, fails at its second statement and would delete the invoices
// third; afterwards the counter must still be 1 and the invoice must still be there.
TEST_F(SqlStatementsTest, BatchRollsBackOnTheFirstFailure) {
  seed_contact_and_invoice();
  struct Case {
    const char* name;
    Json failing;
    std::string error;
  };
  // Positions in the messages count from 1, so the guard without a message names statement 2.
  const Case cases[] = {
      {"constraint", {{"query", "INSERT INTO line_items (id, created_at) VALUES ('orphan', ?)"}, {"values", Json::array({kNow})}},
       "error returned from database: (code: 275) CHECK constraint failed: "},
      {"guard with message",
       {{"query", "UPDATE quotes SET status = 'invoiced' WHERE id = ?"}, {"values", Json::array({"q-none"})},
        {"minRowsAffected", 1}, {"message", "Quote is already invoiced"}},
       "Quote is already invoiced"},
      {"guard without message",
       {{"query", "UPDATE quotes SET status = 'invoiced' WHERE id = ?"}, {"values", Json::array({"q-none"})}, {"minRowsAffected", 1}},
       "statement 2 of the batch changed 0 rows; at least 1 required"},
      {"bad statement", {{"query", "SELECT 1; SELECT 2"}}, "query holds more than one statement"},
  };
  // The same three-statement shape is used for every case; only the middle statement changes.
  for (const auto& c : cases) {
    auto a = batch(Json::array({
        {{"query", "UPDATE business_profile SET invoice_next_number = 41"}},
        c.failing,
        {{"query", "DELETE FROM invoices"}},
    }));
    EXPECT_FALSE(a.ok) << c.name;
    // The prefix is matched because the constraint text goes on with the failed expression.
    EXPECT_TRUE(a.error.starts_with(c.error)) << c.name << ": " << a.error;
    EXPECT_EQ(select("SELECT invoice_next_number AS n FROM business_profile").value[0]["n"], 1) << c.name;
    EXPECT_EQ(count("invoices"), 1) << c.name;
  }
  // No connection was left holding a transaction: another writer gets in at once.
  RawDb raw(dir.data_dir() / "zell.db");
  // With no busy timeout, a lock still held elsewhere makes BEGIN IMMEDIATE fail at once instead
  // of waiting.
  sqlite3_busy_timeout(raw.get(), 0);
  // An empty string from exec means the whole script ran.
  EXPECT_EQ(raw.exec("BEGIN IMMEDIATE; UPDATE contacts SET notes = 'raw'; COMMIT"), "");
}

TEST_F(SqlStatementsTest, RefusesMalformedCallsAndKeepsServing) {
  Json deep = Json::array();
  // 200 levels, well past the 64 the plugin allows.
  for (int i = 0; i < 200; ++i) deep = Json::array({std::move(deep)});
  // Far deeper than any stack: built, checked and dropped without recursion.
  Json abyss = Json::array();
  // Each pass moves the whole chain into a new outer array, so building it needs no recursion.
  for (int i = 0; i < 200000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(abyss));
    abyss = std::move(outer);
  }
  Json abyss_args{{"db", kDb}, {"query", "SELECT ?"}, {"values", Json::array()}};
  // Placed as the only value, the chain becomes parameter 1.
  abyss_args["values"].push_back(std::move(abyss));
  // The depth is refused with the same text as the 200-level case.
  EXPECT_EQ(call(*plugin, "select", std::move(abyss_args)).error, "parameter 1 is nested more than 64 levels deep");
  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  // Each call is refused with this exact text; most are argument checks, and the misspelled SELEC
  // reaches SQLite and returns its syntax error.
  const Case cases[] = {
      {"select", Json::array({1}), "arguments must be an object"},
      {"select", Json{{"query", "SELECT 1"}}, "missing argument `db`"},
      {"execute", Json{{"db", 7}, {"query", "SELECT 1"}}, "argument `db` must be a string"},
      {"select", Json{{"db", "sqlite:never.db"}, {"query", "SELECT 1"}}, "database not loaded: sqlite:never.db"},
      {"select", Json{{"db", kDb}}, "missing argument `query`"},
      {"select", Json{{"db", kDb}, {"query", Json{{"sql", 1}}}}, "argument `query` must be a string"},
      {"execute", Json{{"db", kDb}, {"query", "SELECT ?"}, {"values", "1"}}, "argument `values` must be a list"},
      {"select", select_args(kDb, "SELECT ?, ?", Json::array({1})),
       "wrong number of parameters: the query has 2 placeholders but 1 value was given"},
      {"select", select_args(kDb, "SELECT 1", {1, 2}),
       "wrong number of parameters: the query has 0 placeholders but 2 values were given"},
      {"execute", select_args(kDb, "DELETE FROM contacts; DROP TABLE invoices"),
       "query holds more than one statement; send one statement per call (or several as one execute_batch)"},
      {"execute", select_args(kDb, "  -- nothing\n"), "query holds no statement"},
      {"execute", select_args(kDb, "BEGIN"),
       "transaction statements are not accepted; send statements that must succeed or fail together as one execute_batch"},
      {"execute", select_args(kDb, "ATTACH DATABASE '/tmp/elsewhere.db' AS other"), "ATTACH and DETACH are not accepted"},
      {"execute", select_args(kDb, "PRAGMA foreign_keys = OFF"), "PRAGMA statements that change a setting are not accepted"},
      {"select", select_args(kDb, "SELECT ?", Json::array({deep})), "parameter 1 is nested more than 64 levels deep"},
      {"select", select_args(kDb, "SELEC 1"), "error returned from database: (code: 1) near \"SELEC\": syntax error"},
      {"load", Json::object(), "missing argument `db`"},
      {"execute_batch", Json{{"db", kDb}}, "missing argument `statements`"},
      {"execute_batch", Json{{"db", kDb}, {"statements", "DELETE FROM contacts"}}, "argument `statements` must be a list"},
      {"execute_batch", Json{{"db", kDb}, {"statements", Json::array({"DELETE FROM contacts"})}}, "statements[0] must be an object"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"values", Json::array()}}}}},
       "statements[0]: missing argument `query`"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"minRowsAffected", -1}}}}},
       "statements[0]: argument `minRowsAffected` must be a whole number of 0 or more"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"minRowsAffected", 1.5}}}}},
       "statements[0]: argument `minRowsAffected` must be a whole number of 0 or more"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"minRowsAffected", 1e300}}}}},
       "statements[0]: argument `minRowsAffected` must be a whole number of 0 or more"},
      // Past INT64_MAX: must not wrap into a minimum that every statement meets.
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"minRowsAffected", Json::parse("18446744073709551615")}}}}},
       "statements[0]: argument `minRowsAffected` must be a whole number of 0 or more"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"minRowsAffected", Json::parse("9223372036854775808")}}}}},
       "statements[0]: argument `minRowsAffected` must be a whole number of 0 or more"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "SELECT 1"}, {"message", 3}}}}},
       "statements[0]: argument `message` must be a string"},
      {"execute_batch", Json{{"db", kDb}, {"statements", {Json{{"query", "COMMIT"}}}}},
       "transaction statements are not accepted; send statements that must succeed or fail together as one execute_batch"},
  };
  // The dump is cut to 120 characters so that the 200-level case does not flood the failure
  // output.
  for (const auto& c : cases) EXPECT_EQ(call(*plugin, c.command, c.args).error, c.error) << c.args.dump().substr(0, 120);

  // A hand-built invocation for close, which the test expects the plugin not to handle.
  webshell::Invocation unknown;
  unknown.command = "plugin:sql|close";
  unknown.name = "close";
  webshell::ReplyPtr reply = std::make_unique<PromiseReply>(std::promise<Answer>());
  // handle returns false for this command; the reply is never answered.
  EXPECT_FALSE(plugin->handle(unknown, reply));

  // The largest minimum is taken as it is, and no statement meets it.
  auto most = batch(Json::array({{{"query", "UPDATE contacts SET notes = 'x'"},
                                  {"minRowsAffected", Json::parse("9223372036854775807")}}}));
  EXPECT_EQ(most.error, "statement 1 of the batch changed 0 rows; at least 9223372036854775807 required");

  // Nothing was changed and the plugin still answers; large values are fine.
  EXPECT_EQ(count("invoices"), 0);
  // 4 << 20 is 4194304 characters, passed through as one bound value and measured by SQLite.
  std::string big(4 << 20, 'x');
  EXPECT_EQ(select("SELECT length(?) AS n", Json::array({big})).value[0]["n"], 4 << 20);
}

// VACUUM INTO writes a copy of the book to any path without asking the authorizer.
TEST_F(SqlStatementsTest, RefusesVacuumSoNoCopyLeavesTheDataFolder) {
  // The target is beside the data folder, not inside it.
  const std::filesystem::path copy = dir.data_dir().parent_path() / "escaped.db";
  // Three spellings: the INTO form, a lower-case VACUUM after a comment, and a schema-qualified
  // INTO.
  for (const std::string& q : {"VACUUM INTO '" + copy.string() + "'", std::string("  /* x */ vacuum"),
                               std::string("VACUUM main INTO '" + copy.string() + "'")}) {
    // Both commands refuse it, and so does a one-statement batch below.
    for (const char* command : {"execute", "select"}) {
      auto a = call(*plugin, command, select_args(kDb, q));
      EXPECT_EQ(a.error, "VACUUM is not accepted") << q;
    }
    auto b = batch(Json::array({{{"query", q}}}));
    EXPECT_EQ(b.error, "VACUUM is not accepted") << q;
  }
  // The copy must not exist after any of the attempts.
  EXPECT_FALSE(std::filesystem::exists(copy));
  // A name that merely starts with the word is no VACUUM.
  EXPECT_NE(select("SELECT 1 AS vacuum_x").error, "VACUUM is not accepted");

  // Underneath the keyword check: a connection has no room for an attached database,
  // even on the trusted path that skips the authorizer.
  webshell::sql::Connection conn(dir.data_dir() / "zell.db", std::chrono::milliseconds(100));
  // Here the Connection is used directly, without the plugin's keyword check, and SQLite itself
  // still refuses both the copy and the attach.
  EXPECT_THROW(conn.exec("VACUUM INTO '" + copy.string() + "'"), webshell::sql::SqlError);
  EXPECT_THROW(conn.exec("ATTACH DATABASE '" + copy.string() + "' AS other"), webshell::sql::SqlError);
  // Neither direct attempt created the file.
  EXPECT_FALSE(std::filesystem::exists(copy));
}

}  // namespace
