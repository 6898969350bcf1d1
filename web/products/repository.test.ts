// The product and category repository against the real SQL plugin (served by the test host).
import { beforeEach, describe, expect, it } from "vitest";
import { SEED_TIMESTAMP, failure } from "@/test/fixtures";
import { freshDatabase } from "@/test/sql-host";
import { executeSql, selectRows } from "@/data";
import {
  createProduct,
  getDefaultTaxRate,
  getProduct,
  listCategories,
  listCategoryOptions,
  listProducts,
  updateProduct,
} from "./repository";
import { PRODUCT_INPUT_FIELDS, type ProductFields, type ProductInput } from "./types";

const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
const names = (rows: { name: string }[]) => rows.map((r) => r.name);

beforeEach(async () => {
  await freshDatabase();
});

function fullInput(overrides: Partial<ProductFields> = {}): ProductFields {
  return {
    name: "Widget",
    product_description: "A widget\nin two lines",
    sku: "W-1",
    type: "bundle",
    unit_price: 115.5,
    unit: "each",
    cost: 40.25,
    tax_rate: 14,
    is_tax_inclusive: 1,
    stock_tracked: 1,
    stock_on_hand: 7.5,
    stock_reorder_point: 2,
    category_id: "cat-inc-01",
    ...overrides,
  };
}

describe("listProducts", () => {
  it("orders by name without regard to case, with no category as nulls", async () => {
    for (const name of ["cherry", "Banana", "apple", "APRICOT"]) await createProduct({ name });
    await createProduct({ name: "blueberry", category_id: "cat-exp-03" });
    const result = await listProducts({ type: "all" });
    expect(names(result.data)).toEqual(["apple", "APRICOT", "Banana", "blueberry", "cherry"]);
    expect(result.total).toBe(5);
    expect(result.data[0]).toMatchObject({ category_name: null, category_color: null });
    expect(result.data[3]).toMatchObject({ category_name: "Fuel & Transport", category_color: "#FF9500" });
  });

  it("filters by type, leaves archived rows out and searches name and SKU", async () => {
    await createProduct({ name: "Cable", sku: "C-1", type: "product" });
    await createProduct({ name: "Adapter", sku: "AB-12", type: "product" });
    await createProduct({ name: "Setup", sku: "S-1", type: "service" });
    await createProduct({ name: "Starter kit", sku: "KIT", type: "bundle" });
    await createProduct({ name: "O'Reilly \"Pro\" 50%", sku: "'; DELETE FROM products; --", type: "service" });
    const archived = await createProduct({ name: "Old cable", sku: "AB-9", type: "product" });
    await executeSql("UPDATE products SET is_archived = 1 WHERE id = ?", [archived]);

    const cases: [ProductInput["type"] | "all", string | undefined, string[]][] = [
      ["all", undefined, ["Adapter", "Cable", "O'Reilly \"Pro\" 50%", "Setup", "Starter kit"]],
      ["product", undefined, ["Adapter", "Cable"]],
      ["service", undefined, ["O'Reilly \"Pro\" 50%", "Setup"]],
      ["bundle", undefined, ["Starter kit"]],
      ["all", "ab", ["Adapter", "Cable"]],
      ["service", "ab", []],
      ["all", "", ["Adapter", "Cable", "O'Reilly \"Pro\" 50%", "Setup", "Starter kit"]],
      ["all", "KIT", ["Starter kit"]],
      ["all", "O'Reilly \"Pro\"", ["O'Reilly \"Pro\" 50%"]],
      ["all", "DELETE FROM", ["O'Reilly \"Pro\" 50%"]],
      ["all", "' OR '1'='1", []],
      // LIKE wildcards typed by the user keep their meaning.
      ["all", "S_t", ["Setup"]],
    ];
    for (const [type, search, expected] of cases) {
      const result = await listProducts({ type: type!, search });
      expect(names(result.data), `${type} ${search}`).toEqual(expected);
      expect(result.total, `${type} ${search}`).toBe(expected.length);
    }
    expect((await getProduct(archived))?.name).toBe("Old cable");
    expect(await selectRows("SELECT COUNT(*) AS n FROM products")).toEqual([{ n: 6 }]);
  });

  it("pages with the count of every matching row", async () => {
    for (let i = 1; i <= 7; i++) await createProduct({ name: `Item ${i}`, sku: i % 2 ? "ODD" : "EVEN" });
    const pages = [
      [1, ["Item 1", "Item 2", "Item 3"]],
      [3, ["Item 7"]],
      [4, []],
    ] as const;
    for (const [page, expected] of pages) {
      const result = await listProducts({ type: "all", page, pageSize: 3 });
      expect(names(result.data), `page ${page}`).toEqual(expected);
      expect(result.total).toBe(7);
    }
    const searched = await listProducts({ type: "all", page: 2, pageSize: 2, search: "odd" });
    expect(names(searched.data)).toEqual(["Item 5", "Item 7"]);
    expect(searched.total).toBe(4);
    expect(await listProducts({ type: "service", page: 1, pageSize: 25 })).toEqual({ data: [], total: 0 });
  });
});

