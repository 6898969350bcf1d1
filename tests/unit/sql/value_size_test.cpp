// Statements that would build a value larger than a reply can carry: SQLite refuses to
// build it, so that no statement takes the machine's memory or runs on past the time
// limit while it builds, and the connection serves the next call as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/schema.h"
#include "sql_test_support.h"

namespace {

using namespace sqltest;

constexpr const char* kDb = "sqlite:zell.db";
const std::string kTooBig =
    "error returned from database: (code: 18) string or blob too big; no value may be larger than 64 MB";

// The plugin with `connections` connections, with the book loaded (null if it did not load).
webshell::PluginPtr loaded_plugin(const TempDir& dir, std::size_t connections = webshell::sql::PoolOptions{}.max_connections) {
  webshell::sql::PoolOptions options;
  options.max_connections = connections;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), dir.data_dir(), options);
  if (!call(*plugin, "load", Json{{"db", kDb}}).ok) return nullptr;
  return plugin;
}

struct Oversized {
  const char* name;
  const char* command;  // select or execute
  const char* sql;
};

class SqlValueSize : public ::testing::TestWithParam<Oversized> {
 public:
  TempDir dir;
  webshell::PluginPtr plugin;
  void SetUp() override {
    // One connection: the call after the refusal runs on the same one.
    plugin = loaded_plugin(dir, 1);
    ASSERT_TRUE(plugin);
  }
};

