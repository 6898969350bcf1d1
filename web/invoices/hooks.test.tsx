// @vitest-environment jsdom
// What each invoice write makes stale, run through the real SQL plugin.
import { beforeEach, describe, expect, it } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { invoiceInput, resetWithAcme, watchInvalidations } from "@/test/fixtures";
import { useCreateInvoice, useMarkInvoicePaid, useUpdateInvoice, useVoidInvoice } from "./hooks";

let contactId = "";

const input = (number: string) => invoiceInput({ number, contact_id: contactId });

beforeEach(async () => {
  contactId = await resetWithAcme();
});

describe("invoice mutations invalidate their keys in order", () => {
  it("create, update, mark paid and void", async () => {
    const { wrapper, keys, reset } = watchInvalidations();
    const { result } = renderHook(
      () => ({ create: useCreateInvoice(), update: useUpdateInvoice(), paid: useMarkInvoicePaid(), void: useVoidInvoice() }),
      { wrapper },
    );

    let id = "";
    await act(async () => {
      id = await result.current.create.mutateAsync({ data: input("INV-1"), lineItems: [], incrementNumber: true });
    });
    expect(keys()).toEqual([["invoices"], ["invoice-detail", id], ["next-invoice-number"], ["dashboard-stats"], ["recent-invoices"]]);

    reset();
    await act(() => result.current.update.mutateAsync({ id, data: input("INV-1"), lineItems: [] }));
    expect(keys()).toEqual([["invoices"], ["invoice-detail", id], ["invoice-edit", id], ["next-invoice-number"], ["dashboard-stats"], ["recent-invoices"]]);

    // An edit form read before the payment must not keep the old status.
    reset();
    await act(() => result.current.paid.mutateAsync(id));
    expect(keys()).toEqual([["invoice-detail", id], ["invoices"], ["dashboard-stats"], ["invoice-edit", id], ["recent-invoices"]]);

    reset();
    await act(() => result.current.update.mutateAsync({ id, data: input("INV-1"), lineItems: [] }));
    reset();
    await act(() => result.current.void.mutateAsync(id));
    expect(keys()).toEqual([["invoice-detail", id], ["invoices"], ["dashboard-stats"], ["recent-invoices"]]);
  });

  it("a failed write invalidates nothing", async () => {
    const { wrapper, keys } = watchInvalidations();
    const { result } = renderHook(() => useCreateInvoice(), { wrapper });
    await act(async () => {
      await expect(
        result.current.mutateAsync({ data: { ...input("X"), contact_id: null }, lineItems: [], incrementNumber: true }),
      ).rejects.toThrow();
    });
    expect(keys()).toEqual([]);
  });
});
