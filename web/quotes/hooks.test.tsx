// @vitest-environment jsdom
// What each quote write makes stale, run through the real SQL plugin.
import { beforeEach, expect, it } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { quoteInput, resetWithAcme, watchInvalidations } from "@/test/fixtures";
import { useConvertQuoteToInvoice, useCreateQuote, useUpdateQuote } from "./hooks";

let contactId = "";

const input = (number: string) => quoteInput({ number, contact_id: contactId });

beforeEach(async () => {
  contactId = await resetWithAcme();
});

it("create, update and convert invalidate their keys in order", async () => {
  const { wrapper, keys, reset } = watchInvalidations();
  const { result } = renderHook(
    () => ({ create: useCreateQuote(), update: useUpdateQuote(), convert: useConvertQuoteToInvoice() }),
    { wrapper },
  );

  let id = "";
  await act(async () => {
    id = await result.current.create.mutateAsync({ data: input("Q-1"), lineItems: [], incrementNumber: true });
  });
  expect(keys()).toEqual([["quotes"], ["quote-detail", id], ["next-quote-number"], ["dashboard-stats"], ["recent-invoices"]]);

  reset();
  await act(() => result.current.update.mutateAsync({ id, data: input("Q-1b"), lineItems: [] }));
  expect(keys()).toEqual([["quotes"], ["quote-detail", id], ["quote-edit", id], ["next-quote-number"], ["dashboard-stats"], ["recent-invoices"]]);

  reset();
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
    ["recent-invoices"],
  ]);

  // A failed write makes nothing stale.
  reset();
  await act(async () => {
    await expect(result.current.convert.mutateAsync(id)).rejects.toBeTruthy();
  });
  expect(keys()).toEqual([]);
});
