import { describe, expect, it } from "vitest";
import { DEFAULT_CURRENCY, withDefault } from "./defaults";

describe("withDefault", () => {
  it.each([
    ["absent", undefined, DEFAULT_CURRENCY],
    ["null", null, DEFAULT_CURRENCY],
    ["the empty text", "", DEFAULT_CURRENCY],
    ["a code", "USD", "USD"],
    ["a space, which is a text", " ", " "],
  ])("%s gives %j", (_case, value, expected) => {
    expect(withDefault(value, DEFAULT_CURRENCY)).toBe(expected);
  });

  it.each([0, Number.NaN, false])("keeps %s, which is a value", (value) => {
    expect(withDefault<number | boolean>(value, 15)).toBe(value);
  });
});
