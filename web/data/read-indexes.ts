// Indexes for the reads that grow with the book. They are not part of the schema's
// recorded migration: the program creates them when it first opens a database, so a
// file made elsewhere, or one without them, opens and reads the same, only slower.
// Each name starts with "read_" so that they can be told apart from the schema's own.
import { sqlExecute, sqlSelect } from "./native";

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

/** How far the building of the missing read indexes has come: `done` of `total`. */
export interface ReadIndexProgress {
  done: number;
  total: number;
}

let progress: ReadIndexProgress | null = null;
const listeners = new Set<() => void>();

function report(next: ReadIndexProgress | null): void {
  progress = next;
  for (const listener of listeners) listener();
}

/** The building under way, or null when none is (for useSyncExternalStore). */
export function readIndexProgress(): ReadIndexProgress | null {
  return progress;
}

export function subscribeReadIndexProgress(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/**
 * Creates the read indexes the database lacks, one at a time, each committed on its
 * own: on a large book each stays well inside the statement time limit, and a program
 * stopped half way keeps those already made, so the next start builds only the rest.
 * A database that cannot take one (read-only, say, or a name already used) still works:
 * the failure is only logged, and the others are made.
 */
export async function ensureReadIndexes(db: string): Promise<void> {
  let missing: typeof READ_INDEXES;
  try {
    const made = await sqlSelect<{ name: string }>(
      db,
      "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'read\\_%' ESCAPE '\\'",
      [],
    );
    const names = new Set(made.map((row) => row.name));
    missing = READ_INDEXES.filter((index) => !names.has(index.name));
  } catch (error) {
    console.warn("Read indexes not created:", error);
    return;
  }
  if (missing.length === 0) return;
  report({ done: 0, total: missing.length });
  try {
    for (const [position, index] of missing.entries()) {
      try {
        await sqlExecute(db, index.sql, []);
      } catch (error) {
        console.warn(`Read index ${index.name} not created:`, error);
      }
      report({ done: position + 1, total: missing.length });
    }
  } finally {
    report(null);
  }
}
