/*
 * Fills an existing SQLite database that already has its schema with generated contacts, products,
 * invoices, line items and payments, all in one transaction. Db owns the connection and turns each
 * SQLite failure into std::runtime_error carrying the connection's message. Insert wraps one
 * prepared statement: its typed binders fill placeholders left to right, and run() steps, resets
 * and starts binding again at the first placeholder. A fixed-seed generator gives the same rows
 * for the same BookSize on every run. Contacts and products are written first because invoices and
 * lines refer to their ids.
 */
#include "large_book.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

namespace vantrel::bench {

namespace {

class Db {
 public:
  explicit Db(const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE a missing file fails here, rather than yielding an empty database
    // with no tables.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    // SQLite leaves foreign-key checks off on each new connection, so this makes every inserted
    // reference get checked.
    exec("PRAGMA foreign_keys = ON");
  }
  ~Db() { sqlite3_close_v2(db_); }
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  }
  // Reads the connection's latest error, so it must be called right after the call that failed.
  [[noreturn]] void fail() { throw std::runtime_error(sqlite3_errmsg(db_)); }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared INSERT bound field by field and run once per row.
class Insert {
 public:
  Insert(Db& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.get(), sql, -1, &st_, nullptr) != SQLITE_OK) db.fail();
  }
  ~Insert() { sqlite3_finalize(st_); }
  Insert& text(const std::string& v) {
    // The pre-increment binds the first value to placeholder 1, where SQLite's numbering starts;
    // SQLITE_TRANSIENT copies the text, so temporary strings may be destroyed before run().
    sqlite3_bind_text(st_, ++i_, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& real(double v) {
    sqlite3_bind_double(st_, ++i_, v);
    return *this;
  }
  Insert& integer(long long v) {
    sqlite3_bind_int64(st_, ++i_, v);
    return *this;
  }
  Insert& null() {
    sqlite3_bind_null(st_, ++i_);
    return *this;
  }
  // Any result but SQLITE_DONE throws before the reset. The reset keeps the old bindings, so each
  // row rebinds every placeholder.
  void run() {
    if (sqlite3_step(st_) != SQLITE_DONE) db_.fail();
    sqlite3_reset(st_);
    i_ = 0;
  }

 private:
  Db& db_;
  sqlite3_stmt* st_ = nullptr;
  int i_ = 0;
};

// Pads to seven digits, e.g. id("invoice", 42) gives "invoice-0000042", so ids up to 9999999 sort
// as text in numeric order.
std::string id(const char* prefix, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s-%07d", prefix, n);
  return buf;
}

// Twelve 28-day months fill each 336-day year, so month stays 1..12 and day 1..28, always a valid
// date; day 365 gives year offset 1, month 2, day 2.
std::string date_from_day(int day) {  // days after 2021-01-01, months of 28 days are enough here
  int year = 2021 + day / 336, month = 1 + (day % 336) / 28, dom = 1 + day % 28;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, dom);
  return buf;
}

}  // namespace

void write_large_book(const std::filesystem::path& database_file, const BookSize& size) {
  Db db(database_file);
  std::mt19937 rng(20260115);
  // Uniform over 0..n-1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const std::string now = "2026-01-15T10:00:00.000Z";
  // Repeating "paid" makes it about a third of invoices; roles go by i % 3, so every third contact
  // is "both".
  static const std::array<const char*, 6> statuses = {"draft", "sent", "paid", "paid", "overdue", "void"};
  static const std::array<const char*, 3> roles = {"client", "client", "both"};
  static const std::array<const char*, 12> words = {"Acme", "Blue", "Cape", "Delta", "Eland", "Fynbos",
                                                    "Granite", "Harbour", "Indigo", "Jacaranda", "Karoo", "Lion"};

  // If anything throws before COMMIT, closing the connection rolls the open transaction back, and
  // nothing is written.
  db.exec("BEGIN");
  {
    // The enclosing block finalizes every statement before the UPDATE and COMMIT run.
    Insert contact(db,
                   "INSERT INTO contacts (id, display_name, company_name, email, role, city, created_at, updated_at) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < size.contacts; ++i) {
      // i = 13 gives "Blue Blue 13"; the trailing index keeps names unique.
      std::string name = std::string(words[i % 12]) + " " + words[(i / 12) % 12] + " " + std::to_string(i);
      contact.text(id("contact", i)).text(name).text(name + " (Pty) Ltd").text("c" + std::to_string(i) + "@example.com")
          .text(roles[i % 3]).text(words[(i / 7) % 12]).text(now).text(now).run();
    }
    Insert product(db,
                   "INSERT INTO products (id, name, sku, type, unit_price, cost, tax_rate, category_id, created_at, "
                   "updated_at) VALUES (?, ?, ?, ?, ?, ?, 15.0, NULL, ?, ?)");
    for (int i = 0; i < size.products; ++i) {
      // Price runs from 10.00 to 5009.99 in steps of 0.01; cost is 60% of it.
      double price = 10.0 + pick(500000) / 100.0;
      product.text(id("product", i)).text(std::string("Product ") + words[i % 12] + " " + std::to_string(i))
          .text("SKU-" + std::to_string(i)).text(i % 5 == 0 ? "service" : "product").real(price).real(price * 0.6)
          .text(now).text(now).run();
    }
    Insert invoice(db,
                   "INSERT INTO invoices (id, number, status, issue_date, due_date, paid_at, contact_id, "
                   "discount_percent, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert line(db,
                "INSERT INTO line_items (id, invoice_id, product_id, item_description, quantity, unit_price, "
                "tax_rate, discount_percent, sort_order, created_at) VALUES (?, ?, ?, ?, ?, ?, 15.0, ?, ?, ?)");
    Insert payment(db, "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, ?, ?)");
    // Counts across all invoices so that line ids never repeat.
    int line_no = 0;
    for (int i = 0; i < size.invoices; ++i) {
      int day = pick(5 * 336);
      const char* status = statuses[static_cast<std::size_t>(pick(6))];
      std::string invoice_id = id("invoice", i);
      char number[32];
      std::snprintf(number, sizeof number, "INV-%06d", i + 1);
      invoice.text(invoice_id).text(number).text(status).text(date_from_day(day)).text(date_from_day(day + 30));
      // The null still takes a placeholder, so the later values stay at their positions.
      if (std::string(status) == "paid") invoice.text(now); else invoice.null();
      invoice.text(id("contact", pick(size.contacts))).real(i % 10 == 0 ? 5.0 : 0.0).text(now).text(now).run();
      double total = 0;
      for (int k = 0; k < size.lines_per_invoice; ++k) {
        int p = pick(size.products);
        double qty = 1 + pick(10), price = 10.0 + pick(200000) / 100.0;
        // Quantity times price plus the 15% tax bound on each line; for paid invoices this sum
        // becomes the payment amount.
        total += qty * price * 1.15;
        line.text(id("line", line_no++)).text(invoice_id).text(id("product", p)).text("Line for product " + std::to_string(p))
            .real(qty).real(price).real(k == 0 ? 10.0 : 0.0).integer(k).text(now).run();
      }
      if (std::string(status) == "paid")
        payment.text(id("payment", i)).text(invoice_id).real(total).text(date_from_day(day + 10)).text(now).run();
    }
  }
  // Makes the next invoice number follow the last one written; if business_profile has no row, the
  // UPDATE changes nothing.
  std::string counters = "UPDATE business_profile SET invoice_next_number = " + std::to_string(size.invoices + 1);
  db.exec(counters.c_str());
  db.exec("COMMIT");
}

}  // namespace vantrel::bench
