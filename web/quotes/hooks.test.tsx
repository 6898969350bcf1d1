// @vitest-environment jsdom
// What each quote write makes stale, run through the real SQL plugin.
import type { ReactNode } from "react";
import { beforeEach, expect, it, vi } from "vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import { deleteAllData, executeSql, newUuid } from "@/data";
import { useConvertQuoteToInvoice, useCreateQuote, useUpdateQuote } from "./hooks";
import type { QuoteInput } from "./types";

let contactId = "";

const input = (number: string): QuoteInput => ({
  number,
  status: "draft",
  issue_date: "2027-03-01",
  expiry_date: "2027-03-31",
  contact_id: contactId,
  currency: "ZAR",
  exchange_rate: 1,
  discount_percent: 0,
  discount_label: "Discount",
  notes: "",
  terms_and_conditions: "",
  reference: "",
});

beforeEach(async () => {
  await deleteAllData();
  contactId = newUuid();
  await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, 'Acme', ?, ?)", [
    contactId,
    "2020-01-01T00:00:00.000Z",
    "2020-01-01T00:00:00.000Z",
  ]);
});

it("create, update and convert invalidate their keys in order", async () => {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const spy = vi.spyOn(client, "invalidateQueries");
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const keys = () => spy.mock.calls.map(([filters]) => filters?.queryKey);
  const { result } = renderHook(
    () => ({ create: useCreateQuote(), update: useUpdateQuote(), convert: useConvertQuoteToInvoice() }),
    { wrapper },
  );

  let id = "";
  await act(async () => {
    id = await result.current.create.mutateAsync({ data: input("Q-1"), lineItems: [], incrementNumber: true });
  });
  expect(keys()).toEqual([["quotes"], ["quote-detail", id], ["next-quote-number"]]);

  spy.mockClear();
  await act(() => result.current.update.mutateAsync({ id, data: input("Q-1b"), lineItems: [] }));
  expect(keys()).toEqual([["quotes"], ["quote-detail", id], ["quote-edit", id], ["next-quote-number"]]);

  spy.mockClear();
  let invoiceId = "";
  await act(async () => {
    invoiceId = await result.current.convert.mutateAsync(id);
  });
  expect(keys()).toEqual([
    ["quotes"],
    ["quote-detail", id],
    ["quote-edit", id],
    ["invoices"],
    ["invoice-detail", invoiceId],
    ["next-invoice-number"],
    ["dashboard-stats"],
  ]);

  // A failed write makes nothing stale.
  spy.mockClear();
  await act(async () => {
    await expect(result.current.convert.mutateAsync(id)).rejects.toBeTruthy();
  });
  expect(keys()).toEqual([]);
});
