// Invoice list and detail reads on the shared large book (100,000 invoices, 5 lines
// each, 10,000 contacts, 2,000 products), timed through the real SQL plugin with the
// repository's own statements, beside the same statements run straight on SQLite.
//
//   cd web && npx vitest bench --run --dir ../bench/invoices
import { bench } from "vitest";
import { listContacts } from "@/contacts";
import { buildInvoicesCsv, getInvoiceDetail, listInvoices, listInvoicesForExport } from "@/invoices";
import { RUN_ONCE, compareOnLargeBook, type Operation } from "../lib/plugin-vs-raw";

// The export reads every invoice of a tab and search: on the large book the search
// "INV-09" keeps the numbers INV-090000 to INV-099999 of the "all" tab (void ones left
// out), the size of a year's invoices for a busy small business.
const CSV_EXPORT = { status: "all", search: "INV-09" } as const;
let csvExportRows = 0;
async function exportText(): Promise<string> {
  const rows = await listInvoicesForExport(CSV_EXPORT);
  csvExportRows = rows.length;
  return buildInvoicesCsv(rows);
}

// Each search is one keystroke: the page asks for the rows and the count of the text typed so far.
const OPERATIONS: Operation[] = [
  ["list page 1, all, no search (rows + count)", () => listInvoices({ status: "all", page: 1, pageSize: 25 })],
  ["list page 400, all, no search", () => listInvoices({ status: "all", page: 400, pageSize: 25 })],
  ["list page 2,000, all, no search", () => listInvoices({ status: "all", page: 2000, pageSize: 25 })],
  ["list page 1, overdue", () => listInvoices({ status: "overdue", page: 1, pageSize: 25 })],
  ["list page 600, overdue", () => listInvoices({ status: "overdue", page: 600, pageSize: 25 })],
  ["search keystroke 'k'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "k" })],
  ["search keystroke 'Karoo Lion'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "Karoo Lion" })],
  ["search keystroke 'INV-0999'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "INV-0999" })],
  ["detail read (invoice + 5 lines)", () => getInvoiceDetail("invoice-0054321")],
  ["customer list page 1", () => listContacts({ role: "client", page: 1, pageSize: 25 })],
  ["customer list page 300", () => listContacts({ role: "client", page: 300, pageSize: 25 })],
  ["customer search keystroke 'Karoo'", () => listContacts({ role: "client", page: 1, pageSize: 25, search: "Karoo" })],
  ["CSV export, all, search 'INV-09' (read + text)", () => exportText()],
  // The slowest real read; the SQL plugin's time limit per statement must stay well above it.
  ["CSV export read, all 100,000 invoices", () => listInvoicesForExport({ status: "all" })],
];

bench(
  "invoice reads on 100,000 invoices: plugin vs raw SQLite",
  async () => {
    await compareOnLargeBook(OPERATIONS);
    console.log(`the CSV export wrote ${csvExportRows.toLocaleString("en")} invoices`);
  },
  RUN_ONCE,
);
