// Figures another program or an older build stored as no number: text ('abc', 'NaN'), a
// REAL beyond what the totals work out (1e308) or an infinity (the literal 9e999). Each
// counts as 0 on every surface, and the SQL sums (list, CSV, dashboard) come to the
// detail page's totals of the lines so counted, to the cent.
import { beforeEach, describe, expect, it } from "vitest";
import { countedFigure, countedFigureSql, executeSql, fromCents, newUuid, roundToCents, selectRows } from "@/data";
import { computeDocumentTotals, countStoredDocument, type LineItemInput, type RefusedField } from "@/documents";
import { getDashboardStats, getRecentInvoices } from "@/dashboard";
import { createInvoice, getInvoiceDetail, listInvoices, listInvoicesForExport } from "@/invoices";
import { createQuote, getQuoteDetail, listQuotes } from "@/quotes";
import { insertRow, invoiceInput, lineInput, quoteInput, resetWithAcme, SEED_TIMESTAMP } from "./fixtures";

describe("countedFigureSql is countedFigure of what the plugin hands on", () => {
  it("counts numbers within the bound and nothing else, NULL and blobs included", async () => {
    await executeSql("CREATE TABLE IF NOT EXISTS figure_probe (k INTEGER, v)");
    await executeSql("DELETE FROM figure_probe");
    // No column type: every value stays as stored, as another program's might.
    const literals = [
      ["12.5", 12.5],
      ["3", 3],
      ["100000000", 1e8],
      ["-100000000", -1e8],
      ["100000000.01", 0],
      ["1e308", 0],
      ["9e999", 0],
      ["-9e999", 0],
      ["NULL", 0],
      ["'abc'", 0],
      ["'NaN'", 0],
      ["'12abc'", 0],
      ["'5'", 0],
      ["x'3132'", 0],
    ] as const;
    for (const [k, [literal]] of literals.entries()) await executeSql(`INSERT INTO figure_probe (k, v) VALUES (${k}, ${literal})`);
    const rows = await selectRows<{ v: unknown; counted: number }>(`SELECT v, ${countedFigureSql("v")} AS counted FROM figure_probe ORDER BY k`);
    expect(rows.map((row) => row.counted)).toEqual(literals.map(([, counted]) => counted));
    expect(rows.map((row) => countedFigure(row.v))).toEqual(literals.map(([, counted]) => counted));
  });
});

// The invoice (and a quote with the same lines): its third line is the one a case spoils.
const LINES: LineItemInput[] = [
  lineInput("Consulting", { quantity: 2, unit_price: 100, discount_percent: 10 }),
  lineInput("Licence", { unit_price: 115, is_tax_inclusive: 1 }),
  lineInput("Widget", { quantity: 3, unit_price: 19.99, discount_percent: 2.5 }),
];
const DISCOUNT = 5;
const PAID = 25;
// A readable draft beside it, so that a sum that loses the readable part shows.
const READABLE: LineItemInput[] = [lineInput("Fitting", { quantity: 58, unit_price: 1000 })];

type Spoilt = RefusedField | "document discount" | "payment amount";
const SPOILT: Spoilt[] = ["quantity", "unit_price", "discount_percent", "tax_rate", "document discount", "payment amount"];
const BAD_LITERALS = ["'abc'", "'NaN'", "1e308", "9e999", "-9e999"];
const CASES = SPOILT.flatMap((spoilt) => BAD_LITERALS.map((literal) => ({ spoilt, literal })));

const cents = (amount: number) => roundToCents(amount);

async function spoil(spoilt: Spoilt, literal: string, invoiceId: string, quoteId: string): Promise<void> {
  if (spoilt === "document discount") {
    await executeSql(`UPDATE invoices SET discount_percent = ${literal} WHERE id = ?`, [invoiceId]);
    await executeSql(`UPDATE quotes SET discount_percent = ${literal} WHERE id = ?`, [quoteId]);
  } else if (spoilt === "payment amount") {
    await executeSql(
      `INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ${literal}, '2027-03-02', ?)`,
      [newUuid(), invoiceId, SEED_TIMESTAMP],
    );
  } else {
    await executeSql(`UPDATE line_items SET ${spoilt} = ${literal} WHERE item_description = 'Widget'`);
  }
}

let contactId = "";

beforeEach(async () => {
  contactId = await resetWithAcme();
});

describe("an unreadable stored figure counts as 0 on every surface", () => {
  it.each(CASES)("$spoilt stored as $literal", async ({ spoilt, literal }) => {
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: DISCOUNT }), LINES, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: DISCOUNT }), LINES, false);
    const readableId = await createInvoice(invoiceInput({ number: "INV-2", contact_id: contactId, issue_date: "2027-02-01" }), READABLE, false);
    await insertRow("payments", { id: newUuid(), invoice_id: invoiceId, amount: PAID, date: "2027-03-02", created_at: SEED_TIMESTAMP });
    await spoil(spoilt, literal, invoiceId, quoteId);

    // What the page works out: the spoilt figure as 0.
    const counted = LINES.map((line) => ({
      ...line,
      is_tax_inclusive: line.is_tax_inclusive === 1,
      ...(line.item_description === "Widget" && spoilt in line ? { [spoilt]: 0 } : {}),
    }));
    const expected = computeDocumentTotals(counted, spoilt === "document discount" ? 0 : DISCOUNT);
    const readable = computeDocumentTotals(READABLE.map((line) => ({ ...line, is_tax_inclusive: false })), 0);

    // The detail page, the preview and the PDF count the stored lines so, and name what counts as 0.
    const detail = await getInvoiceDetail(invoiceId);
    const shown = countStoredDocument(detail.lineItems, detail.inv!.discount_percent);
    expect(shown.totals).toEqual(expected);
    expect(shown.unreadable).toEqual(LINES.map((line) => (line.item_description === "Widget" && spoilt in line ? [spoilt] : [])));
    expect(shown.discountUnreadable).toBe(spoilt === "document discount");
    const quote = await getQuoteDetail(quoteId);
    expect(countStoredDocument(quote.lineItems, quote.quote!.discount_percent).totals).toEqual(expected);

    // The list, the CSV export and the quote list: the same figures, and what is owed.
    const owed = fromCents(cents(expected.total) - cents(PAID));
    const listed = (await listInvoices({ status: "all" })).data.find((row) => row.id === invoiceId)!;
    expect([listed.total, listed.outstanding]).toEqual([expected.total, owed]);
    const [exported] = (await listInvoicesForExport({ status: "all" })).filter((row) => row.number === "INV-1");
    expect([exported.subtotal_excl_vat, exported.vat_amount, exported.total, exported.outstanding]).toEqual([
      expected.taxableAmount,
      expected.taxTotal,
      expected.total,
      owed,
    ]);
    const [quoted] = (await listQuotes({ status: "all" })).data;
    expect(quoted.total).toEqual(expected.total);

    // The dashboard's SQL: the readable draft beside it counts in full.
    const stats = await getDashboardStats();
    expect(cents(stats.outstanding)).toBe(cents(owed) + cents(readable.total));
    const recent = await getRecentInvoices();
    expect(recent.map((row) => [row.id, cents(row.total_amount)])).toEqual(
      expect.arrayContaining([
        [invoiceId, cents(expected.total)],
        [readableId, cents(readable.total)],
      ]),
    );
  });
});
