// A large, deterministic book for benchmarks: contacts, products, invoices with their
// lines and payments, written into a database that already carries the schema.
#pragma once

#include <filesystem>

namespace vantrel::bench {

struct BookSize {
  int contacts = 10'000;
  int products = 2'000;
  int invoices = 100'000;
  int lines_per_invoice = 5;
};

// Writes the book into `database_file` (schema already migrated) in one transaction.
// Throws std::runtime_error on failure.
void write_large_book(const std::filesystem::path& database_file, const BookSize& size = {});

}  // namespace vantrel::bench
