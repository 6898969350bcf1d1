// Invoice list and detail reads on the shared large book, through the real SQL plugin
// with the repository's own statements, beside the same statements on SQLite.
//
//   cd web && npx vitest bench --run --dir ../bench/invoices
import { bench } from "vitest";
import { getInvoiceDetail, listInvoices, listInvoicesForExport } from "@/invoices";
import { RUN_ONCE, compareOnLargeBook, type Operation } from "../lib/plugin-vs-raw";

const OPERATIONS: Operation[] = [
  ["list page 1, all, no search (rows + count)", () => listInvoices({ status: "all", page: 1, pageSize: 25 })],
  ["list page 400, all, no search", () => listInvoices({ status: "all", page: 400, pageSize: 25 })],
  ["list page 1, all, search 'Karoo Lion'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "Karoo Lion" })],
  ["list page 1, all, search 'INV-0999'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "INV-0999" })],
  ["list page 1, overdue", () => listInvoices({ status: "overdue", page: 1, pageSize: 25 })],
  ["detail read (invoice + 5 lines)", () => getInvoiceDetail("invoice-0054321")],
  // The slowest real read; the SQL plugin's time limit per statement must stay well above it.
  ["CSV export read, all 100,000 invoices", () => listInvoicesForExport({ status: "all" })],
];

bench("invoice reads on 100,000 invoices: plugin vs raw SQLite", () => compareOnLargeBook(OPERATIONS), RUN_ONCE);
