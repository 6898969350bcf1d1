// @vitest-environment jsdom
// A line whose stored figure cannot be read ('abc', 'NaN', 1e308, an infinity) is shown
// with that figure counted as 0 and marked, on the detail pages and in the previews, so
// that the user knows what to correct; no NaN or Infinity shows anywhere.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, render, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { executeSql, formatMoney, getBusinessProfile } from "@/data";
import { computeDocumentTotals, UNREADABLE_FIGURE, type LineItemInput } from "@/documents";
import { createInvoice, getInvoiceDetail, toInvoiceDocument } from "@/invoices";
import { InvoiceDetailPage } from "@/invoices/invoice-detail-page";
import { createQuote, getQuoteDetail, toQuoteDocument } from "@/quotes";
import { QuoteDetailPage } from "@/quotes/quote-detail-page";
import { InvoicePreview } from "@/printing/invoice-preview";
import { QuotePreview } from "@/printing/quote-preview";
import { installLayoutShims } from "@/test/jsdom-layout";
import { invoiceInput, lineInput, quoteInput, resetWithAcme, testQueryClient, withQueryClient } from "@/test/fixtures";

const LINES: LineItemInput[] = [
  lineInput("Consulting", { quantity: 2, unit_price: 100, discount_percent: 10 }),
  lineInput("Widget", { quantity: 3, unit_price: 19.99, discount_percent: 2.5 }),
];

// The spoilt figure, its literal, its name in the note, and the detail page's column (0-based) that shows a dash.
const CASES = [
  { field: "quantity", literal: "'abc'", name: "quantity", column: 1 },
  { field: "unit_price", literal: "9e999", name: "unit price", column: 2 },
  { field: "discount_percent", literal: "'NaN'", name: "line discount", column: 4 },
  { field: "tax_rate", literal: "1e308", name: "VAT rate", column: 5 },
] as const;

const NOT_A_FIGURE = /NaN|Infinity|e\+/;

beforeAll(() => installLayoutShims());
afterEach(() => cleanup());

let contactId = "";
beforeEach(async () => {
  contactId = await resetWithAcme();
});

function showDetail(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/invoices/:id" element={<InvoiceDetailPage />} />
        <Route path="/quotes/:id" element={<QuoteDetailPage />} />
      </Routes>
    </MemoryRouter>,
    { wrapper: withQueryClient(testQueryClient()) },
  );
}

const totalShown = (label: string) => document.querySelector(`[data-total="${label}"] span:last-child`)?.textContent;

describe.each(CASES)("a line with its $field stored as $literal", ({ field, literal, name, column }) => {
  const counted = LINES.map((line) => ({ ...line, is_tax_inclusive: false, ...(line.item_description === "Widget" ? { [field]: 0 } : {}) }));
  const expected = computeDocumentTotals(counted, 5);

  it("the invoice and quote detail pages mark the line, show a dash for the figure and count it as 0", async () => {
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: 5 }), LINES, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: 5 }), LINES, false);
    await executeSql(`UPDATE line_items SET ${field} = ${literal} WHERE item_description = 'Widget'`);

    for (const [path, totalLabel] of [[`/invoices/${invoiceId}`, "Total Due"], [`/quotes/${quoteId}`, "Total"]]) {
      showDetail(path);
      const row = await waitFor(() => {
        const found = document.querySelector<HTMLTableRowElement>("tr[data-unreadable-figures]");
        if (!found || !totalShown(totalLabel)) throw new Error("not shown yet");
        return found;
      });
      expect(document.querySelectorAll("tr[data-unreadable-figures]")).toHaveLength(1);
      expect(row.dataset.unreadableFigures).toBe(field);
      expect(row.cells[0].textContent).toBe(`Widget${UNREADABLE_FIGURE}: ${name}`);
      expect(row.cells[column].textContent).toBe("\u2014");
      expect(row.cells[column].querySelector("[data-unreadable]")).not.toBeNull();
      expect(totalShown(totalLabel)).toBe(formatMoney(expected.total));
      expect(document.body.textContent).not.toMatch(NOT_A_FIGURE);
      cleanup();
    }
  });

  it("the invoice and quote previews mark the line and count the figure as 0", async () => {
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: 5 }), LINES, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: 5 }), LINES, false);
    await executeSql(`UPDATE line_items SET ${field} = ${literal} WHERE item_description = 'Widget'`);
    const business = (await getBusinessProfile())!;
    const invoice = await getInvoiceDetail(invoiceId);
    const quote = await getQuoteDetail(quoteId);

    for (const preview of [
      <InvoicePreview key="invoice" invoice={toInvoiceDocument(invoice.inv!)} items={invoice.lineItems} business={business} />,
      <QuotePreview key="quote" quote={toQuoteDocument(quote.quote!)} items={quote.lineItems} business={business} />,
    ]) {
      render(preview);
      const marked = document.querySelectorAll<HTMLTableRowElement>('[data-preview="lines"] tr[data-unreadable-figures]');
      expect(marked).toHaveLength(1);
      expect(marked[0].cells[0].textContent).toBe(`Widget${UNREADABLE_FIGURE}: ${name}`);
      const totals = document.querySelector('[data-preview="totals"]')!.textContent!;
      expect(totals).toContain(formatMoney(expected.total));
      expect(document.body.textContent).not.toMatch(NOT_A_FIGURE);
      cleanup();
    }
  });
});

it("a stored document discount that cannot be read counts as 0 and is marked on the detail page and the preview", async () => {
  const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: 5 }), LINES, false);
  await executeSql("UPDATE invoices SET discount_percent = 'abc' WHERE id = ?", [invoiceId]);
  const expected = computeDocumentTotals(LINES.map((line) => ({ ...line, is_tax_inclusive: false })), 0);

  showDetail(`/invoices/${invoiceId}`);
  await waitFor(() => {
    if (!totalShown("Total Due")) throw new Error("not shown yet");
  });
  expect(document.querySelector('[data-total^="Discount"]')!.textContent).toBe(`Discount (\u2014%)${formatMoney(0)}`);
  expect(document.querySelector('[data-totals="document"] [data-unreadable]')!.textContent).toBe(`${UNREADABLE_FIGURE}: discount`);
  expect(totalShown("Total Due")).toBe(formatMoney(expected.total));
  expect(document.body.textContent).not.toMatch(/NaN|Infinity|abc/);
  cleanup();

  const invoice = await getInvoiceDetail(invoiceId);
  render(<InvoicePreview invoice={toInvoiceDocument(invoice.inv!)} items={invoice.lineItems} business={(await getBusinessProfile())!} />);
  const totals = document.querySelector('[data-preview="totals"]')!.textContent!;
  expect(totals).toContain(`Discount: ${UNREADABLE_FIGURE.toLowerCase()}\u2014`);
  expect(totals).toContain(formatMoney(expected.total));
  expect(document.body.textContent).not.toMatch(/NaN|Infinity|abc/);
});
