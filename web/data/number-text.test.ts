import { describe, expect, it } from "vitest";
import type { NumberSeparators } from "./money";
import { formatNumberText, parseNumberText } from "./number-text";

const separators = (thousandSeparator: string, decimalSeparator: string): NumberSeparators => ({
  thousandSeparator,
  decimalSeparator,
});

/** [text, number it reads as, or null for no number]; the plain form is in every table. */
type Reading = [string, number | null];

const PLAIN: Reading[] = [
  ["12.5", 12.5],
  [".5", 0.5],
  ["5.", 5],
  ["-3", -3],
  ["1e3", 1000],
  [" 7 ", 7],
  ["", null],
  ["-", null],
  ["1e", null],
  ["abc", null],
  ["12a", null],
  ["1e400", null],
  // Beyond what can be worked out to the cent (MAX_AMOUNT): no number, as 1e400 is.
  ["1e308", null],
  ["100000000.01", null],
  ["-100000000.01", null],
  ["1e9", null],
  ["100000000", 1e8],
  ["-1e8", -1e8],
];

// One table per choice the settings page offers, with the texts a user of that choice types.
const TABLES: [string, NumberSeparators, Reading[]][] = [
  [
    '"," thousands, "." decimals',
    separators(",", "."),
    [
      ["18.50", 18.5],
      ["1,234.5", 1234.5],
      ["1,234,567", 1234567],
      ["1234.5", 1234.5],
      // A decimal comma is no number here, rather than 1850 or 18.
      ["18,50", null],
      ["1,5", null],
      ["12,34,567", null],
      ["1,234,", null],
    ],
  ],
  [
    '"." thousands, "," decimals',
    separators(".", ","),
    [
      ["18,50", 18.5],
      ["1.234,5", 1234.5],
      ["1.234", 1234],
      ["-1.234.567,89", -1234567.89],
      [",5", 0.5],
      ["18,", 18],
      // Not grouped by threes: only the plain form reads it.
      ["1.5", 1.5],
      ["18.50", 18.5],
      ["1.234.5", null],
      ["1,234.5", null],
    ],
  ],
  [
    '" " thousands, "," decimals',
    separators(" ", ","),
    [
      ["18,50", 18.5],
      ["18 500,50", 18500.5],
      ["1 234 567", 1234567],
      ["18\u00a0500,50", 18500.5],
      ["18\u202f500,50", 18500.5],
      ["18500,5", 18500.5],
      ["18.50", 18.5],
      ["18 50", null],
      ["18 500.50", null],
      ["18,5,0", null],
    ],
  ],
  [
    '" " thousands, "." decimals',
    separators(" ", "."),
    [
      ["18 500.50", 18500.5],
      ["18.50", 18.5],
      ["18,50", null],
    ],
  ],
  [
    'no thousands, "," decimals',
    separators("", ","),
    [
      ["1234,56", 1234.56],
      ["12.5", 12.5],
      ["1 234,56", null],
      ["1.234,56", null],
    ],
  ],
  [
    'no thousands, "." decimals',
    separators("", "."),
    [
      ["1234.56", 1234.56],
      ["1,234.56", null],
    ],
  ],
  [
    // Refused by the settings save, yet possible in a file written elsewhere: read ungrouped.
    'equal separators "."',
    separators(".", "."),
    [
      ["1.5", 1.5],
      ["1.234.5", null],
    ],
  ],
];

describe.each(TABLES)("parseNumberText with %s", (_name, setting, readings) => {
  it.each([...readings, ...PLAIN])("%j reads as %s", (text, expected) => {
    expect(parseNumberText(text, setting)).toBe(expected);
  });

  it.each([0, 18.5, -0.25, 1234567.891, 1e8, 1.5e-7])("reads back what it shows for %s", (value) => {
    expect(parseNumberText(formatNumberText(value, setting), setting)).toBe(value);
  });
});

describe("formatNumberText", () => {
  it.each([
    [18.5, separators(" ", ","), "18,5"],
    [1234.5, separators(",", "."), "1234.5"],
    [1234.5, separators(".", ","), "1234,5"],
    [-3, separators(" ", ","), "-3"],
    [Number.NaN, separators(",", "."), ""],
  ])("writes %s as the field shows it", (value, setting, text) => {
    expect(formatNumberText(value, setting)).toBe(text);
  });
});
