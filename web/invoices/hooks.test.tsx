// @vitest-environment jsdom
// What each invoice write makes stale, run through the real SQL plugin.
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import { deleteAllData, executeSql, newUuid } from "@/data";
import { useCreateInvoice, useMarkInvoicePaid, useUpdateInvoice, useVoidInvoice } from "./hooks";
import type { InvoiceInput } from "./types";

let contactId = "";

function input(number: string): InvoiceInput {
  return {
    number,
    status: "draft",
    issue_date: "2027-03-01",
    due_date: "2027-03-31",
    contact_id: contactId,
    currency: "ZAR",
    exchange_rate: 1,
    discount_percent: 0,
    discount_label: "Discount",
    notes: "",
    terms_and_conditions: "",
    po_number: "",
    reference: "",
  };
}

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const spy = vi.spyOn(client, "invalidateQueries");
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const keys = () => spy.mock.calls.map(([filters]) => filters?.queryKey);
  return { wrapper, keys, reset: () => spy.mockClear() };
}

beforeEach(async () => {
  await deleteAllData();
  contactId = newUuid();
  await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, 'Acme', ?, ?)", [
    contactId,
    "2020-01-01T00:00:00.000Z",
    "2020-01-01T00:00:00.000Z",
  ]);
});

describe("invoice mutations invalidate their keys in order", () => {
  it("create, update, mark paid and void", async () => {
    const { wrapper, keys, reset } = setup();
    const { result } = renderHook(
      () => ({ create: useCreateInvoice(), update: useUpdateInvoice(), paid: useMarkInvoicePaid(), void: useVoidInvoice() }),
      { wrapper },
    );

    let id = "";
    await act(async () => {
      id = await result.current.create.mutateAsync({ data: input("INV-1"), lineItems: [], incrementNumber: true });
    });
    expect(keys()).toEqual([["invoices"], ["invoice-detail", id], ["next-invoice-number"], ["dashboard-stats"]]);

    reset();
    await act(() => result.current.update.mutateAsync({ id, data: input("INV-1"), lineItems: [] }));
    expect(keys()).toEqual([["invoices"], ["invoice-detail", id], ["invoice-edit", id], ["next-invoice-number"], ["dashboard-stats"]]);

    // An edit form read before the payment must not keep the old status.
    reset();
    await act(() => result.current.paid.mutateAsync(id));
    expect(keys()).toEqual([["invoice-detail", id], ["invoices"], ["dashboard-stats"], ["invoice-edit", id]]);

    reset();
    await act(() => result.current.update.mutateAsync({ id, data: input("INV-1"), lineItems: [] }));
    reset();
    await act(() => result.current.void.mutateAsync(id));
    expect(keys()).toEqual([["invoice-detail", id], ["invoices"]]);
  });

  it("a failed write invalidates nothing", async () => {
    const { wrapper, keys } = setup();
    const { result } = renderHook(() => useCreateInvoice(), { wrapper });
    await act(async () => {
      await expect(
        result.current.mutateAsync({ data: { ...input("X"), contact_id: null }, lineItems: [], incrementNumber: true }),
      ).rejects.toThrow();
    });
    expect(keys()).toEqual([]);
  });
});
