// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { toast } from "@/ui";
import { RENEW_AFTER_VISITS, renewalDue, usePageRenewal } from "./page-renewal";

const due = { visits: RENEW_AFTER_VISITS, writing: false, toastShown: false, dialogOpen: false };

describe("renewalDue", () => {
  it.each([
    ["after enough visits, at rest", due, true],
    ["after more visits", { ...due, visits: RENEW_AFTER_VISITS + 7 }, true],
    ["one visit short", { ...due, visits: RENEW_AFTER_VISITS - 1 }, false],
    ["while a save runs", { ...due, writing: true }, false],
    ["while a toast is on screen", { ...due, toastShown: true }, false],
    ["while a dialog is open", { ...due, dialogOpen: true }, false],
  ])("%s: %s", (_name, moment, expected) => {
    expect(renewalDue(moment)).toBe(expected);
  });
});

// The shell's webview commands are recorded here; everything else still reaches the
// test host.
let asked: { command: string; args: unknown }[] = [];
const realBridge = globalThis.__webshell!;
beforeEach(() => {
  asked = [];
  globalThis.__webshell = {
    invoke: (command, args, body) => {
      if (!command.startsWith("plugin:webview|")) return realBridge.invoke(command, args, body);
      asked.push({ command, args });
      return Promise.resolve(null);
    },
  };
});
afterEach(() => {
  globalThis.__webshell = realBridge;
  toast.dismiss();
  cleanup();
});

// A count of its own per test; "/full" stands for a full-window preview, outside the frame.
function renderFrame() {
  const visits = { current: -1 };
  function Frame() {
    usePageRenewal(visits);
    return <p>page</p>;
  }
  const router = createMemoryRouter(
    [
      { path: "/full", element: <p>preview</p> },
      { path: "*", element: <Frame /> },
    ],
    { initialEntries: ["/"] },
  );
  render(
    <QueryClientProvider client={new QueryClient()}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  const visit = (to: string) => act(() => router.navigate(to));
  return { visit };
}

const renewals = () => asked.filter((a) => a.command === "plugin:webview|renew_web_process").map((a) => a.args);

describe("usePageRenewal", () => {
  it("asks for a fresh page at the visit that makes it due, for that page, then counts afresh", async () => {
    const { visit } = renderFrame();
    for (let i = 1; i < RENEW_AFTER_VISITS; i++) await visit(i % 2 ? "/invoices" : "/");
    expect(renewals()).toEqual([]);
    await visit("/invoices?status=paid#top");
    expect(renewals()).toEqual([{ path: "/invoices?status=paid#top" }]);
    for (let i = 1; i < RENEW_AFTER_VISITS; i++) await visit(i % 2 ? "/quotes" : "/");
    expect(renewals()).toHaveLength(1);
    await visit("/customers");
    expect(renewals()).toEqual([{ path: "/invoices?status=paid#top" }, { path: "/customers" }]);
  });

  it("keeps counting across a page outside the frame, which unmounts it", async () => {
    const { visit } = renderFrame();
    for (let i = 1; i < RENEW_AFTER_VISITS; i++) await visit(i % 2 ? "/invoices" : "/");
    await visit("/full");
    expect(renewals()).toEqual([]);
    await visit("/quotes");
    expect(renewals()).toEqual([{ path: "/quotes" }]);
  });

  it("waits while a toast is on screen or a dialog is open, and asks at the next visit after", async () => {
    const { visit } = renderFrame();
    for (let i = 1; i < RENEW_AFTER_VISITS; i++) await visit(i % 2 ? "/invoices" : "/");
    act(() => void toast.success("Invoice saved"));
    await visit("/invoices/i1");
    const dialog = document.body.appendChild(document.createElement("div"));
    dialog.setAttribute("role", "alertdialog");
    await visit("/invoices/i1/edit");
    expect(renewals()).toEqual([]);
    dialog.remove();
    act(() => void toast.dismiss());
    await visit("/invoices");
    expect(renewals()).toEqual([{ path: "/invoices" }]);
  });
});
