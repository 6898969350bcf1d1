import { describe, expect, it } from "vitest";
import { lookupStatus, statusBadge, type BadgeVariant } from "./status-lookup";

const BADGES: Readonly<Record<string, BadgeVariant>> = { paid: "default", overdue: "destructive" };

describe("status lookups", () => {
  it.each([
    // [status, badge]
    ["paid", "default"],
    ["overdue", "destructive"],
    // Not in the table: a status written by something else, the empty text, another case.
    ["archived", "secondary"],
    ["", "secondary"],
    ["Paid", "secondary"],
    // Names of members every object inherits.
    ["toString", "secondary"],
    ["__proto__", "secondary"],
    ["constructor", "secondary"],
    ["hasOwnProperty", "secondary"],
    ["valueOf", "secondary"],
  ])("%j gets the %s badge", (status, badge) => {
    expect(statusBadge(BADGES, status)).toBe(badge);
  });

  it("gives the caller's fallback, of any type, for a status outside the table", () => {
    const icons: Readonly<Record<string, string>> = { product: "box" };
    expect(lookupStatus(icons, "product", null)).toBe("box");
    expect(lookupStatus(icons, "toString", null)).toBeNull();
    expect(lookupStatus(icons, "__proto__", undefined)).toBeUndefined();
  });
});
