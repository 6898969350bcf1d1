// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { settingsKeys } from "@/data";
import { cacheNoticesDelivered } from "@/test/fixtures";
import { AppLayout } from "./app-layout";
import { installLayoutShims } from "@/test/jsdom-layout";

// The frame and the lists watch their sizes, which jsdom does not lay out.
beforeAll(installLayoutShims);

afterEach(cleanup);

// The layout alone, around a stand-in page; the settings row is placed in the cache.
function renderAt(path: string, settings: Record<string, unknown> | null | undefined) {
  const client = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
  if (settings !== undefined) client.setQueryData(settingsKeys.appSettings, settings);
  const router = createMemoryRouter(
    [{ path: "/", element: <AppLayout />, children: [{ path: "*", element: <p>page body</p> }, { index: true, element: <p>page body</p> }] }],
    { initialEntries: [path] },
  );
  const view = render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { view, router, client };
}

const sectionTitles = (c: HTMLElement) =>
  Array.from(c.querySelectorAll("nav > [data-section]")).map((s) => s.getAttribute("data-section"));
const activeLabels = (c: HTMLElement) => Array.from(c.querySelectorAll("nav a[data-active]")).map((a) => a.textContent);
const currentLabels = (c: HTMLElement) =>
  Array.from(c.querySelectorAll('nav a[aria-current="page"]')).map((a) => a.textContent);

describe("AppLayout", () => {
  it.each([
    [{ show_advanced_features: 0 }, ["", "Sales", "Settings"]],
    [{ show_advanced_features: 1 }, ["", "Sales", "Purchasing", "Catalog", "Settings"]],
    [null, ["", "Sales", "Settings"]],
  ])("with settings %j shows sections %j", (settings, titles) => {
    const { view } = renderAt("/", settings);
    expect(sectionTitles(view.container)).toEqual(titles);
  });

  it.each([
    ["/", "Dashboard", ["Dashboard"], ["Dashboard"]],
    ["/customers/new", "New — Customers", ["Customers"], ["Customers"]],
    ["/settings/app", "App Settings", ["App Settings"], ["App Settings"]],
    ["/invoices/i1/edit", "Edit — Invoices", ["Invoices"], ["Invoices"]],
    ["/suppliers/s1", "Suppliers", [], []],
  ])("at %s the header reads %j and the active items are %j", (path, title, active, current) => {
    const { view } = renderAt(path, { show_advanced_features: 0 });
    expect(view.container.querySelector("header h1")?.textContent).toBe(title);
    expect(activeLabels(view.container)).toEqual(active);
    expect(currentLabels(view.container)).toEqual(current);
    expect(view.getByText("page body")).toBeTruthy();
  });

  it("shows the advanced sections as soon as the cached row changes", async () => {
    const { view, client } = renderAt("/suppliers", { show_advanced_features: 0 });
    expect(activeLabels(view.container)).toEqual([]);
    await act(async () => {
      client.setQueryData(settingsKeys.appSettings, { show_advanced_features: 1 });
      await cacheNoticesDelivered();
    });
    expect(activeLabels(view.container)).toEqual(["Suppliers"]);
  });

  it("follows navigation with the title and the active link", async () => {
    const { view, router } = renderAt("/", { show_advanced_features: 0 });
    await act(() => router.navigate("/quotes/new"));
    expect(view.container.querySelector("header h1")?.textContent).toBe("New — Quotes");
    expect(activeLabels(view.container)).toEqual(["Quotes"]);
    expect(view.container.querySelector('nav a[href="/quotes"]')).toBeTruthy();
  });
});
