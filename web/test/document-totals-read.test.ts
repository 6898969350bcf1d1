// Figures of stored documents in bulk (lists, exports) and in SQL (dashboard sums): both
// give exactly what `computeDocumentTotals` gives the detail page, not merely close.
import { beforeEach, describe, expect, it } from "vitest";
import { selectRows } from "@/data";
import { computeDocumentCents, computeDocumentTotals, lineAmountSql, readDocumentTotals, toDisplayLines } from "@/documents";
import { createInvoice, getInvoiceDetail } from "@/invoices";
import { createQuote, getQuoteDetail } from "@/quotes";
import { FIGURE_CASES } from "./figure-cases";
import { invoiceInput, lineInput, quoteInput, resetWithAcme } from "./fixtures";

let contactId = "";
beforeEach(async () => {
  contactId = await resetWithAcme();
});

describe.each(FIGURE_CASES)("$name", ({ discount, lines }) => {
  it("readDocumentTotals and lineAmountSql equal the detail page's totals exactly", async () => {
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: discount }), lines, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: discount }), lines, false);
    const detail = computeDocumentTotals(toDisplayLines((await getInvoiceDetail(invoiceId)).lineItems), discount);
    expect(computeDocumentTotals(toDisplayLines((await getQuoteDetail(quoteId)).lineItems), discount)).toEqual(detail);

    const read = await readDocumentTotals("invoice_id", [{ id: invoiceId, discount_percent: discount }]);
    expect(read.get(invoiceId)).toEqual(detail);
    expect((await readDocumentTotals("quote_id", [{ id: quoteId, discount_percent: discount }])).get(quoteId)).toEqual(detail);

    const parent = { column: "invoice_id", alias: "i" } as const;
    const figures = ["subtotal", "docDiscount", "taxableAmount", "taxTotal", "total"] as const;
    const [sql] = await selectRows<Record<(typeof figures)[number], number>>(
      `SELECT ${figures.map((figure) => `${lineAmountSql(parent, figure)} AS ${figure}`).join(", ")} FROM invoices i WHERE i.id = ?`,
      [invoiceId],
    );
    const cents = computeDocumentCents(toDisplayLines((await getInvoiceDetail(invoiceId)).lineItems), discount);
    expect(sql).toEqual(Object.fromEntries(figures.map((figure) => [figure, cents[figure]])));
  });
});

it("readDocumentTotals keeps documents apart, gives zeros without lines and reads more ids than one statement binds", async () => {
  const ids: string[] = [];
  for (let n = 0; n < 3; n++) {
    ids.push(await createInvoice(invoiceInput({ number: `INV-${n}`, contact_id: contactId, discount_percent: n }), n ? [lineInput("x", { unit_price: 10 * n })] : [], false));
  }
  const unknown = Array.from({ length: 1200 }, (_, n) => ({ id: `missing-${n}`, discount_percent: 0 }));
  const totals = await readDocumentTotals("invoice_id", [...unknown, ...ids.map((id, n) => ({ id, discount_percent: n }))]);
  expect(totals.size).toBe(1203);
  // 10 less 1 % is 9.90, VAT 1.485 rounds to 1.49; 20 less 2 % is 19.60, VAT 2.94.
  expect(ids.map((id) => totals.get(id)!.total)).toEqual([0, 11.39, 22.54]);
  expect(totals.get("missing-7")!.total).toBe(0);
});
