// @vitest-environment jsdom
// One arithmetic on every surface: for each document, each figure reads the same on
// the detail page, in the list, in the CSV and in the preview as the totals rule gives
// it (the PDF, rendered in Node, is held to the same figures in pdf-documents.test).
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, render, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { getBusinessProfile } from "@/data";
import { buildInvoicesCsv, createInvoice, getInvoiceDetail, listInvoicesForExport, toInvoiceDocument } from "@/invoices";
import { InvoiceDetailPage } from "@/invoices/invoice-detail-page";
import { InvoicesPage } from "@/invoices/invoices-page";
import { createQuote, getQuoteDetail, toQuoteDocument } from "@/quotes";
import { QuoteDetailPage } from "@/quotes/quote-detail-page";
import { QuotesPage } from "@/quotes/quotes-page";
import { installLayoutShims } from "@/test/jsdom-layout";
import { invoiceInput, quoteInput, resetWithAcme, testQueryClient, withQueryClient } from "@/test/fixtures";
import { FIGURE_CASES, amount, expectedFigures, type Figures } from "@/test/figure-cases";
import { InvoicePreview } from "@/printing/invoice-preview";
import { QuotePreview } from "@/printing/quote-preview";

function Detail({ path, page }: { path: string; page: "invoice" | "quote" }) {
  return (
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/invoices/:id" element={<InvoiceDetailPage />} />
        <Route path="/quotes/:id" element={<QuoteDetailPage />} />
        <Route path="/invoices" element={page === "invoice" ? <InvoicesPage /> : null} />
        <Route path="/quotes" element={<QuotesPage />} />
      </Routes>
    </MemoryRouter>
  );
}

const show = (path: string, page: "invoice" | "quote") => render(<Detail path={path} page={page} />, { wrapper: withQueryClient(testQueryClient()) });

async function detailFigures(path: string, page: "invoice" | "quote", totalLabel: string): Promise<Figures> {
  show(path, page);
  await waitFor(() => {
    if (!document.querySelector(`[data-total="${totalLabel}"]`)) throw new Error("not shown yet");
  });
  const row = (label: string) => document.querySelector(`[data-total="${label}"] span:last-child`)?.textContent ?? undefined;
  const figures = {
    subtotal: amount(row("Subtotal (excl. VAT)")),
    discount: amount(document.querySelector('[data-total^="Discount"] span:last-child')?.textContent ?? undefined),
    taxable: amount(row("Taxable Amount")),
    vat: amount(row("VAT")),
    total: amount(row(totalLabel)),
  };
  cleanup();
  return figures;
}

async function listFigures(path: string, rowSelector: string): Promise<Figures> {
  show(path, path === "/invoices" ? "invoice" : "quote");
  const cell = await waitFor(() => {
    const found = document.querySelector(`${rowSelector} [data-col="total"]`);
    if (!found) throw new Error("no row yet");
    return found;
  });
  const outstanding = document.querySelector(`${rowSelector} [data-col="outstanding"]`)?.textContent ?? undefined;
  const figures: Figures = { total: amount(cell.textContent ?? "") };
  if (outstanding !== undefined) figures.outstanding = amount(outstanding);
  cleanup();
  return figures;
}

function previewFigures(): Figures {
  const spans = [...document.querySelectorAll('[data-preview="totals"] span')].map((span) => span.textContent ?? "");
  const after = (pattern: RegExp) => amount(spans[spans.findIndex((text) => pattern.test(text)) + 1]);
  const figures = {
    subtotal: after(/^Subtotal$/),
    discount: after(/^(Less: )?Discount/),
    taxable: after(/^Taxable Amount$/),
    vat: after(/^VAT/),
    total: after(/^Total( Due)?$/),
  };
  cleanup();
  return figures;
}

/** Keeps the figures both surfaces show; one that is absent on one side is not compared. */
function common(a: Figures, b: Figures): [Figures, Figures] {
  const keys = (Object.keys(a) as (keyof Figures)[]).filter((key) => a[key] && b[key]);
  return [Object.fromEntries(keys.map((k) => [k, a[k]])), Object.fromEntries(keys.map((k) => [k, b[k]]))];
}

beforeAll(() => installLayoutShims());
afterEach(() => cleanup());

let contactId = "";
beforeEach(async () => {
  contactId = await resetWithAcme();
});

describe.each(FIGURE_CASES)("$name", ({ discount, lines, pinned }) => {
  it("the invoice reads the same on the detail page, in the list, in the CSV and in the preview", async () => {
    const id = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: discount }), lines, false);
    const detail = await getInvoiceDetail(id);
    const business = (await getBusinessProfile())!;

    const expected = expectedFigures(detail.lineItems, discount);
    expect(expected).toMatchObject(pinned ?? {});

    const onDetail = await detailFigures(`/invoices/${id}`, "invoice", "Total Due");
    const inList = await listFigures("/invoices", `tr[data-invoice-id="${id}"]`);
    const [header, row] = buildInvoicesCsv(await listInvoicesForExport({ status: "all" })).split("\r\n").map((line) => line.split(","));
    const csv = Object.fromEntries(header.map((name, index) => [name, row[index]]));
    const inCsv: Figures = { taxable: csv["Subtotal Excl VAT"], vat: csv["VAT Amount"], total: csv["Total Incl VAT"], outstanding: csv.Outstanding };
    render(<InvoicePreview invoice={toInvoiceDocument(detail.inv!)} items={detail.lineItems} business={business} />);
    const inPreview = previewFigures();

    // Nothing is paid yet: the whole total is outstanding.
    const reference = { ...expected, outstanding: expected.total };
    for (const [surface, figures] of Object.entries({ detail: onDetail, list: inList, csv: inCsv, preview: inPreview })) {
      const [want, got] = common(reference, figures);
      expect({ surface, ...got }).toEqual({ surface, ...want });
    }
  });

  it("the quote reads the same on the detail page, in the list and in the preview", async () => {
    const id = await createQuote(quoteInput({ contact_id: contactId, discount_percent: discount }), lines, false);
    const detail = await getQuoteDetail(id);
    const business = (await getBusinessProfile())!;

    const expected = expectedFigures(detail.lineItems, discount);

    const onDetail = await detailFigures(`/quotes/${id}`, "quote", "Total");
    const inList = await listFigures("/quotes", "tr[data-quote-id]");
    render(<QuotePreview quote={toQuoteDocument(detail.quote!)} items={detail.lineItems} business={business} />);
    const inPreview = previewFigures();

    for (const [surface, figures] of Object.entries({ detail: onDetail, list: inList, preview: inPreview })) {
      const [want, got] = common(expected, figures);
      expect({ surface, ...got }).toEqual({ surface, ...want });
    }
  });
});
