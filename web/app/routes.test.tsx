// @vitest-environment jsdom
// Every route of the table renders its page, with every database read failing (the
// native bridge is taken away): a failed read must leave a page on screen, never the
// error screen.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { actUntil, cacheNoticesDelivered, unsettledQueries } from "@/test/fixtures";
import { createQueryClient } from "./query-client";
import { preloadPages, routes } from "./routes";
import { installLayoutShims } from "@/test/jsdom-layout";

// The frame and the lists watch their sizes, which jsdom does not lay out.
beforeAll(installLayoutShims);

// The pages are chunks loaded on first use: loaded here first, each route is drawn at once.
beforeAll(preloadPages, 60000);

const bridge = globalThis.__webshell;
beforeEach(() => {
  globalThis.__webshell = undefined;
});
afterEach(() => {
  cleanup();
  globalThis.__webshell = bridge;
});

async function renderAt(path: string) {
  const client = createQueryClient();
  client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retry: false } });
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  const view = render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  // The page is drawn (its chunk comes on a later turn) and every read has failed; then
  // it is drawn with the failures.
  await actUntil(() => drawn(view.container) && unsettledQueries(client).length === 0);
  await act(cacheNoticesDelivered);
  return view.container;
}

// The frame's page area, or the whole window where there is no frame.
const drawn = (c: HTMLElement) => (c.querySelector("main") ?? c).childElementCount > 0;

const title = (c: HTMLElement) => c.querySelector("header h1")?.textContent;
const errorScreen = (c: HTMLElement) => c.querySelector('[role="alert"] h1')?.textContent;

describe("route table", () => {
  it.each([
    ["/", "Dashboard"],
    ["/customers", "Customers"],
    ["/customers/new", "New — Customers"],
    ["/customers/c1", "Customers"],
    ["/customers/c1/edit", "Edit — Customers"],
    ["/suppliers", "Suppliers"],
    ["/suppliers/new", "New — Suppliers"],
    ["/suppliers/s1", "Suppliers"],
    ["/suppliers/s1/edit", "Edit — Suppliers"],
    ["/invoices", "Invoices"],
    ["/invoices/new", "New — Invoices"],
    ["/invoices/i1", "Invoices"],
    ["/invoices/i1/edit", "Edit — Invoices"],
    ["/quotes", "Quotes"],
    ["/quotes/new", "New — Quotes"],
    ["/quotes/q1", "Quotes"],
    ["/quotes/q1/edit", "Edit — Quotes"],
    ["/purchase-orders", "Purchase Orders"],
    ["/purchase-orders/new", "New — Purchase Orders"],
    ["/expenses", "Expenses"],
    ["/expenses/e1", "Expenses"],
    ["/products", "Products & Services"],
    ["/products/new", "New — Products & Services"],
    ["/products/p1", "Products & Services"],
    ["/products/p1/edit", "Edit — Products & Services"],
    ["/categories", "Categories"],
    ["/settings/business-profile", "Business Profile"],
    ["/settings/app", "App Settings"],
    ["/settings/app/", "Zell"],
  ])("%s shows its page in the frame, titled %j", async (path, expected) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const c = await renderAt(path);
    expect(errorScreen(c)).toBeUndefined();
    expect(c.querySelector("aside")).toBeTruthy();
    expect(title(c)).toBe(expected);
    expect(c.querySelector("main")?.childElementCount).toBeGreaterThan(0);
  });

  it.each(["/invoices/i1/preview", "/quotes/q1/preview"])("%s fills the whole window", async (path) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const c = await renderAt(path);
    expect(errorScreen(c)).toBeUndefined();
    expect(c.querySelector("aside")).toBeNull();
    expect(c.querySelector("header")).toBeNull();
    expect(c.childElementCount).toBeGreaterThan(0);
  });

  it.each(["/settings", "/nowhere", "/invoices/i1/preview/x"])("%s shows the error screen instead of the frame", async (path) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const c = await renderAt(path);
    expect(errorScreen(c)).toBe("Page not found");
    expect(c.querySelector("aside")).toBeNull();
  });
});
