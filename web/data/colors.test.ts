import { describe, expect, it } from "vitest";
import { hexToHsl, relativeLuminance } from "./colors";

describe("hexToHsl", () => {
  it.each([
    ["#007AFF", "211 100% 50%"],
    ["#D4A017", "43 80% 46%"],
    ["#FFCC00", "48 100% 50%"],
    ["#34C759", "135 59% 49%"],
    ["#000", "0 0% 0%"],
    ["#fff", "0 0% 100%"],
    ["abc", "210 25% 73%"],
    ["#007aff", "211 100% 50%"],
    // Only the first "#" goes; the rest is read as it stands.
    ["ff#0000", "0 100% 50%"],
    ["#ff#000", "NaN NaN% NaN%"],
    // Five characters repeat from the start (123451), a single one six times.
    ["12345", hexToHsl("123451")],
    ["f", "0 0% 100%"],
    ["1234", hexToHsl("123412")],
    ["#007AFF9", "211 100% 50%"],
    // A pair's leading hex digits count; a pair without one is not a number.
    ["#5G0000", hexToHsl("#050000")],
    ["#G50000", "NaN NaN% NaN%"],
    ["# 50000", "NaN NaN% NaN%"],
    ["#-50000", "NaN NaN% NaN%"],
    ["", "NaN NaN% NaN%"],
    ["#", "NaN NaN% NaN%"],
  ])("%j gives %j", (hex, expected) => {
    expect(hexToHsl(hex)).toBe(expected);
  });

  it("rounds a hue just under 360 up to 360", () => {
    expect(hexToHsl("#FF0001")).toBe("360 100% 50%");
  });
});

describe("relativeLuminance", () => {
  it.each([
    ["#007AFF", 0.211],
    ["#FFCC00", 0.645],
    ["#000000", 0],
  ])("%s is about %d", (hex, expected) => {
    expect(relativeLuminance(hex)).toBeCloseTo(expected, 2);
  });

  it("is exactly 1 for white in any spelling", () => {
    expect(relativeLuminance("#ffffff")).toBe(1);
    expect(relativeLuminance("#fff")).toBe(1);
  });

  it("is not a number for a text that is no colour", () => {
    expect(relativeLuminance("")).toBeNaN();
    expect(relativeLuminance("#zz0000")).toBeNaN();
  });
});
