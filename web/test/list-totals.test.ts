// The list reads, the CSV export and the dashboard sum line amounts in SQL; the detail
// pages and the documents use `computeDocumentTotals`. Both must give the same figures.
import { beforeEach, describe, expect, it } from "vitest";
import { computeDocumentTotals, toDisplayLines } from "@/documents";
import { getDashboardStats, getRecentInvoices } from "@/dashboard";
import { getInvoiceDetail, createInvoice, listInvoices, listInvoicesForExport, markInvoicePaid } from "@/invoices";
import { createQuote, getQuoteDetail, listQuotes } from "@/quotes";
import { FIGURE_CASES } from "./figure-cases";
import { invoiceInput, quoteInput, resetWithAcme } from "./fixtures";

let contactId = "";

beforeEach(async () => {
  contactId = await resetWithAcme();
});

describe("list, export and dashboard totals equal computeDocumentTotals", () => {
  it.each(FIGURE_CASES)("$name", async ({ lines, discount }) => {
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
