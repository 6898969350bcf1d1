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
