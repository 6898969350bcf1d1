// Brings a database up to its registered migrations, recording each applied one in
// `_schema_migrations` with the SHA-384 digest of its text.
#pragma once

#include <vector>

#include "connection.h"
#include "webshell/sql/sql_plugin.h"

namespace webshell::sql {

// Throws SqlError with the refusal or failure text the load rejects with.
void run_migrations(Connection& conn, const std::vector<Migration>& migrations);

// SHA-384 of `text`, 48 bytes.
std::vector<unsigned char> sha384(const std::string& text);

}  // namespace webshell::sql
