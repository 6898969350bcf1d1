// The schema text is fixed byte for byte: its digest is recorded in every database, so
// any change to it would make existing databases refuse to load.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <sstream>

#include "schema/schema.h"

namespace {

// Pins the initial schema text by size, line count and SHA-384 digest. It also checks that the
// text is printable ASCII with LF endings and a fixed start and end, and that it is the single up
// migration registered for the program's database URL. sha384_hex hashes with OpenSSL's one-shot
// EVP_Digest and writes each byte as two lowercase hex digits, padding values under 16 with a zero
// so that 0x0a becomes "0a", not "a".
std::string sha384_hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha384(), nullptr);
  std::ostringstream out;
  for (unsigned i = 0; i < n; ++i) out << std::hex << (digest[i] < 16 ? "0" : "") << int(digest[i]);
  return out.str();
}

TEST(InitialSchemaSql, HasTheFixedSizeLinesAndDigest) {
  const std::string_view text = vantrel::INITIAL_SCHEMA_SQL;
  EXPECT_EQ(text.size(), 14269u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 310);
  EXPECT_EQ(sha384_hex(text),
            "4133773bbfc8c7ba63c3709ba95729316817ec9c25d71b503f295a4374c7271d7fc11951fb5824360a47fa4bc4f511be");
}

TEST(InitialSchemaSql, IsPlainAsciiWithCleanLines) {
  const std::string_view text = vantrel::INITIAL_SCHEMA_SQL;
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '\n');
  EXPECT_EQ(text.back(), '\n');
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
    return c == '\n' || (c >= 0x20 && c < 0x7f);
  })) << "only printable ASCII and LF";
  // Only spaces before a newline need searching, because tabs are already excluded by the ASCII
  // check above.
  EXPECT_EQ(text.find(" \n"), std::string_view::npos) << "no trailing blank";
  EXPECT_TRUE(text.starts_with("\nPRAGMA journal_mode=WAL;\nPRAGMA foreign_keys=ON;\n\nCREATE TABLE IF NOT EXISTS contacts (\n"));
  EXPECT_TRUE(text.ends_with("VALUES ('app-settings-singleton', datetime('now'), datetime('now'));\n"));
}

TEST(InitialSchemaSql, IsRegisteredOnceUnderTheDatabaseUrl) {
  auto list = vantrel::vantrel_migrations();
  ASSERT_EQ(list.size(), 1u);
  // The migration list is keyed by the same database URL that the plugin loads.
  ASSERT_EQ(list.begin()->first, "sqlite:zell.db");
  ASSERT_EQ(list.begin()->second.size(), 1u);
  const auto& m = list.begin()->second.front();
  EXPECT_EQ(m.version, 1);
  EXPECT_EQ(m.description, "initial_schema");
  EXPECT_EQ(m.sql, vantrel::INITIAL_SCHEMA_SQL);
  EXPECT_EQ(m.kind, webshell::sql::MigrationKind::Up);
}

}  // namespace