// Refused by the length limit, not by the clock: had the value been built, the answer
// would be the time limit's text or the reply's budget text instead.
TEST_P(SqlValueSize, IsRefusedBeforeItIsBuiltAndTheConnectionServesTheNextCall) {
  const auto& c = GetParam();
  Answer refused = call(*plugin, c.command, select_args(kDb, c.sql));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, kTooBig);

  Answer after = call(*plugin, "select", select_args(kDb, "SELECT date_format FROM app_settings"));
  ASSERT_TRUE(after.ok) << after.error;
  EXPECT_EQ(after.value, Json::parse(R"([{"date_format":"dd/MM/yyyy"}])"));
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SqlValueSize,
    ::testing::Values(
        Oversized{"Zeroblob", "select", "SELECT zeroblob(999999999) AS v"},
        // printf pads one character at a time, inside one call the clock cannot stop:
        // refused from its format, before any padding.
        Oversized{"PrintfPrecision", "select", "SELECT printf('%.*c', 999999999, 'x') AS v"},
        Oversized{"PrintfPrecisionMeasuredOnly", "select", "SELECT length(printf('%.*c', 999999999, 'x')) AS n"},
        Oversized{"PrintfWidthInTheFormat", "select", "SELECT printf('%2000000000d', 1) AS v"},
        Oversized{"PrintfManyFieldsAddUp", "select",
                  "SELECT printf('%.*c%.*c%.*c', 30000000, 'x', 30000000, 'y', 30000000, 'z') AS v"},
        Oversized{"PrintfNegativeWidth", "select", "SELECT printf('%*d', -999999999, 1) AS v"},
        Oversized{"Randomblob", "select", "SELECT randomblob(999999999) AS v"},
        Oversized{"HexDoubles", "select", "SELECT length(hex(zeroblob(40000000))) AS n"},
        Oversized{"Concatenation", "select", "SELECT length(zeroblob(40000000) || zeroblob(40000000)) AS n"},
        Oversized{"ReplaceGrowth", "select",
                  "SELECT length(replace(printf('%.*c', 1000000, 'x'), 'x', printf('%.*c', 100, 'y'))) AS n"},
        Oversized{"GroupConcatGrowth", "select",
                  "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100) "
                  "SELECT length(group_concat(printf('%.*c', 1000000, 'x'), '')) AS n FROM c"},
        Oversized{"Stored", "execute", "UPDATE app_settings SET date_format = printf('%.*c', 999999999, 'x')"},
        Oversized{"StoredBlob", "execute", "UPDATE app_settings SET date_format = zeroblob(999999999)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four at once, each on a connection of its own: each is refused the same way.
TEST(SqlValueSizeTest, ParallelOversizedValuesAreEachRefused) {
  TempDir dir;
  auto plugin = loaded_plugin(dir, 4);
  ASSERT_TRUE(plugin);
  std::vector<std::future<Answer>> running;
  for (int i = 0; i < 4; ++i)
    running.push_back(send(*plugin, "select", select_args(kDb, "SELECT printf('%.*c', 999999999, 'x') AS v")));
  for (auto& f : running) {
    ASSERT_TRUE(arrives(f));
    EXPECT_EQ(f.get().error, kTooBig);
  }
}

// Up to the limit a value is built as before; the reply's own budget still applies.
TEST(SqlValueSizeTest, AValueWithinTheLimitIsBuiltAndTheReplyBudgetStillHolds) {
  TempDir dir;
  auto plugin = loaded_plugin(dir);
  ASSERT_TRUE(plugin);
  Answer measured = call(*plugin, "select", select_args(kDb, "SELECT length(hex(zeroblob(30000000))) AS n"));
  ASSERT_TRUE(measured.ok) << measured.error;
  EXPECT_EQ(measured.value, Json::parse(R"([{"n":60000000}])"));
  Answer sent = call(*plugin, "select",
                     select_args(kDb, "SELECT hex(zeroblob(30000000)) AS a, 'y' AS b, hex(zeroblob(5000000)) AS c"));
  EXPECT_EQ(sent.error, "the result is larger than 64 MB; ask for fewer rows or smaller values");
}

// Many values, each within the limit, in one row: built whole before the reply sees the
// first, so what bounds them is the database's share of memory. (The plugin is made
// before anything else in the process uses SQLite, as in the program, so its allocator
// is the one in use.)
TEST(SqlValueSizeTest, ARowOfManyLargeValuesRunsOutOfTheDatabasesMemoryNotTheMachines) {
  TempDir dir;
  auto plugin = loaded_plugin(dir, 1);
  ASSERT_TRUE(plugin);
  std::string columns;
  for (int i = 0; i < 12; ++i) columns += (i ? ", " : "") + std::string("hex(zeroblob(30000000)) AS c") + std::to_string(i);
  Answer refused = call(*plugin, "select", select_args(kDb, "SELECT " + columns));
  EXPECT_EQ(refused.error,
            "error returned from database: (code: 7) out of memory; the statements running need more than the 512 MB "
            "the database may use");
  Answer after = call(*plugin, "select", select_args(kDb, "SELECT COUNT(*) AS n FROM categories"));
  ASSERT_TRUE(after.ok) << after.error;
  EXPECT_EQ(after.value, Json::parse(R"([{"n":19}])"));
}

// printf within the limit is SQLite's own; its other name is not the page's to call.
TEST(SqlValueSizeTest, PrintfWithinTheLimitWritesAsBeforeAndFormatIsRefused) {
  TempDir dir;
  auto plugin = loaded_plugin(dir);
  ASSERT_TRUE(plugin);
  Answer a = call(*plugin, "select",
                  select_args(kDb,
                              "SELECT printf('B-%05d', 7) AS number, printf('%s owes %.2f (%d%%)', 'Acme', 1234.5, 15) AS text, "
                              "printf('[%*s|%-*s]', 4, 'a', 3, 'b') AS padded, printf(NULL) AS none, printf('%.3c', 'zy') AS repeated, "
                              "length(printf('%.*c', 1000000, 'x')) AS long, printf('%q', ?1) AS quoted",
                              Json::array({"it's"})));
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(a.value, Json::parse(R"json([{"number":"B-00007","text":"Acme owes 1234.50 (15%)","padded":"[   a|b  ]",
                                       "none":null,"repeated":"zzz","long":1000000,"quoted":"it''s"}])json"));
  EXPECT_EQ(call(*plugin, "select", select_args(kDb, "SELECT format('%d', 1) AS v")).error,
            "the SQL function format is not accepted");
}

}  // namespace
