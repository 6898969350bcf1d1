// @vitest-environment jsdom
// The business's lines under its name on both previews, as the printed documents have
// them (pdf-documents.test holds the PDFs to the same table). Runs of spaces read as
// one, as the web view shows them and as pdftotext gives them.
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { installLayoutShims } from "@/test/jsdom-layout";
import { InvoicePreview } from "./invoice-preview";
import { business, invoiceData, quoteData, SUPPLIER_CASES, WORKED_ITEMS } from "@/test/pdf-test-kit";
import { QuotePreview } from "./quote-preview";

beforeAll(() => installLayoutShims());
afterEach(cleanup);

describe.each([
  ["invoice", (biz: ReturnType<typeof business>) => <InvoicePreview invoice={invoiceData()} items={WORKED_ITEMS} business={biz} />],
  ["quote", (biz: ReturnType<typeof business>) => <QuotePreview quote={quoteData()} items={WORKED_ITEMS} business={biz} />],
])("the %s preview's header", (_kind, preview) => {
  it.each(SUPPLIER_CASES)("with $name", ({ fields, header }) => {
    const { container } = render(preview(business(fields)));
    const shown = [...container.querySelectorAll('[data-preview="business"] > *')].map((line) => line.textContent?.replace(/\s+/g, " "));
    expect(shown).toEqual(header);
  });
});

describe("the invoice preview's heading", () => {
  it.each([
    ["4123456789", "TAX INVOICE"],
    ["", "INVOICE"],
  ])("with the VAT number %j reads %s; a quote keeps its own", (taxNumber, heading) => {
    const { container } = render(<InvoicePreview invoice={invoiceData()} items={WORKED_ITEMS} business={business({ tax_number: taxNumber })} />);
    expect(container.querySelector('[data-preview="heading"]')?.textContent).toBe(heading);
    cleanup();
    const quote = render(<QuotePreview quote={quoteData()} items={WORKED_ITEMS} business={business({ tax_number: taxNumber })} />);
    expect(quote.container.querySelector('[data-preview="heading"]')?.textContent).toBe("Quote");
  });
});

describe("the previews' amounts", () => {
  it.each([
    ["invoice", () => <InvoicePreview invoice={invoiceData()} items={WORKED_ITEMS} business={business()} />],
    ["quote", () => <QuotePreview quote={quoteData()} items={WORKED_ITEMS} business={business()} />],
  ])("of the %s stay on one line: the number cells and every total", (_kind, preview) => {
    const { container } = render(preview());
    const numberCells = [...container.querySelectorAll<HTMLElement>('[data-preview="lines"] tbody td:not(:first-child)')];
    const totals = [...container.querySelectorAll<HTMLElement>('[data-preview="totals"] [data-money]')];
    expect(numberCells.length).toBeGreaterThan(0);
    expect(totals.length).toBeGreaterThanOrEqual(3);
    for (const element of [...numberCells, ...totals]) expect(element.style.whiteSpace).toBe("nowrap");
  });
});
