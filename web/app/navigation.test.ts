import { describe, expect, it } from "vitest";
import { getPageTitle, isNavItemActive, NAV_SECTIONS, visibleSections } from "./navigation";

describe("getPageTitle", () => {
  it.each([
    ["/", "Dashboard"],
    ["/invoices", "Invoices"],
    ["/settings/app", "App Settings"],
    ["/settings/business-profile", "Business Profile"],
    ["/products", "Products & Services"],
    ["/categories", "Categories"],
    ["/invoices/new", "New — Invoices"],
    ["/invoices/abc-123/edit", "Edit — Invoices"],
    ["/invoices/abc-123", "Invoices"],
    ["/customers/new", "New — Customers"],
    ["/customers/c1/edit", "Edit — Customers"],
    ["/suppliers/s1", "Suppliers"],
    ["/products/p1", "Products & Services"],
    ["/purchase-orders/new", "New — Purchase Orders"],
    ["/expenses/e1", "Expenses"],
    // Neither an exact title nor a section: the settings pages with a trailing "/".
    ["/settings/app/", "Zell"],
    ["/settings/business-profile/", "Zell"],
    ["/categories/x", "Zell"],
    // Only a path ending exactly in "/new" or "/edit" gets the prefix.
    ["/invoices/new/", "Invoices"],
    ["/settings/new", "New — Zell"],
  ])("%s is titled %j", (path, title) => {
    expect(getPageTitle(path)).toEqual({ title });
  });

  it("uses an em dash with one space on each side", () => {
    expect(getPageTitle("/quotes/new").title).toBe("New \u2014 Quotes");
  });

  it("does not take inherited object keys for titles", () => {
    expect(getPageTitle("/constructor").title).toBe("Zell");
    expect(getPageTitle("/toString/new").title).toBe("New — Zell");
  });
});

describe("sidebar sections", () => {
  const labels = (showAdvanced: boolean) =>
    visibleSections(showAdvanced).map((s) => [s.title ?? "", s.items.map((i) => i.label)]);

  it("hides Purchasing and Catalog unless advanced features are on", () => {
    expect(labels(false)).toEqual([
      ["", ["Dashboard"]],
      ["Sales", ["Invoices", "Quotes", "Customers"]],
      ["Settings", ["Business Profile", "App Settings"]],
    ]);
    expect(labels(true)).toEqual([
      ["", ["Dashboard"]],
      ["Sales", ["Invoices", "Quotes", "Customers"]],
      ["Purchasing", ["Purchase Orders", "Suppliers", "Expenses"]],
      ["Catalog", ["Products & Services", "Categories"]],
      ["Settings", ["Business Profile", "App Settings"]],
    ]);
  });

  it.each([
    ["/", ["Dashboard"]],
    ["/customers/new", ["Customers"]],
    ["/invoices/i1/edit", ["Invoices"]],
    ["/settings/app", ["App Settings"]],
    ["/suppliers/s1", ["Suppliers"]],
    ["/settings", []],
  ])("at %s the active items are %j", (path, active) => {
    const items = NAV_SECTIONS.flatMap((s) => s.items);
    expect(items.filter((i) => isNavItemActive(i.to, path)).map((i) => i.label)).toEqual(active);
  });
});
