// @vitest-environment jsdom
import { useLayoutEffect } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { actUntil, cacheNoticesDelivered } from "@/test/fixtures";
import { applyAccentColor, applyColorScheme, AppearanceProvider, DARK_SCHEME_QUERY } from "./appearance";
import { formatMoney, setNumberSeparators } from "./money";
import type { AppSettings } from "./app-settings";
import { settingsKeys } from "./query-keys";

// A stand-in for the web view's colour-scheme media query that the test can switch.
class FakeSchemeQuery {
  matches: boolean;
  readonly media = DARK_SCHEME_QUERY;
  private listeners = new Set<(e: MediaQueryListEvent) => void>();
  constructor(dark: boolean) {
    this.matches = dark;
  }
  addEventListener(_type: "change", listener: (e: MediaQueryListEvent) => void) {
    this.listeners.add(listener);
  }
  removeEventListener(_type: "change", listener: (e: MediaQueryListEvent) => void) {
    this.listeners.delete(listener);
  }
  get listenerCount() {
    return this.listeners.size;
  }
  switchTo(dark: boolean) {
    this.matches = dark;
    for (const l of this.listeners) l({ matches: dark } as MediaQueryListEvent);
  }
}

let scheme: FakeSchemeQuery;
const root = () => document.documentElement;
const tokens = () => Array.from(root().style).map((name) => [name, root().style.getPropertyValue(name)]);

beforeEach(() => {
  scheme = new FakeSchemeQuery(true);
  window.matchMedia = ((q: string) => {
    if (q !== DARK_SCHEME_QUERY) throw new Error(`unexpected media query ${q}`);
    return scheme;
  }) as unknown as typeof window.matchMedia;
  root().className = "dark";
  root().removeAttribute("style");
});

afterEach(() => {
  cleanup();
  setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." });
});

describe("applyAccentColor", () => {
  it("writes the seven tokens in order, white text on a dark accent", () => {
    applyAccentColor("#007AFF");
    const blue = "211 100% 50%";
    expect(tokens()).toEqual([
      ["--primary", blue],
      ["--primary-foreground", "0 0% 100%"],
      ["--ring", blue],
      ["--sidebar-primary", blue],
      ["--sidebar-ring", blue],
      ["--chart-1", blue],
      ["--sidebar-primary-foreground", "0 0% 100%"],
    ]);
  });

  it.each([
    ["#FFCC00", "48 100% 50%", "222 21% 6.5%"],
    ["#fff", "0 0% 100%", "222 21% 6.5%"],
    ["#34C759", "135 59% 49%", "0 0% 100%"],
  ])("%s gives %s with %s text", (hex, hsl, foreground) => {
    applyAccentColor(hex);
    expect(root().style.getPropertyValue("--primary")).toBe(hsl);
    expect(root().style.getPropertyValue("--chart-1")).toBe(hsl);
    expect(root().style.getPropertyValue("--primary-foreground")).toBe(foreground);
    expect(root().style.getPropertyValue("--sidebar-primary-foreground")).toBe(foreground);
  });

  it.each(["", "#", "#GGHHII", "blue"])("applies the default accent for %j instead of NaN tokens", (hex) => {
    applyAccentColor(hex);
    expect(root().style.getPropertyValue("--primary")).toBe("211 100% 50%");
    expect(root().style.getPropertyValue("--ring")).toBe("211 100% 50%");
    expect(root().style.getPropertyValue("--primary-foreground")).toBe("0 0% 100%");
  });
});

describe("applyColorScheme", () => {
  it.each([
    ["dark", false, true],
    ["light", true, false],
    ["system", true, true],
    ["system", false, false],
    ["anything", true, true],
  ])("%s with the system dark=%s sets dark=%s", (value, systemDark, dark) => {
    scheme.matches = systemDark;
    root().classList.toggle("dark", !dark);
    applyColorScheme(value);
    expect(root().classList.contains("dark")).toBe(dark);
  });
});

function settingsRow(patch: Partial<AppSettings>): AppSettings {
  return {
    id: "app-settings-singleton",
    total_records_created: 0,
    has_completed_onboarding: 0,
    color_scheme: "system",
    accent_color_hex: "#007AFF",
    date_format: "dd/MM/yyyy",
    first_day_of_week: 1,
    notify_on_overdue_invoices: 1,
    overdue_days_threshold: 7,
    notify_on_quote_expiry: 1,
    quote_expiry_warning_days: 3,
    last_backup_at: null,
    pdf_page_size: "A4",
    show_advanced_features: 0,
    thousand_separator: ",",
    decimal_separator: ".",
    created_at: "2026-01-01 00:00:00",
    updated_at: "2026-01-01 00:00:00",
    ...patch,
  };
}

