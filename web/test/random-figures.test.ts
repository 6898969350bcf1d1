// Random documents against the totals rule: the database's sums (the SQL of the
// dashboard and of `lineAmountSql`) give exactly the figures the page works out, cent for
// cent, and each document's printed parts add up to its printed totals. A quick sample
// runs with every test run; VANTREL_FIGURE_DOCUMENTS sets how many documents (the full
// check is 100000) and VANTREL_FIGURE_SEED replays a run.
import { beforeAll, describe, expect, it } from "vitest";
import { executeBatch, formatMoney, fromCents, selectRows, type BatchStatement, type SqlValue } from "@/data";
import { computeDocumentCents, lineAmountSql, lineCents, type LineItem } from "@/documents";
import { getDashboardStats } from "@/dashboard";
import { printedFigures } from "@/printing/print-values";
import { resetWithAcme } from "./fixtures";

const COUNT = Number(process.env.VANTREL_FIGURE_DOCUMENTS ?? 3000);
const SEED = Number(process.env.VANTREL_FIGURE_SEED ?? Date.now() % 2 ** 31);

/** mulberry32: small, fast and the same on every machine. */
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

interface RandomDocument {
  id: string;
  discount: number;
  lines: LineItem[];
}

function generate(count: number, seed: number): RandomDocument[] {
  const next = random(seed);
  const pick = <T>(values: readonly T[]) => values[Math.floor(next() * values.length)];
  // A number below `max` with up to `decimals` decimals, as typed: 12.3456, 0.5, 7.
  const typed = (max: number, decimals: number) => {
    const places = Math.floor(next() * (decimals + 1));
    return Number((Math.floor(next() * max * 10 ** places) / 10 ** places).toFixed(places));
  };
  return Array.from({ length: count }, (_, n) => {
    const id = `r-${n}`;
    const lines = Array.from({ length: Math.floor(next() * 31) }, (_, position): LineItem => ({
      id: `${id}-${position}`,
      invoice_id: id,
      quote_id: null,
      purchase_order_id: null,
      product_id: null,
      item_description: `Line ${position}`,
      quantity: next() < 0.3 ? pick([1, 2, 4, 1.5, 18.5]) : typed(pick([10, 100, 1000]), 4),
      unit_price: typed(pick([100, 1000, 100000]), 4),
      unit: "",
      tax_rate: pick([0, 15, 14, 7.5]),
      is_tax_inclusive: next() < 0.5 ? 1 : 0,
      discount_percent: next() < 0.6 ? 0 : next() < 0.5 ? pick([2.5, 5, 10, 12.5, 33.33, 50, 100]) : typed(100, 2),
      sort_order: position,
      created_at: "2027-03-01T00:00:00.000Z",
    }));
    const discount = next() < 0.5 ? 0 : next() < 0.5 ? pick([5, 7.5, 10, 12.5, 100]) : typed(60, 2);
    return { id, discount, lines };
  });
}

// Rows a statement at a time, well under SQLite's limit on bound values.
function inserts(table: string, columns: readonly string[], rows: readonly SqlValue[][]): BatchStatement[] {
  const perStatement = Math.floor(30000 / columns.length);
  const statements: BatchStatement[] = [];
  for (let start = 0; start < rows.length; start += perStatement) {
    const chunk = rows.slice(start, start + perStatement);
    statements.push({
      sql: `INSERT INTO ${table} (${columns.join(", ")}) VALUES ${chunk.map(() => `(${columns.map(() => "?").join(",")})`).join(",")}`,
      params: chunk.flat(),
    });
  }
  return statements;
}

/** "R 26,389.29" or "-R 14.00" back to cents, from the printed text alone. */
const printedCents = (text: string) => (text.startsWith("-") ? -1 : 1) * Number(text.replace(/[^0-9]/g, ""));

const FIGURES = ["subtotal", "docDiscount", "taxableAmount", "taxTotal", "total"] as const;
type Figure = (typeof FIGURES)[number];