describe("createProduct", () => {
  it("gives a product with only a name the stored defaults, as numbers", async () => {
    const id = await createProduct({ name: "Only Name" });
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const row = (await getProduct(id))!;
    expect(row).toMatchObject({
      id,
      name: "Only Name",
      product_description: "",
      sku: "",
      type: "product",
      unit_price: 0,
      unit: "",
      cost: 0,
      tax_rate: 15,
      is_tax_inclusive: 0,
      stock_tracked: 0,
      stock_on_hand: 0,
      stock_reorder_point: 0,
      category_id: null,
      is_archived: 0,
    });
    expect(row.created_at).toMatch(ISO_MS);
    expect(row.updated_at).toBe(row.created_at);
  });

  it("applies a fallback only to absent or null fields", async () => {
    const given = await createProduct({ name: "", sku: "", tax_rate: 0, unit_price: null, type: null, is_tax_inclusive: undefined });
    expect(await getProduct(given)).toMatchObject({ name: "", sku: "", tax_rate: 0, unit_price: 0, type: "product", is_tax_inclusive: 0 });
  });

  it("stores every given field, flags as 1 or 0 and numbers as numbers, text verbatim", async () => {
    const long = "N".repeat(5000);
    const tricky = `x'); DELETE FROM products; -- "q"`;
    const id = await createProduct(fullInput({ name: long, sku: tricky }));
    const row = (await getProduct(id))!;
    for (const field of PRODUCT_INPUT_FIELDS) expect(row[field], field).toEqual(fullInput({ name: long, sku: tricky })[field]);
    expect(
      await selectRows(
        "SELECT typeof(unit_price) AS price, typeof(cost) AS cost, typeof(tax_rate) AS rate, typeof(is_tax_inclusive) AS inclusive, typeof(stock_tracked) AS tracked, typeof(stock_on_hand) AS stock FROM products WHERE id = ?",
        [id],
      ),
    ).toEqual([{ price: "real", cost: "real", rate: "real", inclusive: "integer", tracked: "integer", stock: "real" }]);
    expect(names((await listProducts({ type: "all", search: tricky })).data)).toEqual([long]);

    const flags = await createProduct({ name: "Flags", is_tax_inclusive: true, stock_tracked: false } as unknown as ProductInput);
    expect(await getProduct(flags)).toMatchObject({ is_tax_inclusive: 1, stock_tracked: 0 });
  });

  it.each([
    ["an emptied price", { unit_price: Number.NaN }, /NOT NULL constraint failed: products\.unit_price/],
    ["an emptied cost", { cost: Number.NaN }, /NOT NULL constraint failed: products\.cost/],
    ["an emptied VAT rate", { tax_rate: Number.NaN }, /NOT NULL constraint failed: products\.tax_rate/],
    ["an emptied stock figure", { stock_on_hand: Number.NaN }, /NOT NULL constraint failed: products\.stock_on_hand/],
    ["no name", { name: undefined }, /NOT NULL constraint failed: products\.name/],
    ["an unknown type", { type: "gadget" as never }, /CHECK constraint failed/],
    ["an unknown category", { category_id: "no-such-category" }, /FOREIGN KEY constraint failed/],
  ])("writes nothing for %s", async (_label, overrides, error) => {
    expect(await failure(createProduct({ ...fullInput(), ...overrides }))).toMatch(error);
    expect(await selectRows("SELECT id FROM products")).toEqual([]);
  });
});

