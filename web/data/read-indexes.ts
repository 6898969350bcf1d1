// Indexes for the reads that grow with the book. They are not part of the schema's
// recorded migration: the program creates them when it first opens a database, so a
// file made elsewhere, or one without them, opens and reads the same, only slower.
// Each name starts with "read_" so that they can be told apart from the schema's own.
import { sqlExecuteBatch } from "./native";

export const READ_INDEXES: readonly { name: string; sql: string; serves: string }[] = [
  {
    name: "read_invoices_by_issue_date",
    sql: "CREATE INDEX IF NOT EXISTS read_invoices_by_issue_date ON invoices(issue_date, status, number, contact_id)",
    serves: "the invoice list's pages in date order, its count and its search, read from the index alone",
  },
  {
    name: "read_invoices_by_status_issue_date",
    sql: "CREATE INDEX IF NOT EXISTS read_invoices_by_status_issue_date ON invoices(status, issue_date)",
    serves: "the invoice list's status tabs in date order",
  },
  {
    name: "read_quotes_by_issue_date",
    sql: "CREATE INDEX IF NOT EXISTS read_quotes_by_issue_date ON quotes(issue_date, status, number, contact_id)",
    serves: "the quote list's pages in date order, its count and its search",
  },
  {
    name: "read_quotes_by_status_issue_date",
    sql: "CREATE INDEX IF NOT EXISTS read_quotes_by_status_issue_date ON quotes(status, issue_date)",
    serves: "the quote list's status tabs in date order",
  },
  {
    name: "read_products_by_name",
    sql: "CREATE INDEX IF NOT EXISTS read_products_by_name ON products(is_archived, name COLLATE NOCASE)",
    serves: "the product list's pages in name order and its count",
  },
  {
    name: "read_products_by_type_name",
    sql: "CREATE INDEX IF NOT EXISTS read_products_by_type_name ON products(is_archived, type, name COLLATE NOCASE)",
    serves: "the product list's type tabs in name order",
  },
  {
    name: "read_invoices_by_status_due_date",
    sql: "CREATE INDEX IF NOT EXISTS read_invoices_by_status_due_date ON invoices(status, due_date)",
    serves: "the dashboard's count of overdue invoices",
  },
  {
    name: "read_invoices_by_status_paid_at",
    sql: "CREATE INDEX IF NOT EXISTS read_invoices_by_status_paid_at ON invoices(status, paid_at)",
    serves: "the dashboard's payments of this month",
  },
  {
    name: "read_invoices_by_created_at",
    sql: "CREATE INDEX IF NOT EXISTS read_invoices_by_created_at ON invoices(created_at)",
    serves: "the dashboard's newest invoices",
  },
  {
    name: "read_line_items_invoice_amounts",
    sql:
      "CREATE INDEX IF NOT EXISTS read_line_items_invoice_amounts " +
      "ON line_items(invoice_id, sort_order, quantity, unit_price, discount_percent, tax_rate, is_tax_inclusive)",
    serves: "every invoice's line amounts in line order (lists, export, dashboard), read from the index alone",
  },
  {
    name: "read_line_items_quote_amounts",
    sql:
      "CREATE INDEX IF NOT EXISTS read_line_items_quote_amounts " +
      "ON line_items(quote_id, sort_order, quantity, unit_price, discount_percent, tax_rate, is_tax_inclusive)",
    serves: "every quote's line amounts in line order (the quote list), read from the index alone",
  },
  {
    name: "read_payments_invoice_amounts",
    sql: "CREATE INDEX IF NOT EXISTS read_payments_invoice_amounts ON payments(invoice_id, amount)",
    serves: "the amount paid of each invoice (lists, export, dashboard), read from the index alone",
  },
  {
    name: "read_contacts_by_name",
    sql: "CREATE INDEX IF NOT EXISTS read_contacts_by_name ON contacts(display_name COLLATE NOCASE, is_archived, role)",
    serves: "the customer and supplier lists in name order",
  },
];

/**
 * Creates the missing read indexes on the database behind `db`. A database that cannot
 * take them (read-only, say) still works: the failure is only logged.
 */
export async function ensureReadIndexes(db: string): Promise<void> {
  try {
    await sqlExecuteBatch(
      db,
      READ_INDEXES.map((index) => ({ query: index.sql, values: [] })),
    );
  } catch (error) {
    console.warn("Read indexes not created:", error);
  }
}