describe(`${COUNT} random documents (seed ${SEED})`, () => {
  const documents = generate(COUNT, SEED);
  const timeout = 60000 + COUNT * 5;

  beforeAll(async () => {
    const contactId = await resetWithAcme();
    const invoiceColumns = ["id", "number", "issue_date", "due_date", "contact_id", "discount_percent", "created_at", "updated_at"];
    const lineColumns = ["id", "invoice_id", "item_description", "quantity", "unit_price", "tax_rate", "is_tax_inclusive", "discount_percent", "sort_order", "created_at"];
    const now = "2027-03-01T00:00:00.000Z";
    const statements = [
      ...inserts("invoices", invoiceColumns, documents.map((doc) => [doc.id, doc.id, "2027-03-01", "2027-03-31", contactId, doc.discount, now, now])),
      ...inserts(
        "line_items",
        lineColumns,
        documents.flatMap((doc) =>
          doc.lines.map((l) => [l.id, doc.id, l.item_description, l.quantity, l.unit_price, l.tax_rate, l.is_tax_inclusive, l.discount_percent, l.sort_order, now]),
        ),
      ),
    ];
    for (let start = 0; start < statements.length; start += 20) await executeBatch(statements.slice(start, start + 20));
  }, timeout);

  it("the SQL sums give exactly the page's figures, in cents", async () => {
    const parent = { column: "invoice_id", alias: "i" } as const;
    const read = new Map<string, Record<Figure, number>>();
    const perRead = 2000;
    for (let offset = 0; offset < COUNT; offset += perRead) {
      const rows = await selectRows<{ id: string } & Record<Figure, number>>(
        `SELECT i.id, ${FIGURES.map((figure) => `${lineAmountSql(parent, figure)} AS ${figure}`).join(", ")} ` +
          "FROM invoices i ORDER BY i.rowid LIMIT ? OFFSET ?",
        [perRead, offset],
      );
      for (const row of rows) read.set(row.id, row);
    }
    const differing = documents.filter((doc) => {
      const cents = computeDocumentCents(doc.lines.map((l) => ({ ...l, is_tax_inclusive: l.is_tax_inclusive === 1 })), doc.discount);
      const sql = read.get(doc.id)!;
      return FIGURES.some((figure) => sql[figure] !== cents[figure]);
    });
    expect(differing.map((doc) => doc.id)).toEqual([]);
    expect(read.size).toBe(COUNT);

    // Every invoice is a draft without payments: the dashboard's Outstanding is their sum.
    const sum = documents.reduce((cents, doc) => cents + read.get(doc.id)!.total, 0);
    expect((await getDashboardStats()).outstanding).toBe(fromCents(sum));
  }, timeout);

  it("each document's printed lines add up to its printed Subtotal, and its printed totals to its Total", () => {
    const faults: string[] = [];
    for (const doc of documents) {
      const figures = printedFigures(doc.lines, doc.discount);
      const printed = (amount: number) => printedCents(formatMoney(amount, "ZAR"));
      const { subtotal, docDiscount, taxableAmount, taxTotal, total } = figures.totals;
      const lines = figures.rows.reduce((sum, row) => sum + printed(row.amount), 0);
      if (lines !== printed(subtotal)) faults.push(`${doc.id}: lines ${lines} ≠ subtotal ${printed(subtotal)}`);
      if (printed(subtotal) - printed(docDiscount) !== printed(taxableAmount)) faults.push(`${doc.id}: subtotal less discount ≠ taxable`);
      if (printed(taxableAmount) + printed(taxTotal) !== printed(total)) faults.push(`${doc.id}: taxable plus VAT ≠ total`);
      if (doc.discount === 0) {
        const parts = doc.lines.reduce((sum, l) => {
          const line = lineCents({ ...l, is_tax_inclusive: l.is_tax_inclusive === 1 });
          return sum + line.net + line.vat;
        }, 0);
        if (parts !== printed(total)) faults.push(`${doc.id}: lines' net and VAT ≠ total`);
      }
    }
    expect(faults).toEqual([]);
  });
});
