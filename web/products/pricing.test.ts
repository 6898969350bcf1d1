import { describe, expect, it } from "vitest";
import { formatMargin, isLowStock, marginClass, productPricing } from "./pricing";

describe("productPricing", () => {
  it.each([
    // price, rate, inclusive, cost, excl., VAT, incl., margin
    [115, 15, 1, 0, 100, 15, 115, null],
    [115, 15, 0, 0, 115, 17.25, 132.25, null],
    [100, 0, 1, 0, 100, 0, 100, null],
    [100, 0, 0, 60, 100, 0, 100, 40],
    [100, 15, 0, 120, 100, 15, 115, -20],
    [115, 15, 1, 50, 100, 15, 115, 50],
    [0, 15, 0, 50, 0, 0, 0, null],
    [100, 15, 0, 0, 100, 15, 115, null],
  ])("price %d at %d %% (inclusive %d), cost %d", (unit_price, tax_rate, is_tax_inclusive, cost, excl, vat, incl, margin) => {
    const pricing = productPricing({ unit_price, tax_rate, is_tax_inclusive, cost });
    expect(pricing.excludingVat).toBeCloseTo(excl, 10);
    expect(pricing.vat).toBeCloseTo(vat, 10);
    expect(pricing.includingVat).toBeCloseTo(incl, 10);
    if (margin === null) expect(pricing.margin).toBeNull();
    else expect(pricing.margin).toBeCloseTo(margin, 10);
  });

  it.each([
    [-20, "-20.0%", "text-destructive"],
    [33.333, "33.3%", "text-green-600 dark:text-green-400"],
    [0, "0.0%", "text-green-600 dark:text-green-400"],
  ])("shows the margin %d as %s", (margin, text, colour) => {
    expect(formatMargin(margin)).toBe(text);
    expect(marginClass(margin)).toBe(colour);
  });
});

describe("isLowStock", () => {
  it.each([
    [1, 3, 3, true],
    [1, 4, 3, false],
    [1, 2, 3, true],
    [1, 0, 0, true],
    [0, 0, 5, false],
  ])("tracked %d, %d on hand, reorder at %d: %s", (stock_tracked, stock_on_hand, stock_reorder_point, low) => {
    expect(isLowStock({ stock_tracked, stock_on_hand, stock_reorder_point })).toBe(low);
  });
});
