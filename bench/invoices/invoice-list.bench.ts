// Invoice list and detail reads on a large book (100,000 invoices, 5 lines each,
// 10,000 contacts, 2,000 products), timed through the real SQL plugin with the
// repository's own statements, beside the same statements run straight on SQLite.
//
//   cd web && npx vitest bench --run --dir ../bench/invoices
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bench } from "vitest";
import { executeSql } from "@/data";
import { getInvoiceDetail, listInvoices } from "@/invoices";
import { sqlHost } from "@/test/sql-host";

const INVOICES = 100_000;
const LINES_PER_INVOICE = 5;
const CONTACTS = 10_000;
const PRODUCTS = 2_000;
const ITERATIONS = 10;
const TS = "'2026-01-01T00:00:00.000Z'";

const counter = (n: number) => `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${n})`;

// Generated inside SQLite: one statement per table, no page-side loops.
const BOOK = [
  `${counter(CONTACTS)} INSERT INTO contacts (id, display_name, company_name, role, email, city, created_at, updated_at)
     SELECT 'c' || i, 'Client ' || i, 'Company ' || i, CASE i % 5 WHEN 0 THEN 'both' ELSE 'client' END,
            'client' || i || '@example.com', 'Durban', ${TS}, ${TS} FROM n`,
  `${counter(PRODUCTS)} INSERT INTO products (id, name, sku, unit_price, tax_rate, created_at, updated_at)
     SELECT 'p' || i, 'Product ' || i, 'SKU-' || i, (i % 300) + 0.99, 15, ${TS}, ${TS} FROM n`,
  `${counter(INVOICES)} INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, created_at, updated_at)
     SELECT 'i' || i, 'INV-' || printf('%06d', i),
            CASE i % 6 WHEN 0 THEN 'draft' WHEN 1 THEN 'sent' WHEN 2 THEN 'paid' WHEN 3 THEN 'overdue' WHEN 4 THEN 'partiallyPaid' ELSE 'void' END,
            date('2020-01-01', '+' || (i % 2500) || ' days'), date('2020-01-31', '+' || (i % 2500) || ' days'),
            'c' || (1 + i % ${CONTACTS}), (i % 3) * 2.5, ${TS}, ${TS} FROM n`,
  `${counter(INVOICES * LINES_PER_INVOICE)} INSERT INTO line_items (id, invoice_id, product_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at)
     SELECT 'l' || i, 'i' || (1 + (i - 1) / ${LINES_PER_INVOICE}), 'p' || (1 + i % ${PRODUCTS}), 'Line ' || i,
            1 + i % 7, (i % 500) + 0.5, 15, i % 2, (i % 4) * 5, (i - 1) % ${LINES_PER_INVOICE}, ${TS} FROM n`,
  `${counter(INVOICES / 6)} INSERT INTO payments (id, invoice_id, amount, date, created_at)
     SELECT 'pay' || i, 'i' || (i * 6 - 2), 100, '2024-01-01', ${TS} FROM n`,
];

interface Captured {
  sql: string;
  params: unknown[];
}

// Records the statements an operation sends, so SQLite alone can run exactly those.
async function capture(run: () => Promise<unknown>): Promise<Captured[]> {
  const bridge = globalThis.__webshell!;
  const original = bridge.invoke;
  const seen: Captured[] = [];
  bridge.invoke = (command, args = {}, body) => {
    if (command === "plugin:sql|select") seen.push({ sql: String(args.query), params: args.values as unknown[] });
    return original(command, args, body);
  };
  try {
    await run();
  } finally {
    bridge.invoke = original;
  }
  return seen;
}

async function medianMs(run: () => Promise<unknown>): Promise<number> {
  const samples: number[] = [];
  for (let i = 0; i < ITERATIONS; i++) {
    const start = performance.now();
    await run();
    samples.push(performance.now() - start);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

const OPERATIONS: [string, () => Promise<unknown>][] = [
  ["list page 1, all, no search (rows + count)", () => listInvoices({ status: "all", page: 1, pageSize: 25 })],
  ["list page 400, all, no search", () => listInvoices({ status: "all", page: 400, pageSize: 25 })],
  ["list page 1, all, search 'Client 42'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "Client 42" })],
  ["list page 1, all, search 'INV-0999'", () => listInvoices({ status: "all", page: 1, pageSize: 25, search: "INV-0999" })],
  ["list page 1, overdue", () => listInvoices({ status: "overdue", page: 1, pageSize: 25 })],
  ["detail read (invoice + 5 lines)", () => getInvoiceDetail("i54321")],
];

bench(
  "invoice reads on 100,000 invoices: plugin vs raw SQLite",
  async () => {
    const generateStart = performance.now();
    for (const sql of BOOK) await executeSql(sql);
    console.log(`book generated in ${((performance.now() - generateStart) / 1000).toFixed(1)} s`);

    const ops = [];
    const pluginMs: Record<string, number> = {};
    for (const [name, run] of OPERATIONS) {
      ops.push({ name, statements: await capture(run) });
      pluginMs[name] = await medianMs(run);
    }
    const db = path.join(sqlHost().xdgDataHome, "com.oskerfield.vantrel", "zell.db");
    const script = path.join(path.dirname(fileURLToPath(import.meta.url)), "raw_sqlite.py");
    const rawMs = JSON.parse(
      execFileSync("python3", [script], { input: JSON.stringify({ db, iterations: ITERATIONS, ops }), encoding: "utf8" }),
    ) as Record<string, number>;

    const rows = OPERATIONS.map(([name]) => ({
      operation: name,
      "plugin ms (median)": pluginMs[name].toFixed(2),
      "raw SQLite ms (median)": rawMs[name].toFixed(2),
      ratio: (pluginMs[name] / rawMs[name]).toFixed(2),
    }));
    console.table(rows);
  },
  { iterations: 1, warmupIterations: 0, time: 0, warmupTime: 0 },
);
