// @vitest-environment jsdom
// Every invoice and quote write refreshes the dashboard's figures and recent list at
// once, through the real SQL plugin, with reads kept fresh for 30 s as in the program.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { createInvoice, useCreateInvoice, useMarkInvoicePaid, useUpdateInvoice, useVoidInvoice } from "@/invoices";
import { createQuote, useConvertQuoteToInvoice, useCreateQuote, useUpdateQuote } from "@/quotes";
import { invoiceInput, lineInput, quoteInput, resetWithAcme, testQueryClient, withQueryClient } from "@/test/fixtures";
import { useDashboardStats, useRecentInvoices } from "./hooks";

let contactId = "";
const LINES = [lineInput("Work", { unit_price: 100 })];
const invoice = (overrides = {}) => invoiceInput({ number: "INV-1", contact_id: contactId, status: "sent", ...overrides });
const quote = (overrides = {}) => quoteInput({ number: "Q-1", contact_id: contactId, status: "sent", ...overrides });

function renderDashboardWith() {
  const client = testQueryClient({ staleTime: 30_000 });
  return renderHook(
    () => ({
      stats: useDashboardStats().data,
      recent: useRecentInvoices().data,
      createInvoice: useCreateInvoice(),
      updateInvoice: useUpdateInvoice(),
      markPaid: useMarkInvoicePaid(),
      voidInvoice: useVoidInvoice(),
      createQuote: useCreateQuote(),
      updateQuote: useUpdateQuote(),
      convertQuote: useConvertQuoteToInvoice(),
    }),
    { wrapper: withQueryClient(client) },
  );
}

type View = ReturnType<typeof renderDashboardWith>["result"]["current"];

interface Case {
  write: string;
  /** What the book holds before the dashboard first reads it; returns the id the write works on. */
  seed: () => Promise<string>;
  run: (view: View, id: string) => Promise<unknown>;
  /** The dashboard after the write, as figures and recent invoice numbers with statuses. */
  after: { outstanding: number; monthRevenue: number; pendingQuotes: number; recent: string[] };
}

const CASES: Case[] = [
  {
    write: "creating an invoice",
    seed: async () => "",
    run: (v) => v.createInvoice.mutateAsync({ data: invoice(), lineItems: LINES, incrementNumber: false }),
    after: { outstanding: 115, monthRevenue: 0, pendingQuotes: 0, recent: ["INV-1 sent"] },
  },
  {
    write: "updating an invoice",
    seed: () => createInvoice(invoice(), LINES, false),
    run: (v, id) => v.updateInvoice.mutateAsync({ id, data: invoice({ number: "INV-9", discount_percent: 10 }), lineItems: LINES }),
    after: { outstanding: 103.5, monthRevenue: 0, pendingQuotes: 0, recent: ["INV-9 sent"] },
  },
  {
    write: "marking an invoice paid",
    seed: () => createInvoice(invoice(), LINES, false),
    run: (v, id) => v.markPaid.mutateAsync(id),
    after: { outstanding: 0, monthRevenue: 115, pendingQuotes: 0, recent: ["INV-1 paid"] },
  },
  {
    write: "voiding an invoice",
    seed: () => createInvoice(invoice(), LINES, false),
    run: (v, id) => v.voidInvoice.mutateAsync(id),
    after: { outstanding: 0, monthRevenue: 0, pendingQuotes: 0, recent: [] },
  },
  {
    write: "creating a quote",
    seed: async () => "",
    run: (v) => v.createQuote.mutateAsync({ data: quote(), lineItems: LINES, incrementNumber: false }),
    after: { outstanding: 0, monthRevenue: 0, pendingQuotes: 1, recent: [] },
  },
  {
    write: "updating a quote",
    seed: () => createQuote(quote(), LINES, false),
    run: (v, id) => v.updateQuote.mutateAsync({ id, data: quote({ status: "accepted" }), lineItems: LINES }),
    after: { outstanding: 0, monthRevenue: 0, pendingQuotes: 0, recent: [] },
  },
  {
    write: "converting a quote",
    seed: () => createQuote(quote(), LINES, false),
    run: (v, id) => v.convertQuote.mutateAsync(id),
    after: { outstanding: 115, monthRevenue: 0, pendingQuotes: 0, recent: ["INV-0001 draft"] },
  },
];

beforeEach(async () => {
  contactId = await resetWithAcme();
});

afterEach(cleanup);

describe("the dashboard after a write", () => {
  it.each(CASES)("$write refreshes the figures and the recent list", async ({ seed, run, after }) => {
    const id = await seed();
    const { result } = renderDashboardWith();
    await waitFor(() => expect(result.current.stats && result.current.recent).toBeTruthy());

    await act(() => run(result.current, id));
    const shown = () => ({
      outstanding: Math.round(result.current.stats!.outstanding * 100) / 100,
      monthRevenue: Math.round(result.current.stats!.monthRevenue * 100) / 100,
      pendingQuotes: result.current.stats!.pendingQuotes,
      recent: result.current.recent!.map((row) => `${row.number} ${row.status}`),
    });
    await waitFor(() => expect(shown()).toEqual(after));
  });
});
