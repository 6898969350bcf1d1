import { afterEach, describe, expect, it } from "vitest";
import { CURRENCIES, currencySymbol, formatMoney, getNumberSeparators, setNumberSeparators } from "./money";

afterEach(() => setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." }));

describe("formatMoney", () => {
  it.each([
    // amount, code, thousand, decimal, expected
    [1234.5, undefined, ",", ".", "R 1,234.50"],
    [-1234.5, "USD", ",", ".", "-$ 1,234.50"],
    [1234567.891, "EUR", ",", ".", "€ 1,234,567.89"],
    [1000000, "JPY", ",", ".", "¥ 1,000,000.00"],
    [0, undefined, ",", ".", "R 0.00"],
    [-0, undefined, ",", ".", "R 0.00"],
    [-0.001, undefined, ",", ".", "-R 0.00"],
    [999.999, undefined, ",", ".", "R 1,000.00"],
    [0.005, undefined, ",", ".", "R 0.01"],
    [0.125, undefined, ",", ".", "R 0.13"],
    [1.005, undefined, ",", ".", "R 1.00"],
    [100, "XYZ", ",", ".", "XYZ 100.00"],
    [5, "", ",", ".", " 5.00"],
    [12345.678, undefined, " ", ",", "R 12 345,68"],
    [1234.5, undefined, "", ",", "R 1234,50"],
    [1234.5, "GBP", ".", ",", "£ 1.234,50"],
    [1234.5, undefined, ".", ".", "R 1.234.50"],
    [1234567, undefined, "$&", ".", "R 1$&234$&567.00"],
    [999, undefined, ",", ".", "R 999.00"],
    [-123456789.5, "NZD", ",", ".", "-NZ$ 123,456,789.50"],
    [9007199254740993, undefined, ",", ".", "R 9,007,199,254,740,992.00"],
    [1e21, undefined, ",", ".", "R 1,000,000,000,000,000,000,000.00"],
    // Whole numbers beyond 1e21 are written with their exact digits, not in exponent form.
    [-2.5e22, "USD", ",", ".", "-$ 24,999,999,999,999,997,902,848.00"],
  ])("%s %s with %j/%j gives %j", (amount, code, thousand, decimal, expected) => {
    setNumberSeparators({ thousandSeparator: thousand, decimalSeparator: decimal });
    expect(code === undefined ? formatMoney(amount) : formatMoney(amount, code)).toBe(expected);
  });

  // A value that is no number never shows as a figure ("R NaN", "-R Infinity").
  it.each([Number.NaN, Infinity, -Infinity, "abc" as never, null as never, undefined as never])("writes %s as a dash", (amount) => {
    expect(formatMoney(amount)).toBe("\u2014");
    expect(formatMoney(amount, "USD")).toBe("\u2014");
  });

  it.each(CURRENCIES.map((c) => [c.code, c.symbol]))("writes %s with its symbol %s before the amount", (code, symbol) => {
    expect(formatMoney(-1234.5, code)).toBe(`-${symbol} 1,234.50`);
  });

  it("reads the separators at every call", () => {
    expect(formatMoney(1234.5)).toBe("R 1,234.50");
    setNumberSeparators({ decimalSeparator: "," });
    expect(getNumberSeparators()).toEqual({ thousandSeparator: ",", decimalSeparator: "," });
    expect(formatMoney(1234.5)).toBe("R 1,234,50");
  });
});

describe("currencySymbol", () => {
  it("keeps the table's order and falls back to the code", () => {
    expect(CURRENCIES.map((c) => c.code)).toEqual(["ZAR", "USD", "EUR", "GBP", "CNY", "JPY", "AUD", "CAD", "NZD"]);
    expect(currencySymbol("AUD")).toBe("A$");
    expect(currencySymbol("zar")).toBe("zar");
    expect(currencySymbol("")).toBe("");
  });
});
