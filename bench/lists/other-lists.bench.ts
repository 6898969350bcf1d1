// The quote and product lists on the shared large book, through the real SQL plugin
// beside the same statements on SQLite. The book has no quotes and 2,000 products:
// 50,000 quotes of 5 lines and 18,000 more products are added first, a busy book's worth.
//
//   cd web && npx vitest bench --run --dir ../bench/lists
import { bench } from "vitest";
import { executeSql } from "@/data";
import { listProducts } from "@/products";
import { listQuotes } from "@/quotes";
import { RUN_ONCE, compareOnLargeBook, type Operation } from "../lib/plugin-vs-raw";

const PAGE = { page: 1, pageSize: 25 };

const OPERATIONS: Operation[] = [
  ["quote list page 1, all", () => listQuotes({ status: "all", ...PAGE })],
  ["quote list page 1,000, all", () => listQuotes({ status: "all", page: 1000, pageSize: 25 })],
  ["quote list page 1, sent", () => listQuotes({ status: "sent", ...PAGE })],
  ["quote search keystroke 'k'", () => listQuotes({ status: "all", ...PAGE, search: "k" })],
  ["quote search keystroke 'QUO-0499'", () => listQuotes({ status: "all", ...PAGE, search: "QUO-0499" })],
  ["product list page 1, all", () => listProducts({ type: "all", ...PAGE })],
  ["product list page 400, all", () => listProducts({ type: "all", page: 400, pageSize: 25 })],
  ["product list page 1, services", () => listProducts({ type: "service", ...PAGE })],
  ["product search keystroke 'Lion'", () => listProducts({ type: "all", ...PAGE, search: "Lion" })],
];

const QUOTES = 50_000;
const MORE_PRODUCTS = 18_000;

async function addQuotesAndProducts() {
  const count = (n: number) => `WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ${n}) `;
  await executeSql(
    count(QUOTES) +
      "INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, discount_percent, created_at, updated_at) " +
      "SELECT 'quote-' || k, printf('QUO-%06d', k), CASE k % 6 WHEN 0 THEN 'draft' WHEN 1 THEN 'sent' WHEN 2 THEN 'accepted' " +
      "WHEN 3 THEN 'declined' WHEN 4 THEN 'expired' ELSE 'invoiced' END, " +
      "date('2021-01-01', '+' || (k % 2000) || ' days'), date('2021-01-31', '+' || (k % 2000) || ' days'), " +
      "printf('contact-%07d', k % 10000), CASE k % 10 WHEN 0 THEN 5.0 ELSE 0.0 END, " +
      "'2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z' FROM n",
  );
  await executeSql(
    count(QUOTES * 5) +
      "INSERT INTO line_items (id, quote_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
      "SELECT 'quote-line-' || k, 'quote-' || ((k - 1) / 5 + 1), 'Quoted item ' || k, 1 + k % 4, 10.0 + k % 97, 15.0, " +
      "(k - 1) % 5, '2026-01-01T00:00:00.000Z' FROM n",
  );
  await executeSql(
    count(MORE_PRODUCTS) +
      "INSERT INTO products (id, name, sku, type, unit_price, created_at, updated_at) " +
      "SELECT 'more-product-' || k, 'Extra ' || CASE k % 3 WHEN 0 THEN 'Lion' WHEN 1 THEN 'Kudu' ELSE 'Eland' END || ' ' || k, " +
      "'SKU-' || k, CASE k % 4 WHEN 0 THEN 'service' ELSE 'product' END, 5.0 + k % 50, " +
      "'2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z' FROM n",
  );
}

bench(
  "quote and product lists on a large book: plugin vs raw SQLite",
  () => compareOnLargeBook(OPERATIONS, addQuotesAndProducts),
  RUN_ONCE,
);
