// @vitest-environment jsdom
// The product form on the real SQL plugin: the starting VAT rate, the required name and
// what a save stores; the list's and the detail page's stock and pricing display.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { executeSql, selectRows, settingsKeys } from "@/data";
import { testQueryClient } from "@/test/fixtures";
import { installLayoutShims } from "@/test/jsdom-layout";
import { renderRoutes } from "@/test/render-routes";
import { freshDatabase } from "@/test/sql-host";
import { CategoriesPage } from "./categories-page";
import { ProductDetailPage } from "./product-detail-page";
import { ProductFormPage } from "./product-form-page";
import { ProductsPage } from "./products-page";
import { createProduct } from "./repository";

beforeAll(() => {
  installLayoutShims();
});

beforeEach(async () => {
  await freshDatabase();
});

afterEach(cleanup);

const renderAt = (path: string, client = testQueryClient()) =>
  renderRoutes(
    path,
    {
      "/products": <ProductsPage />,
      "/products/new": <ProductFormPage />,
      "/products/:id/edit": <ProductFormPage />,
      "/products/:id": <ProductDetailPage />,
      "/categories": <CategoriesPage />,
    },
    client,
  );

const input = (id: string) => document.querySelector<HTMLInputElement>(`#product-${id}`)!;
const submit = () => fireEvent.submit(document.querySelector("form")!);
/** The form's heading shows the name too: only the detail page has the "Edit" link. */
const detailPageShown = () => screen.findByText("Edit", { selector: "a" });
const products = () => selectRows("SELECT name, type, tax_rate, is_tax_inclusive, stock_tracked FROM products");

describe("ProductFormPage", () => {
  it.each([
    ["the business default", 14, "14"],
    // A business that is not VAT-registered keeps its 0.
    ["a business default of 0", 0, "0"],
  ])("starts a new product at %s", async (_label, rate, shown) => {
    await executeSql("UPDATE business_profile SET default_tax_rate = ?", [rate]);
    renderAt("/products/new");
    await waitFor(() => expect(input("tax_rate").value).toBe(shown));
    expect(input("unit_price").value).toBe("0");
    expect(screen.getByText("New Product / Service")).toBeTruthy();
  });

  it("keeps a rate typed before the business default arrives, and follows the default only while untouched", async () => {
    await executeSql("UPDATE business_profile SET default_tax_rate = 14");
    const client = testQueryClient();
    const rateRead = () => client.getQueryState(settingsKeys.defaultTaxRate);
    renderAt("/products/new", client);
    // Untouched: a later read of the default (the profile saved meanwhile) still applies.
    await waitFor(() => expect(input("tax_rate").value).toBe("14"));
    await executeSql("UPDATE business_profile SET default_tax_rate = 9");
    await client.invalidateQueries({ queryKey: settingsKeys.defaultTaxRate });
    await waitFor(() => expect(input("tax_rate").value).toBe("9"));

    fireEvent.input(input("tax_rate"), { target: { value: "7.5" } });
    await executeSql("UPDATE business_profile SET default_tax_rate = 10");
    await client.invalidateQueries({ queryKey: settingsKeys.defaultTaxRate });
    await waitFor(() => expect(rateRead()?.data).toBe(10));
    expect(input("tax_rate").value).toBe("7.5");

    cleanup();
    const fresh = testQueryClient();
    renderAt("/products/new", fresh);
    // Typed while the first read is still on its way.
    expect(fresh.getQueryState(settingsKeys.defaultTaxRate)?.status).toBe("pending");
    fireEvent.input(input("tax_rate"), { target: { value: "7.5" } });
    await waitFor(() => expect(fresh.getQueryState(settingsKeys.defaultTaxRate)?.data).toBe(10));
    expect(input("tax_rate").value).toBe("7.5");
    fireEvent.change(input("name"), { target: { value: "Typed rate" } });
    fireEvent.click(screen.getByText("Create Product"));
    await detailPageShown();
    expect(await selectRows("SELECT tax_rate FROM products")).toEqual([{ tax_rate: 7.5 }]);
  });

  it.each([
    ["ticked", true, { excl: "R 100.00", vat: "R 15.00", incl: "R 115.00" }],
    ["cleared", false, { excl: "R 115.00", vat: "R 17.25", incl: "R 132.25" }],
  ])("prices a typed 115 at 15 %% with 'Price includes VAT' %s, without the product page's note", async (_label, ticked, amounts) => {
    renderAt("/products/new");
    await waitFor(() => expect(input("tax_rate").value).toBe("15"));
    fireEvent.input(input("unit_price"), { target: { value: "115" } });
    if (ticked) fireEvent.click(input("is_tax_inclusive"));
    const strip = document.querySelector("[data-pricing-strip]")!;
    const amount = (name: string) => strip.querySelector(`[data-amount="${name}"]`)?.textContent;
    await waitFor(() => expect({ excl: amount("excl"), vat: amount("vat"), incl: amount("incl") }).toEqual(amounts));
    expect(strip.querySelector("[data-vat-note]")).toBeNull();
  });

  it("saves nothing without a name and puts the focus in the name", async () => {
    renderAt("/products/new");
    submit();
    await waitFor(() => expect(document.activeElement).toBe(input("name")));
    expect(await products()).toEqual([]);
    expect(screen.queryByTestId("where")).toBeNull();
  });

  it("stores a new service with the ticked flags as 1 and opens it", async () => {
    renderAt("/products/new");
    await waitFor(() => expect(input("tax_rate").value).toBe("15"));
    fireEvent.change(input("name"), { target: { value: "Consulting" } });
    fireEvent.click(input("is_tax_inclusive"));
    fireEvent.click(input("stock_tracked"));
    await waitFor(() => expect(document.querySelector("#product-stock_on_hand")).not.toBeNull());
    fireEvent.click(screen.getByText("Create Product"));
    await detailPageShown();
    expect(await products()).toEqual([{ name: "Consulting", type: "service", tax_rate: 15, is_tax_inclusive: 1, stock_tracked: 1 }]);
  });

  it("clears a flag to 0 on edit and keeps the loaded values", async () => {
    const id = await createProduct({ name: "Kit", type: "bundle", is_tax_inclusive: 1, category_id: "cat-inc-02" });
    renderAt(`/products/${id}/edit`);
    await waitFor(() => expect(input("name").value).toBe("Kit"));
    expect(input("is_tax_inclusive").checked).toBe(true);
    expect(document.querySelector("#product-type")!.textContent).toBe("Bundle");
    await waitFor(() => expect(document.querySelector("#product-category")!.textContent).toContain("Services Revenue"));
    fireEvent.click(input("is_tax_inclusive"));
    fireEvent.click(screen.getByText("Save Changes"));
    await detailPageShown();
    expect(await selectRows("SELECT type, is_tax_inclusive, category_id FROM products")).toEqual([
      { type: "bundle", is_tax_inclusive: 0, category_id: "cat-inc-02" },
    ]);
  });
});

