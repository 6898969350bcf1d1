// A sliced sum must equal the plain SUM whatever the rowids look like: gaps left by
// deleted rows, fewer rows than slices, rows on a slice's edge, nothing matching.
import { beforeEach, describe, expect, it } from "vitest";
import { freshDatabase } from "@/test/sql-host";
import { executeSql, selectRows } from "./database";
import { SUM_SLICES, sumInSlices } from "./sql-helpers";

const NOW = "2026-01-15T10:00:00.000Z";

async function seedPrices(prices: number[]): Promise<void> {
  for (const [k, price] of prices.entries()) {
    await executeSql("INSERT INTO products (id, name, unit_price, created_at, updated_at) VALUES (?, ?, ?, ?, ?)", [
      `p${k}`, `Product ${k}`, price, NOW, NOW,
    ]);
  }
}

const slicedPrice = (where: string) =>
  sumInSlices({ table: "products p", alias: "p", expression: "p.unit_price * 2", where });

async function plainSum(where: string): Promise<number> {
  const [row] = await selectRows<{ val: number | null }>(`SELECT SUM(p.unit_price * 2) AS val FROM products p WHERE ${where}`);
  return row.val ?? 0;
}

describe("sumInSlices", () => {
  beforeEach(async () => {
    await freshDatabase();
  });

  const many = Array.from({ length: 3 * SUM_SLICES + 1 }, (_, k) => k + 0.25);

  it.each([
    { name: "an empty table", prices: [], deleted: [], where: "1" },
    { name: "one row", prices: [7.5], deleted: [], where: "1" },
    { name: "fewer rows than slices", prices: [1, 2, 3], deleted: [], where: "1" },
    { name: "rows on every slice's edge", prices: many, deleted: [], where: "1" },
    { name: "gaps after deletes, first and last rows gone", prices: many, deleted: [0, 5, 6, many.length - 1], where: "1" },
    { name: "a filter", prices: many, deleted: [], where: "p.unit_price > 10" },
    { name: "a filter nothing matches", prices: many, deleted: [], where: "p.unit_price < 0" },
  ])("equals SUM over $name", async ({ prices, deleted, where }) => {
    await seedPrices(prices);
    for (const k of deleted) await executeSql("DELETE FROM products WHERE id = ?", [`p${k}`]);
    const expected = await plainSum(where);
    expect(await slicedPrice(where)).toBeCloseTo(expected, 9);
  });

  it("binds the filter's values after the slice bounds", async () => {
    await seedPrices([1, 20, 300]);
    const sum = await sumInSlices({
      table: "products p",
      alias: "p",
      expression: "p.unit_price",
      where: "p.unit_price >= ? AND p.name != ?",
      params: [20, "Product 2"],
    });
    expect(sum).toBe(20);
  });
});
