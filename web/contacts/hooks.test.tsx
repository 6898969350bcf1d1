// @vitest-environment jsdom
// Which cached reads a contact write marks stale, through the real SQL plugin.
import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { cachedKeys } from "@/test/fixtures";
import { freshDatabase } from "@/test/sql-host";
import { useContact, useCreateContact, useUpdateContact } from "./hooks";
import { createContact, getContact } from "./repository";

const CACHED_KEYS = {
  customerPage: ["contacts", "client", 1, 25, undefined],
  supplierSearch: ["contacts", "supplier", 2, 25, "acme"],
  pickerClient: ["contact-options", "client"],
  pickerSupplier: ["contact-options", "supplier"],
  otherContact: ["contact", "someone-else"],
  invoices: ["invoices", "all", 1, 25, undefined],
} as const;

const setup = () => cachedKeys(CACHED_KEYS);

beforeEach(async () => {
  await freshDatabase();
});

describe("contact hooks", () => {
  it("creating marks every contact page and every picker list stale, nothing else", async () => {
    const { wrapper, stale } = setup();
    const { result } = renderHook(() => useCreateContact(), { wrapper });
    let id = "";
    await act(async () => {
      id = await result.current.mutateAsync({ display_name: "Acme" });
    });
    expect((await getContact(id))?.display_name).toBe("Acme");
    expect(stale()).toEqual(["customerPage", "pickerClient", "pickerSupplier", "supplierSearch"]);
  });

  it("updating also marks that contact's own entry stale, and only that one", async () => {
    const id = await createContact({ display_name: "Before" });
    const { queryClient, wrapper, stale } = setup();
    queryClient.setQueryData(["contact", id], { cached: true });
    const { result } = renderHook(() => useUpdateContact(), { wrapper });
    const row = (await getContact(id))!;
    await act(async () => {
      await result.current.mutateAsync({ id, data: { ...row, display_name: "After" } });
    });
    expect(queryClient.getQueryState(["contact", id])?.isInvalidated).toBe(true);
    expect(stale()).toEqual(["customerPage", "pickerClient", "pickerSupplier", "supplierSearch"]);
    expect((await getContact(id))?.display_name).toBe("After");
  });

  it("a failed update leaves the cache as it was", async () => {
    const id = await createContact({ display_name: "Kept" });
    const { wrapper, stale } = setup();
    const { result } = renderHook(() => useUpdateContact(), { wrapper });
    const row = (await getContact(id))!;
    await act(async () => {
      await result.current.mutateAsync({ id, data: { ...row, payment_terms_days: Number.NaN } }).catch(() => {});
    });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(stale()).toEqual([]);
  });

  it("reads one contact only while it has an id", async () => {
    const id = await createContact({ display_name: "Read Me" });
    const { wrapper } = setup();
    const idle = renderHook(() => useContact(undefined), { wrapper });
    expect(idle.result.current.fetchStatus).toBe("idle");
    expect(idle.result.current.data).toBeUndefined();

    const read = renderHook(() => useContact(id), { wrapper });
    await waitFor(() => expect(read.result.current.data?.display_name).toBe("Read Me"));
    const missing = renderHook(() => useContact("no-such-id"), { wrapper });
    await waitFor(() => expect(missing.result.current.isSuccess).toBe(true));
    expect(missing.result.current.data).toBeNull();
  });
});