// The row is placed in the cache as a finished read; nothing is fetched while it is fresh.
function renderProvider(row: AppSettings | undefined) {
  const client = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
  if (row) client.setQueryData(settingsKeys.appSettings, row);
  const view = render(
    <QueryClientProvider client={client}>
      <AppearanceProvider>
        <span>child</span>
      </AppearanceProvider>
    </QueryClientProvider>,
  );
  // The cache tells its readers on a later tick, hence the async act.
  const setRow = (next: AppSettings) =>
    act(async () => {
      client.setQueryData(settingsKeys.appSettings, next);
      await cacheNoticesDelivered();
    });
  return { view, client, setRow };
}

describe("AppearanceProvider", () => {
  it("applies a light scheme, the accent and the separators from the row", () => {
    const { view } = renderProvider(
      settingsRow({ color_scheme: "light", accent_color_hex: "#34C759", thousand_separator: " ", decimal_separator: "," }),
    );
    expect(view.getByText("child")).toBeTruthy();
    expect(root().classList.contains("dark")).toBe(false);
    expect(root().style.getPropertyValue("--primary")).toBe("135 59% 49%");
    expect(root().style.getPropertyValue("--primary-foreground")).toBe("0 0% 100%");
    expect(formatMoney(1234.5)).toBe("R 1 234,50");
  });

  // What the engine styles the children with first: a child's layout effect runs in
  // their commit, before any effect of the provider. A look applied only after it would
  // be a change under the controls' colour transitions.
  it.each([
    ["a light row", settingsRow({ color_scheme: "light", accent_color_hex: "#34C759" }), false, "135 59% 49%"],
    ["a system row, the system light", settingsRow({ color_scheme: "system", accent_color_hex: "#FFCC00" }), false, "48 100% 50%"],
    ["no row", undefined, true, "211 100% 50%"],
  ])("gives the children's first commit the stored look: %s", (_, row, dark, primary) => {
    scheme.matches = false;
    const seen: { dark: boolean; primary: string }[] = [];
    function Child() {
      useLayoutEffect(() => {
        seen.push({ dark: root().classList.contains("dark"), primary: root().style.getPropertyValue("--primary") });
      }, []);
      return null;
    }
    const client = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false, enabled: false } } });
    if (row) client.setQueryData(settingsKeys.appSettings, row);
    render(
      <QueryClientProvider client={client}>
        <AppearanceProvider>
          <Child />
        </AppearanceProvider>
      </QueryClientProvider>,
    );
    expect(seen).toEqual([{ dark, primary }]);
  });

  it("passes an empty thousand separator through: grouping is off", () => {
    renderProvider(settingsRow({ color_scheme: "dark", thousand_separator: "" }));
    expect(formatMoney(1234.5)).toBe("R 1234.50");
  });

  it("stays dark with the default accent while there is no row (the read failed)", async () => {
    const bridge = globalThis.__webshell;
    globalThis.__webshell = undefined;
    scheme.matches = false;
    try {
      const { client } = renderProvider(undefined);
      await actUntil(() => client.getQueryState(settingsKeys.appSettings)?.status === "error");
      await act(cacheNoticesDelivered);
    } finally {
      globalThis.__webshell = bridge;
    }
    expect(root().classList.contains("dark")).toBe(true);
    expect(root().style.getPropertyValue("--primary")).toBe("211 100% 50%");
    expect(scheme.listenerCount).toBe(0);
  });

  it("follows the system scheme live only while the setting is system", async () => {
    const { setRow } = renderProvider(settingsRow({ color_scheme: "system" }));
    expect(root().classList.contains("dark")).toBe(true);
    scheme.switchTo(false);
    expect(root().classList.contains("dark")).toBe(false);
    scheme.switchTo(true);
    expect(root().classList.contains("dark")).toBe(true);

    await setRow(settingsRow({ color_scheme: "dark" }));
    expect(scheme.listenerCount).toBe(0);
    scheme.switchTo(false);
    expect(root().classList.contains("dark")).toBe(true);

    await setRow(settingsRow({ color_scheme: "system" }));
    expect(root().classList.contains("dark")).toBe(false);
    expect(scheme.listenerCount).toBe(1);
  });

  it("drops its listener when removed", () => {
    const { view } = renderProvider(settingsRow({ color_scheme: "system" }));
    expect(scheme.listenerCount).toBe(1);
    view.unmount();
    expect(scheme.listenerCount).toBe(0);
  });
});