describe("ProductDetailPage", () => {
  it.each([
    [3, true],
    [4, false],
  ])("with %d on hand at reorder point 3 shows low stock: %s", async (onHand, low) => {
    const id = await createProduct({ name: "Bolt", unit: "box", stock_tracked: 1, stock_on_hand: onHand, stock_reorder_point: 3 });
    renderAt(`/products/${id}`);
    await screen.findAllByText(`${onHand} box`);
    expect(screen.queryByText("Low Stock") !== null).toBe(low);
  });

  it("shows no stock card and no pricing strip for an untracked product at price 0", async () => {
    const id = await createProduct({ name: "Free", cost: 50 });
    renderAt(`/products/${id}`);
    await screen.findByRole("heading", { name: "Free" });
    expect(document.querySelector('[data-section="Stock"]')).toBeNull();
    expect(document.querySelector("[data-pricing-strip]")).toBeNull();
  });
});

describe("ProductsPage", () => {
  it("shows the stock only for tracked products, red when low", async () => {
    await createProduct({ name: "Low", stock_tracked: 1, stock_on_hand: 0, stock_reorder_point: 0 });
    await createProduct({ name: "Plenty", stock_tracked: 1, stock_on_hand: 9, stock_reorder_point: 2 });
    await createProduct({ name: "Untracked" });
    renderAt("/products");
    await screen.findByText("Untracked");
    const stock = [...document.querySelectorAll<HTMLElement>('[data-col="stock"]')].map((cell) => [
      cell.textContent,
      cell.hasAttribute("data-low-stock"),
    ]);
    expect(stock).toEqual([
      ["0", true],
      ["9", false],
      ["—", false],
    ]);
  });
});

describe("CategoriesPage", () => {
  it.each([
    [19, "19 categories"],
    [1, "1 category"],
    [0, "0 categories"],
  ])("with %d categories the caption reads %s", async (count, caption) => {
    await executeSql("UPDATE categories SET is_archived = 1 WHERE id NOT IN (SELECT id FROM categories ORDER BY id LIMIT ?)", [count]);
    renderAt("/categories");
    await screen.findByText(`${caption} · System categories are read-only`);
    expect(document.querySelectorAll("tr[data-category-id]")).toHaveLength(count);
    if (count === 0) expect(screen.getByText("No categories found")).toBeTruthy();
  });
});
