// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, expect, it } from "vitest";
import { act, cleanup, render, screen } from "@testing-library/react";
import { createMemoryRouter } from "react-router";
import { installColorSchemeQuery } from "@/test/jsdom-layout";
import { toast } from "@/ui";
import { AppRoot } from "./app-root";
import { createQueryClient } from "./query-client";
import { routes } from "./routes";
import { installLayoutShims } from "@/test/jsdom-layout";

// The frame and the lists watch their sizes, which jsdom does not lay out.
beforeAll(installLayoutShims);

beforeEach(installColorSchemeQuery);
afterEach(cleanup);

it("keeps a toast raised before a navigation on the page navigated to", async () => {
  const router = createMemoryRouter(routes, { initialEntries: ["/settings/app"] });
  render(<AppRoot queryClient={createQueryClient()} router={router} />);
  expect(await screen.findByRole("heading", { level: 1, name: "App Settings" })).toBeTruthy();

  await act(async () => {
    toast.success("Invoice created");
    await router.navigate("/quotes");
  });
  expect(await screen.findByRole("heading", { level: 1, name: "Quotes" })).toBeTruthy();
  expect(await screen.findByText("Invoice created")).toBeTruthy();
});

it("shows a toast raised before the toaster has loaded", async () => {
  const router = createMemoryRouter(routes, { initialEntries: ["/settings/app"] });
  render(<AppRoot queryClient={createQueryClient()} router={router} />);
  toast.error("Could not read the settings");
  expect(await screen.findByText("Could not read the settings")).toBeTruthy();
});
