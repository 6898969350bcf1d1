// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { toast } from "@/ui";
import { HISTORY_CARRIED, RENEW_AFTER_VISITS, historyBehind, renewalDue, usePageRenewal } from "./page-renewal";

const due = { visits: RENEW_AFTER_VISITS, waitingCalls: [], writing: false, toastShown: false, dialogOpen: false };

describe("renewalDue", () => {
  it.each([
    ["after enough visits", due, true],
    ["after more visits, with reads waiting", { ...due, visits: RENEW_AFTER_VISITS + 7, waitingCalls: ["plugin:sql|select"] }, true],
    ["one visit short", { ...due, visits: RENEW_AFTER_VISITS - 1 }, false],
    ["while a confirm box waits for its answer", { ...due, waitingCalls: ["plugin:sql|select", "plugin:dialog|message"] }, false],
    ["while a save dialog is open", { ...due, waitingCalls: ["plugin:dialog|save"] }, false],
    ["while a write waits", { ...due, waitingCalls: ["plugin:sql|execute_batch"] }, false],
    ["when the bridge cannot say what waits", { ...due, waitingCalls: null }, false],
    ["while a save runs", { ...due, writing: true }, false],
    ["while a toast is on screen", { ...due, toastShown: true }, false],
    ["while a dialog is open", { ...due, dialogOpen: true }, false],
  ])("%s: %s", (_name, moment, expected) => {
    expect(renewalDue(moment)).toBe(expected);
  });
});

describe("historyBehind", () => {
  it.each([
    ["the entries before the current one", ["/", "/invoices", "/invoices/1"], 2, ["/", "/invoices"]],
    ["none at the first entry", ["/"], 0, []],
    ["only those known right behind it", [undefined, "/quotes", "/"], 2, ["/quotes"]],
    ["not the ones after it", ["/", "/a", "/b", "/c"], 1, ["/"]],
  ])("%s", (_name, entries, index, expected) => {
    expect(historyBehind(entries, index)).toEqual(expected);
  });

  it(`hands on at most ${HISTORY_CARRIED}, the latest`, () => {
    const entries = Array.from({ length: HISTORY_CARRIED + 10 }, (_, i) => `/p${i}`);
    const back = historyBehind(entries, entries.length - 1);
    expect(back).toHaveLength(HISTORY_CARRIED);
    expect(back.at(-1)).toBe(`/p${entries.length - 2}`);
  });
});

// The shell's webview commands are recorded here; everything else still reaches the
// test host. `waiting` stands for the bridge's list of calls waiting for their answer.
let asked: { command: string; args: unknown }[] = [];
let waiting: string[] | undefined = [];
const realBridge = globalThis.__webshell!;
beforeEach(() => {
  asked = [];
  waiting = [];
  globalThis.__webshell = {
    invoke: (command, args, body) => {
      if (!command.startsWith("plugin:webview|")) return realBridge.invoke(command, args, body);
      asked.push({ command, args });
      return Promise.resolve(null);
    },
    waiting: () => waiting ?? [],
  };
});
afterEach(() => {
  globalThis.__webshell = realBridge;
  toast.dismiss();
  cleanup();
});

// A count of its own per test; "/full" stands for a full-window preview, outside the frame.
function renderFrame() {
  const activity = { visits: -1, entries: [] };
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

const renewals = () => asked.filter((a) => a.command === "plugin:webview|renew_web_process").map((a) => a.args);

describe("usePageRenewal", () => {
  it("asks for a fresh page of the route navigated to at the visit that completes the count, and at every one after", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    expect(renewals()).toEqual([]);
    await visit("/invoices?status=paid#top");
    expect(renewals()).toEqual([{ path: "/invoices?status=paid#top", back: [] }]);
    await visit("/customers");
    expect(renewals()).toHaveLength(2);
  });

  it("never asks while the page sits, whatever time passes", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "setTimeout", "Date"] });
    try {
      const { visits } = renderFrame();
      await visits(RENEW_AFTER_VISITS);
      expect(renewals()).toHaveLength(1);
      act(() => void vi.advanceTimersByTime(10 * 60 * 1000));
      expect(renewals()).toHaveLength(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    ["a confirm box", "plugin:dialog|message"],
    ["a save dialog", "plugin:dialog|save"],
    ["a write", "plugin:sql|execute_batch"],
  ])("does not ask while %s waits for its answer, and asks at the next visit after it", async (_name, command) => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    waiting = ["plugin:sql|select", command];
    await visit("/quotes");
    expect(renewals()).toEqual([]);
    waiting = ["plugin:sql|select"];
    await visit("/invoices");
    expect(renewals()).toHaveLength(1);
  });

  it("stays when the bridge cannot say what waits", async () => {
    const { visits } = renderFrame();
    waiting = undefined;
    globalThis.__webshell = { invoke: globalThis.__webshell!.invoke };
    await visits(RENEW_AFTER_VISITS + 3);
    expect(renewals()).toEqual([]);
  });

  it("keeps counting across a page outside the frame, which unmounts it", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    await visit("/full");
    expect(renewals()).toEqual([]);
    await visit("/quotes");
    expect(renewals()).toEqual([{ path: "/quotes", back: [] }]);
  });

  it("does not ask while a toast is on screen or a dialog is open", async () => {
    const { visit, visits } = renderFrame();
    await visits(RENEW_AFTER_VISITS - 1);
    act(() => void toast.success("Invoice saved"));
    await visit("/invoices/1");
    act(() => void toast.dismiss());
    const dialog = document.body.appendChild(document.createElement("div"));
    dialog.setAttribute("role", "alertdialog");
    await visit("/invoices");
    expect(renewals()).toEqual([]);
    dialog.remove();
    await visit("/");
    expect(renewals()).toHaveLength(1);
  });
});
