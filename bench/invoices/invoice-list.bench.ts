// Invoice list and detail reads on the shared large book (100,000 invoices, 5 lines
// each, 10,000 contacts, 2,000 products), timed through the real SQL plugin with the
// repository's own statements, beside the same statements run straight on SQLite.
//
//   cd web && npx vitest bench --run --dir ../bench/invoices
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bench } from "vitest";
import { listContacts } from "@/contacts";
import { buildInvoicesCsv, getInvoiceDetail, listInvoices, listInvoicesForExport } from "@/invoices";
import { sqlHost } from "@/test/sql-host";

const ITERATIONS = 10;
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const BUILD_DIR = process.env.BUILD_DIR ?? "build";
// The shared large book (bench/sql/large_book.cpp), written before the first load.
const MAKE_LARGE_BOOK = path.resolve(repoRoot, BUILD_DIR, "bench", "make_large_book");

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

// Each search is one keystroke: the page asks for the rows and the count of the text typed so far.
const OPERATIONS: [string, () => Promise<unknown>][] = [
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
    const generateStart = performance.now();
    execFileSync(MAKE_LARGE_BOOK, [sqlHost().xdgDataHome], { stdio: "inherit" });
    console.log(`book generated in ${((performance.now() - generateStart) / 1000).toFixed(1)} s`);

    const ops = [];
    const pluginMs: Record<string, number> = {};
    for (const [name, run] of OPERATIONS) {
      ops.push({ name, statements: await capture(run) });
      pluginMs[name] = await medianMs(run);
    }
    const db = path.join(sqlHost().xdgDataHome, "com.oskerfield.vantrel", "zell.db");
    const script = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "lib", "raw_sqlite.py");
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
    console.log(`the CSV export wrote ${csvExportRows.toLocaleString("en")} invoices`);
  },
  { iterations: 1, warmupIterations: 0, time: 0, warmupTime: 0 },
);
