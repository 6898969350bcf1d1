// The 50-line invoice of pdf-bench.mjs, and a set of documents that exercise the page
// breaks, built with the page's own document code and rendered in Node; bundled and run
// by pdf-profile.mjs.
import { renderPdfBytes, type DocumentPdfRequest } from "../../web/printing/pdf-render";
import { business, invoiceData, quoteData, storedLine } from "../../web/test/pdf-test-kit";

const BANK = { bank_name: "FNB", bank_account_number: "62000000001" };
const ALL_BANKING = { ...BANK, bank_branch_code: "250655", bank_account_type: "Cheque" };

function lines(count: number, description = (index: number) => `Consulting, phase ${index + 1}`) {
  return Array.from({ length: count }, (_, index) =>
    storedLine(description(index), 1 + (index % 4), 100 + index, { l: index % 3 ? 0 : 10, index }),
  );
}

/** The invoice of pdf-bench.mjs: `count` lines, 5 % off, banking in the footer. */
export function benchRequest(count: number): DocumentPdfRequest {
  return {
    kind: "invoice",
    props: {
      invoice: invoiceData({ number: `INV-${String(count).padStart(4, "0")}`, discount_percent: 5, issue_date: "2026-03-05", due_date: "2026-04-04" }),
      items: lines(count),
      business: business(BANK),
      pageSize: "A4",
    },
  };
}

const LONG = (index: number) =>
  index % 5 === 0
    ? `Site visit ${index + 1}: survey of the north boundary fence, replacement of 40 m of wire, two gate posts and the hinges, and a written report for the owner`
    : `Item ${index + 1}`;
const TERMS = Array.from({ length: 30 }, (_, i) => `Clause ${i + 1}: payment is due within thirty days of the invoice date; late payments carry interest at the prime rate.`).join("\n");

/** Documents whose pages and page breaks must come out the same whatever the render's tuning. */
export function variantRequests(): Record<string, DocumentPdfRequest> {
  const invoice = (count: number, extra: Parameters<typeof invoiceData>[0] = {}, pageSize = "A4", description?: (index: number) => string, biz = business(BANK)): DocumentPdfRequest => ({
    kind: "invoice",
    props: { invoice: invoiceData({ discount_percent: 5, ...extra }), items: lines(count, description), business: biz, pageSize, accentColor: "#007AFF" },
  });
  const quote = (count: number, extra: Parameters<typeof quoteData>[0] = {}, pageSize = "A4", description?: (index: number) => string): DocumentPdfRequest => ({
    kind: "quote",
    props: { quote: quoteData(extra), items: lines(count, description), business: business(BANK), pageSize },
  });
  const out: Record<string, DocumentPdfRequest> = { bench50: benchRequest(50), bench1: benchRequest(1) };
  for (const count of [0, 1, 8, 9, 10, 28, 29, 30, 50, 120]) out[`invoice-a4-${count}`] = invoice(count);
  for (const count of [6, 7, 25, 26, 50]) out[`invoice-letter-${count}`] = invoice(count, {}, "LETTER");
  out["invoice-long-40"] = invoice(40, { notes: "Thank you for your business.", terms_and_conditions: TERMS }, "A4", LONG);
  out["invoice-paid-terms-12"] = invoice(12, { status: "paid", paid_at: "2026-03-06", po_number: "PO-77", contact_vat_number: "4123", terms_and_conditions: TERMS }, "A4", undefined, business(ALL_BANKING));
  out["invoice-no-bank-30"] = invoice(30, { discount_percent: 0 }, "A4", undefined, business({ name: "" }));
  for (const count of [1, 12, 40, 50]) out[`quote-a4-${count}`] = quote(count, { discount_percent: 5, accepted_at: "2026-03-07" });
  out["quote-letter-long-35"] = quote(35, { notes: "Valid for thirty days.", terms_and_conditions: TERMS }, "LETTER", LONG);
  // Long documents: dozens of page breaks, in both sizes, with wrapping lines among them.
  for (const count of [200, 500, 1500]) out[`invoice-a4-${count}`] = invoice(count);
  for (const count of [500, 1500]) out[`invoice-letter-${count}`] = invoice(count, {}, "LETTER");
  out["invoice-long-600"] = invoice(600, { notes: "Thank you for your business.", terms_and_conditions: TERMS }, "A4", LONG);
  out["quote-a4-1500"] = quote(1500, { discount_percent: 5 });
  out["quote-letter-long-300"] = quote(300, { notes: "Valid for thirty days.", terms_and_conditions: TERMS }, "LETTER", LONG);
  return out;
}

export { renderPdfBytes };
