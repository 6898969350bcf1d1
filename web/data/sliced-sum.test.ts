// A sliced sum must equal the plain SUM whatever the rowids look like: gaps left by
// deleted rows, fewer rows than slices, rows on a slice's edge, nothing matching, and
// rowids no JavaScript number holds exactly (a file written by another program).
import { beforeEach, describe, expect, it } from "vitest";
import { freshDatabase } from "@/test/sql-host";
import { executeSql, selectRows } from "./database";
import { SUM_SLICES, sumInSlices } from "./sql-helpers";

const NOW = "2026-01-15T10:00:00.000Z";

/** One product per price; with `rowids` (decimal texts, any 64-bit value) at those rowids. */
async function seedPrices(prices: number[], rowids?: readonly string[]): Promise<void> {
  for (const [k, price] of prices.entries()) {
    await executeSql(
      "INSERT INTO products (rowid, id, name, unit_price, created_at, updated_at) VALUES (CAST(? AS INTEGER), ?, ?, ?, ?, ?)",
      [rowids?.[k] ?? null, `p${k}`, `Product ${k}`, price, NOW, NOW],
    );
  }
}

/** `count` consecutive rowids from `first` (a decimal text), as decimal texts. */
const rowidsFrom = (first: string, count: number) => Array.from({ length: count }, (_, k) => (BigInt(first) + BigInt(k)).toString());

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
  const MIN_ROWID = "-9223372036854775808";
  const MAX_ROWID = "9223372036854775807";

  it.each<{ name: string; prices: number[]; deleted: number[]; where: string; rowids?: string[] }>([
    { name: "an empty table", prices: [], deleted: [], where: "1" },
    { name: "one row", prices: [7.5], deleted: [], where: "1" },
    { name: "fewer rows than slices", prices: [1, 2, 3], deleted: [], where: "1" },
    { name: "rows on every slice's edge", prices: many, deleted: [], where: "1" },
    { name: "gaps after deletes, first and last rows gone", prices: many, deleted: [0, 5, 6, many.length - 1], where: "1" },
    { name: "a filter", prices: many, deleted: [], where: "p.unit_price > 10" },
    { name: "a filter nothing matches", prices: many, deleted: [], where: "p.unit_price < 0" },
    // 2^53 + 1 and up: neighbours a double cannot tell apart.
    { name: "rowids just above 2^53", prices: many, deleted: [], where: "1", rowids: rowidsFrom("9007199254740993", many.length) },
    // 2^62 and up: a double rounds the whole run to one value.
    { name: "consecutive rowids from 2^62", prices: many, deleted: [3], where: "1", rowids: rowidsFrom("4611686018427387904", many.length) },
    { name: "the smallest and the largest rowid", prices: [1, 2, 3, 4], deleted: [], where: "1", rowids: [MIN_ROWID, "-1", "0", MAX_ROWID] },
    { name: "the last rowids below 2^63", prices: [1, 2, 3], deleted: [], where: "1", rowids: rowidsFrom("9223372036854775805", 3) },
  ])("equals SUM over $name", async ({ prices, deleted, where, rowids }) => {
    await seedPrices(prices, rowids);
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
