// The list reads, the CSV export and the dashboard sum line amounts in SQL; the detail
// pages and the documents use `computeDocumentTotals`. Both must give the same figures.
import { beforeEach, describe, expect, it } from "vitest";
import { computeDocumentTotals, toDisplayLines, type LineItemInput } from "@/documents";
import { getDashboardStats, getRecentInvoices } from "@/dashboard";
import { getInvoiceDetail, createInvoice, listInvoices, listInvoicesForExport, markInvoicePaid } from "@/invoices";
import { createQuote, getQuoteDetail, listQuotes } from "@/quotes";
import { WORKED_LINES, invoiceInput, lineInput, quoteInput, resetWithAcme } from "./fixtures";

let contactId = "";

beforeEach(async () => {
  contactId = await resetWithAcme();
});

const CASES: { name: string; lines: LineItemInput[]; discount: number }[] = [
  {
    name: "exclusive prices",
    lines: [lineInput("Design", { quantity: 3, unit_price: 120 }), lineInput("Zero rated", { unit_price: 80, tax_rate: 0 })],
    discount: 0,
  },
  {
    name: "inclusive prices",
    lines: [lineInput("Licence", { unit_price: 115, is_tax_inclusive: 1 }), lineInput("Seats", { quantity: 7, unit_price: 33.33, is_tax_inclusive: 1 })],
    discount: 0,
  },
  { name: "a line discount", lines: [lineInput("Consulting", { quantity: 2, unit_price: 100, discount_percent: 12.5 })], discount: 0 },
  { name: "a document discount", lines: WORKED_LINES, discount: 7.5 },
  { name: "no lines", lines: [], discount: 10 },
];

describe("list, export and dashboard totals equal computeDocumentTotals", () => {
  it.each(CASES)("$name", async ({ lines, discount }) => {
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: discount }), lines, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: discount }), lines, false);

    const invoiceTotals = computeDocumentTotals(toDisplayLines((await getInvoiceDetail(invoiceId)).lineItems), discount);
    const quoteTotals = computeDocumentTotals(toDisplayLines((await getQuoteDetail(quoteId)).lineItems), discount);
    const [listed] = (await listInvoices({ status: "all" })).data;
    const [exported] = await listInvoicesForExport({ status: "all" });
    const [quoted] = (await listQuotes({ status: "all" })).data;

    expect(listed.total).toBeCloseTo(invoiceTotals.total, 9);
    expect(exported.subtotal_excl_vat).toBeCloseTo(invoiceTotals.taxableAmount, 9);
    expect(exported.vat_amount).toBeCloseTo(invoiceTotals.taxTotal, 9);
    expect(exported.total).toBeCloseTo(invoiceTotals.total, 9);
    expect(quoted.total).toBeCloseTo(quoteTotals.total, 9);
    // Both kinds store the same lines, so they come to the same figures.
    expect(quoteTotals).toEqual(invoiceTotals);
    if (lines.length === 0) expect([listed.total, exported.vat_amount, quoted.total]).toEqual([0, 0, 0]);

    // The start page: unpaid, then paid this month.
    const [recent] = await getRecentInvoices();
    expect(recent.total_amount).toBeCloseTo(invoiceTotals.total, 9);
    expect((await getDashboardStats()).outstanding).toBeCloseTo(invoiceTotals.total, 9);
    await markInvoicePaid(invoiceId);
    expect((await getDashboardStats()).monthRevenue).toBeCloseTo(invoiceTotals.total, 9);
  });
});