describe("updateProduct", () => {
  it("writes the thirteen fields and updated_at, and nothing else", async () => {
    const id = await createProduct({ name: "Old", category_id: "cat-exp-01" });
    // Stamped long ago: the update's stamp is later without waiting for the clock to move.
    await executeSql("UPDATE products SET is_archived = 1, updated_at = ? WHERE id = ?", [SEED_TIMESTAMP, id]);
    const before = (await getProduct(id))!;

    // The form passes a whole loaded row: the fields outside the thirteen are ignored.
    await updateProduct(id, { ...before, ...fullInput({ category_id: null }), id: "other", is_archived: 0, created_at: "2000" } as ProductInput);
    const after = (await getProduct(id))!;
    for (const field of PRODUCT_INPUT_FIELDS) expect(after[field], field).toEqual(fullInput({ category_id: null })[field]);
    expect(after).toMatchObject({ id, is_archived: 1, created_at: before.created_at });
    expect(after.updated_at).toMatch(ISO_MS);
    expect(after.updated_at > before.updated_at).toBe(true);
  });

  it("fails and changes nothing on an emptied number or a missing field", async () => {
    const id = await createProduct(fullInput());
    const before = await getProduct(id);
    const refused: [string, ProductInput, RegExp][] = [
      ["emptied price", fullInput({ unit_price: Number.NaN }), /NOT NULL constraint failed: products\.unit_price/],
      ["emptied reorder point", fullInput({ stock_reorder_point: Number.NaN }), /NOT NULL constraint failed: products\.stock_reorder_point/],
      ["missing unit", { ...fullInput(), unit: undefined }, /NOT NULL constraint failed: products\.unit/],
    ];
    for (const [label, data, error] of refused) {
      expect(await failure(updateProduct(id, data)), label).toMatch(error);
      expect(await getProduct(id), label).toEqual(before);
    }
  });

  it("changes nothing and reports nothing for an unknown id", async () => {
    const id = await createProduct({ name: "Untouched" });
    const before = await getProduct(id);
    await expect(updateProduct("no-such-id", fullInput())).resolves.toBeUndefined();
    expect(await getProduct(id)).toEqual(before);
  });
});

describe("getProduct", () => {
  it("returns null for an unknown id", async () => {
    expect(await getProduct("no-such-id")).toBeNull();
  });
});

describe("categories", () => {
  const SEED_START = ["Rent & Office", "Sales Revenue", "Salaries & Wages", "Services Revenue", "Fuel & Transport"];

  it("lists the 19 seed categories by position, expense and income interleaved", async () => {
    const categories = await listCategories();
    expect(categories).toHaveLength(19);
    expect(names(categories.slice(0, 5))).toEqual(SEED_START);
    expect(categories[0]).toMatchObject({ id: "cat-exp-01", type: "expense", sort_order: 1, is_system: 1, color_hex: "#5856D6" });

    const options = await listCategoryOptions();
    expect(options.map((o) => o.id)).toEqual(categories.map((c) => c.id));
    expect(options[1]).toEqual({ id: "cat-inc-01", name: "Sales Revenue", color_hex: "#34C759", type: "income" });
  });

  it("leaves archived categories out and breaks ties by name without regard to case", async () => {
    await executeSql("UPDATE categories SET is_archived = 1 WHERE id = 'cat-inc-01'");
    await executeSql(
      "INSERT INTO categories (id, name, type, sort_order, created_at) VALUES ('x1', 'apple', 'both', 1, '2020'), ('x2', 'Zebra', 'both', 1, '2020')",
    );
    const first = names((await listCategories()).slice(0, 3));
    expect(first).toEqual(["apple", "Rent & Office", "Zebra"]);
    expect(names((await listCategoryOptions()).slice(0, 3))).toEqual(first);
  });
});

describe("getDefaultTaxRate", () => {
  it.each([
    ["the business rate", "UPDATE business_profile SET default_tax_rate = 14", 14],
    ["a rate of 0", "UPDATE business_profile SET default_tax_rate = 0", 0],
    ["no profile row", "DELETE FROM business_profile", 15],
  ])("gives %s", async (_label, statement, rate) => {
    await executeSql(statement);
    expect(await getDefaultTaxRate()).toBe(rate);
  });
});
