// @vitest-environment jsdom
// Amounts on screen are drawn only with the stored separators, whichever way the settings
// row reaches the query cache, and follow a settings save without a reload. Every text an
// amount ever had is recorded, as the page would have shown it.
import { StrictMode, type ReactNode } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { QueryClientProvider, useQuery, type QueryClient } from "@tanstack/react-query";
import { AppearanceProvider, appSettingsQuery, executeSql, setNumberSeparators, useUpdateAppSettings } from "@/data";
import { Money } from "@/ui";
import { testQueryClient } from "./fixtures";

const PLACEHOLDER = "\u00a0";

/**
 * Every text an amount ever held, in the order found; also a text replaced before the
 * observer's turn came, which the web view might still have painted.
 */
function recordAmounts(container: HTMLElement): { texts: string[]; now: () => string[] } {
  const texts: string[] = [];
  const note = (text: string | null | undefined) => {
    if (text !== null && text !== undefined && text !== PLACEHOLDER && !texts.includes(text)) texts.push(text);
  };
  const isAmount = (node: Node | null) => node instanceof Element && node.matches("[data-money]");
  const noteNode = (node: Node, parent: Node | null) => {
    if (node instanceof Element) node.querySelectorAll("[data-money]").forEach((el) => note(el.textContent));
    if (isAmount(node)) note(node.textContent);
    if (node instanceof Text && isAmount(parent)) note(node.data);
  };
  new MutationObserver((records) => {
    for (const record of records) {
      record.addedNodes.forEach((node) => noteNode(node, record.target));
      record.removedNodes.forEach((node) => noteNode(node, record.target));
      if (record.type === "characterData" && isAmount(record.target.parentNode)) {
        note(record.oldValue);
        note((record.target as Text).data);
      }
    }
  }).observe(container, { childList: true, subtree: true, characterData: true, characterDataOldValue: true });
  const now = () => [...container.querySelectorAll("[data-money]")].map((el) => el.textContent ?? "");
  return { texts, now };
}

// A page that draws one amount at once (a card's 0 before its figures) and one from its
// own read, which here arrives without a database call, before the settings can.
function Page() {
  const { data } = useQuery({ queryKey: ["page-figure"], queryFn: () => Promise.resolve(1234.5) });
  return (
    <div>
      <Money amount={0} />
      {data !== undefined && <Money amount={data} />}
    </div>
  );
}

function renderApp(client: QueryClient, children: ReactNode = <Page />) {
  const container = document.createElement("div");
  document.body.append(container);
  // Observed before React draws anything into it.
  const amounts = recordAmounts(container);
  render(
    <StrictMode>
      <QueryClientProvider client={client}>
        <AppearanceProvider>{children}</AppearanceProvider>
      </QueryClientProvider>
    </StrictMode>,
    { container },
  );
  return amounts;
}


beforeEach(async () => {
  await executeSql("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ','");
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = "";
  setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." });
});

describe("amounts and the stored separators", () => {
  it.each([
    { name: "read ahead and cached before the first render", readAhead: "awaited" },
    { name: "read ahead, arriving while the page renders", readAhead: "started" },
    { name: "read by the page's own settings reader", readAhead: "none" },
  ])("are never drawn with other separators: settings $name", async ({ readAhead }) => {
    const client = testQueryClient();
    if (readAhead === "awaited") await client.prefetchQuery(appSettingsQuery);
    if (readAhead === "started") void client.prefetchQuery(appSettingsQuery);
    const amounts = renderApp(client);
    await waitFor(() => expect(amounts.now()).toEqual(["R 0,00", "R 1 234,50"]));
    expect(amounts.texts).toEqual(["R 0,00", "R 1 234,50"]);
  });

  it("follow a settings save without a reload", async () => {
    const client = testQueryClient();
    await client.prefetchQuery(appSettingsQuery);
    function Save() {
      const save = useUpdateAppSettings();
      return <button onClick={() => save.mutate({ thousand_separator: ".", decimal_separator: "," })}>Save</button>;
    }
    const amounts = renderApp(
      client,
      <>
        <Page />
        <Save />
      </>,
    );
    await waitFor(() => expect(amounts.now()).toEqual(["R 0,00", "R 1 234,50"]));
    fireEvent.click(screen.getByText("Save"));
    await waitFor(() => expect(amounts.now()).toEqual(["R 0,00", "R 1.234,50"]));
    expect(amounts.texts).toEqual(["R 0,00", "R 1 234,50", "R 1.234,50"]);
  });

  it("are drawn with , and . once the settings read has failed", async () => {
    const bridge = globalThis.__webshell;
    globalThis.__webshell = undefined;
    try {
      const amounts = renderApp(testQueryClient());
      await waitFor(() => expect(amounts.now()).toEqual(["R 0.00", "R 1,234.50"]));
      expect(amounts.texts).toEqual(["R 0.00", "R 1,234.50"]);
    } finally {
      globalThis.__webshell = bridge;
    }
  });
});

describe("Money", () => {
  it("keeps the amount and its prefix on one line, formatMoney's text unchanged", async () => {
    render(<Money amount={18500} currency="ZAR" prefix={"\u2212"} className="text-destructive" />);
    await act(() => setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," }));
    const amount = screen.getByText("\u2212R 18 500,00");
    expect(amount.getAttribute("class")?.split(" ")).toEqual(["whitespace-nowrap", "text-destructive"]);
  });
});
