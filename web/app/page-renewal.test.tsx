// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { toast } from "@/ui";
import { QUIET_MS, RENEW_AFTER_VISITS, renewalDue, usePageRenewal } from "./page-renewal";

const due = { visits: RENEW_AFTER_VISITS, quietMs: QUIET_MS, writing: false, toastShown: false, dialogOpen: false };

describe("renewalDue", () => {
  it.each([
    ["after enough visits, left alone", due, true],
    ["after more visits and a longer quiet", { ...due, visits: RENEW_AFTER_VISITS + 7, quietMs: 60000 }, true],
    ["one visit short", { ...due, visits: RENEW_AFTER_VISITS - 1 }, false],
    ["not quiet long enough", { ...due, quietMs: QUIET_MS - 1 }, false],
    ["while a save runs", { ...due, writing: true }, false],
    ["while a toast is on screen", { ...due, toastShown: true }, false],
    ["while a dialog is open", { ...due, dialogOpen: true }, false],
  ])("%s: %s", (_name, moment, expected) => {
    expect(renewalDue(moment)).toBe(expected);
  });
});

// The shell's webview commands are recorded here; everything else still reaches the
// test host. Only the interval and the clock are fake: the router and React keep theirs.
let asked: { command: string; args: unknown }[] = [];
const realBridge = globalThis.__webshell!;
beforeEach(() => {
  asked = [];
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval", "Date"] });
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
  vi.useRealTimers();
  toast.dismiss();
  cleanup();
});

// A count of its own per test; "/full" stands for a full-window preview, outside the frame.
function renderFrame() {
  const activity = { visits: -1, lastActivity: Date.now() };
  function Frame() {
    usePageRenewal(activity);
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
  const visits = async (count: number) => {
    for (let i = 1; i <= count; i++) await visit(i % 2 ? "/invoices" : "/");
  };
  return { visit, visits };
}

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const renewals = () => asked.filter((a) => a.command === "plugin:webview|renew_web_process").map((a) => a.args);

describe("usePageRenewal", () => {
  it("asks for a fresh page of the page shown at the first quiet moment once the visits are done", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    await wait(10 * QUIET_MS);
    expect(renewals()).toEqual([]);
    await visit("/invoices?status=paid#top");
    await wait(QUIET_MS - 500);
    expect(renewals()).toEqual([]);
    await wait(500);
    expect(renewals()).toEqual([{ path: "/invoices?status=paid#top" }]);
  });

  it.each([
    ["a key", () => window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }))],
    ["a click", () => window.dispatchEvent(new Event("pointerdown"))],
    ["the wheel", () => window.dispatchEvent(new Event("wheel"))],
  ])("%s puts it off by a quiet while", async (_name, act_) => {
    const { visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS);
    await wait(QUIET_MS - 500);
    act_();
    await wait(QUIET_MS - 500);
    expect(renewals()).toEqual([]);
    await wait(500);
    expect(renewals()).toHaveLength(1);
  });

  it("a visit puts it off, and the page then asked for is the one shown", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS);
    await wait(QUIET_MS - 500);
    await visit("/customers");
    await wait(QUIET_MS - 500);
    expect(renewals()).toEqual([]);
    await wait(500);
    expect(renewals()).toEqual([{ path: "/customers" }]);
  });

  it("keeps counting across a page outside the frame, which unmounts it", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    await visit("/full");
    await wait(QUIET_MS);
    expect(renewals()).toEqual([]);
    await visit("/quotes");
    await wait(QUIET_MS);
    expect(renewals()).toEqual([{ path: "/quotes" }]);
  });

  it("waits while a toast is on screen or a dialog is open", async () => {
    const { visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS);
    act(() => void toast.success("Invoice saved"));
    const dialog = document.body.appendChild(document.createElement("div"));
    dialog.setAttribute("role", "alertdialog");
    await wait(2 * QUIET_MS);
    act(() => void toast.dismiss());
    await wait(2 * QUIET_MS);
    expect(renewals()).toEqual([]);
    dialog.remove();
    await wait(500);
    expect(renewals()).toHaveLength(1);
  });

  it("asks again after another quiet while when the page is still there", async () => {
    const { visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS);
    await wait(QUIET_MS);
    expect(renewals()).toHaveLength(1);
    await wait(QUIET_MS - 500);
    expect(renewals()).toHaveLength(1);
    await wait(500);
    expect(renewals()).toHaveLength(2);
  });
});
