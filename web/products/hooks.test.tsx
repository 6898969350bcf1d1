// @vitest-environment jsdom
// Which cached reads a product write marks stale, and the catalogue's reads, through the
// real SQL plugin.
import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { executeSql } from "@/data";
import { cachedKeys, testQueryClient, withQueryClient } from "@/test/fixtures";
import { freshDatabase } from "@/test/sql-host";
import { useCategories, useCategoryOptions, useCreateProduct, useDefaultTaxRate, useProduct, useUpdateProduct } from "./hooks";
import { createProduct, getProduct } from "./repository";

const CACHED_KEYS = {
  allPage: ["products", "all", 1, 25, undefined],
  bundleSearch: ["products", "bundle", 2, 25, "kit"],
  picker: ["product-options"],
  otherProduct: ["product", "someone-else"],
  categories: ["categories"],
  categoryOptions: ["category-options"],
  defaultTaxRate: ["default-tax-rate"],
  contactPicker: ["contact-options", "client"],
} as const;

const setup = () => cachedKeys(CACHED_KEYS);

beforeEach(async () => {
  await freshDatabase();
});

describe("product hooks", () => {
  it("creating marks every product page and the invoice picker stale, nothing else", async () => {
    const { wrapper, stale } = setup();
    const { result } = renderHook(() => useCreateProduct(), { wrapper });
    let id = "";
    await act(async () => {
      id = await result.current.mutateAsync({ name: "Widget" });
    });
    expect((await getProduct(id))?.name).toBe("Widget");
    expect(stale()).toEqual(["allPage", "bundleSearch", "picker"]);
  });

  it("updating also marks that product's own entry stale, and only that one", async () => {
    const id = await createProduct({ name: "Before" });
    const { queryClient, wrapper, stale } = setup();
    queryClient.setQueryData(["product", id], { cached: true });
    const { result } = renderHook(() => useUpdateProduct(), { wrapper });
    const row = (await getProduct(id))!;
    await act(async () => {
      await result.current.mutateAsync({ id, data: { ...row, name: "After" } });
    });
    expect(queryClient.getQueryState(["product", id])?.isInvalidated).toBe(true);
    expect(stale()).toEqual(["allPage", "bundleSearch", "picker"]);
    expect((await getProduct(id))?.name).toBe("After");
  });

  it("a failed save leaves the cache as it was", async () => {
    const { wrapper, stale } = setup();
    const { result } = renderHook(() => useCreateProduct(), { wrapper });
    await act(async () => {
      await result.current.mutateAsync({ name: "Bad", unit_price: Number.NaN }).catch(() => {});
    });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(stale()).toEqual([]);
  });

  it("reads one product only while it has an id", async () => {
    const id = await createProduct({ name: "Read Me" });
    const wrapper = withQueryClient(testQueryClient());
    const idle = renderHook(() => useProduct(undefined), { wrapper });
    expect(idle.result.current.fetchStatus).toBe("idle");
    const read = renderHook(() => useProduct(id), { wrapper });
    await waitFor(() => expect(read.result.current.data?.name).toBe("Read Me"));
  });
});

describe("catalogue reads", () => {
  it("give the 19 seed categories, the options fresh for five minutes", async () => {
    const client = testQueryClient();
    const wrapper = withQueryClient(client);
    const categories = renderHook(() => useCategories(), { wrapper });
    const options = renderHook(() => useCategoryOptions(), { wrapper });
    await waitFor(() => expect(categories.result.current.data).toHaveLength(19));
    await waitFor(() => expect(options.result.current.data).toHaveLength(19));
    const observer = client.getQueryCache().find({ queryKey: ["category-options"] })!.observers[0];
    expect(observer.options.staleTime).toBe(300_000);
  });

  it("reads the default VAT rate only when enabled, 0 included", async () => {
    await executeSql("UPDATE business_profile SET default_tax_rate = 0");
    const wrapper = withQueryClient(testQueryClient());
    const idle = renderHook(() => useDefaultTaxRate(false), { wrapper });
    expect(idle.result.current.fetchStatus).toBe("idle");
    const read = renderHook(() => useDefaultTaxRate(true), { wrapper });
    await waitFor(() => expect(read.result.current.data).toBe(0));
  });
});
