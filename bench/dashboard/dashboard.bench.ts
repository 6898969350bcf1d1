// The start page's reads on the shared large book: the four figures and the recent
// invoices, through the real SQL plugin beside the same statements on SQLite.
//
//   cd web && npx vitest bench --run --dir ../bench/dashboard
import { bench } from "vitest";
import { executeSql } from "@/data";
import { getDashboardStats, getRecentInvoices, localMonthStart } from "@/dashboard";
import { RUN_ONCE, compareOnLargeBook, type Operation } from "../lib/plugin-vs-raw";

const OPERATIONS: Operation[] = [
  ["four figures (Outstanding in 8 slices side by side)", getDashboardStats],
  ["recent invoices (8 newest)", getRecentInvoices],
];

// The book has no quotes and all its payments in January 2026: give the month figure
// and the open-quotes count rows to work on, as a year-old book would.
async function addQuotesAndThisMonthsPayments() {
  await executeSql(
    "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20000) " +
      "INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) " +
      "SELECT 'quote-' || k, 'QUO-' || k, CASE k % 6 WHEN 0 THEN 'draft' WHEN 1 THEN 'sent' WHEN 2 THEN 'accepted' " +
      "WHEN 3 THEN 'declined' WHEN 4 THEN 'expired' ELSE 'invoiced' END, '2026-01-01', '2026-02-01', NULL, " +
      "'2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z' FROM n",
  );
  await executeSql("UPDATE invoices SET paid_at = ? WHERE status = 'paid' AND rowid % 12 = 0", [localMonthStart(new Date())]);
}

bench(
  "dashboard reads on 100,000 invoices: plugin vs raw SQLite",
  () => compareOnLargeBook(OPERATIONS, addQuotesAndThisMonthsPayments),
  RUN_ONCE,
);
