// The CSV export of a book of 250,000 exported invoices, read in chunks through the real
// SQL plugin, beside the same statements straight on SQLite. Read in one reply, the rows
// of about 200,000 invoices passed the reply's 64 MB limit and the export failed.
// The shared large book (100,000 invoices of 5 lines) is copied twice, lines and
// payments included, to 300,000 invoices; the "all" tab leaves out the void ones, and
// as many of those as it takes are made drafts for the tab to hold exactly 250,000.
//
//   cd web && npx vitest bench --run --dir ../bench/invoices
import { bench } from "vitest";
import { executeSql, selectRows } from "@/data";
import { buildInvoicesCsv, listInvoicesForExport } from "@/invoices";
import { RUN_ONCE, compareOnLargeBook, type Operation } from "../lib/plugin-vs-raw";

const COPIES = ["b", "c"];
const EXPORTED = 250_000;
const ITERATIONS = 3;

async function copyTheBook() {
  for (const copy of COPIES) {
    await executeSql(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, paid_at, contact_id, discount_percent, created_at, updated_at) " +
        `SELECT id || '-${copy}', number || '-${copy}', status, issue_date, due_date, paid_at, contact_id, discount_percent, created_at, updated_at ` +
        "FROM invoices WHERE id NOT LIKE '%-%-%'",
    );
    await executeSql(
      "INSERT INTO line_items (id, invoice_id, product_id, item_description, quantity, unit_price, tax_rate, discount_percent, sort_order, created_at) " +
        `SELECT id || '-${copy}', invoice_id || '-${copy}', product_id, item_description, quantity, unit_price, tax_rate, discount_percent, sort_order, created_at ` +
        "FROM line_items WHERE invoice_id NOT LIKE '%-%-%'",
    );
    await executeSql(
      "INSERT INTO payments (id, invoice_id, amount, date, created_at) " +
        `SELECT id || '-${copy}', invoice_id || '-${copy}', amount, date, created_at FROM payments WHERE invoice_id NOT LIKE '%-%-%'`,
    );
  }
  const [{ n }] = await selectRows<{ n: number }>("SELECT COUNT(*) AS n FROM invoices WHERE status != 'void'");
  await executeSql("UPDATE invoices SET status = 'draft' WHERE rowid IN (SELECT rowid FROM invoices WHERE status = 'void' LIMIT ?)", [
    Math.max(0, EXPORTED - n),
  ]);
}

let exportedRows = 0;
let exportedBytes = 0;
async function exportAll(): Promise<void> {
  const rows = await listInvoicesForExport({ status: "all" });
  const text = buildInvoicesCsv(rows);
  exportedRows = rows.length;
  exportedBytes = new TextEncoder().encode(text).length;
}

const OPERATIONS: Operation[] = [["CSV export, all tab (read in chunks + text)", exportAll]];

bench(
  "CSV export of 250,000 invoices: plugin vs raw SQLite",
  async () => {
    await compareOnLargeBook(OPERATIONS, copyTheBook, ITERATIONS);
    console.log(`the CSV export wrote ${exportedRows.toLocaleString("en")} invoices, ${(exportedBytes / 1e6).toFixed(1)} MB`);
  },
  RUN_ONCE,
);
