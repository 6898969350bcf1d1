// @vitest-environment jsdom
// The settings pages on the real SQL plugin: the spinner until the row is there, and
// what a save writes back for the fields the page has no input for.
import type { ReactElement } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { executeSql, getAppSettings, selectRows, settingsKeys, type AppSettings } from "@/data";
import { testQueryClient, withQueryClient } from "@/test/fixtures";
import { AppSettingsPage } from "./app-settings-page";
import { BusinessProfilePage } from "./business-profile-page";

afterEach(cleanup);

function renderPage(page: ReactElement) {
  const client = testQueryClient();
  const view = render(<MemoryRouter>{page}</MemoryRouter>, { wrapper: withQueryClient(client) });
  return { ...view, client };
}

describe.each([
  ["business profile", "business_profile", <BusinessProfilePage />, "Business Profile", settingsKeys.businessProfile],
  ["app settings", "app_settings", <AppSettingsPage />, "App Settings", settingsKeys.appSettings],
])("the %s page", (_name, table, page, heading, key) => {
  it("shows only the spinner while its row is missing, then the form once it is there", async () => {
    const [row] = await selectRows<Record<string, unknown>>(`SELECT * FROM ${table}`);
    await executeSql(`DELETE FROM ${table}`);
    try {
      const view = renderPage(page);
      // The read has come back with no row.
      await waitFor(() => expect(view.client.getQueryState(key)?.status).toBe("success"));
      expect(view.client.getQueryData(key)).toBeNull();
      expect(view.container.querySelector("[data-settings-waiting]")).not.toBeNull();
      expect(screen.queryByText(heading)).toBeNull();
    } finally {
      const columns = Object.keys(row);
      await executeSql(
        `INSERT INTO ${table} (${columns.join(", ")}) VALUES (${columns.map(() => "?").join(", ")})`,
        Object.values(row) as never[],
      );
    }
    cleanup();
    renderPage(page);
    await screen.findByText(heading);
  });
});

describe("AppSettingsForm", () => {
  it("writes back the loaded flags and an empty page size as A4", async () => {
    await executeSql(
      "UPDATE app_settings SET pdf_page_size = '', notify_on_overdue_invoices = 0, notify_on_quote_expiry = 0, show_advanced_features = 1",
    );
    const before = (await getAppSettings()) as AppSettings;
    renderPage(<AppSettingsPage />);
    const button = await screen.findByText("Save Settings");
    expect(document.getElementById("settings-pdf_page_size")?.textContent).toBe("A4 (210 × 297 mm)");
    fireEvent.click(button);
    await waitFor(async () => expect((await getAppSettings())?.updated_at).not.toBe(before.updated_at));
    const after = (await getAppSettings()) as AppSettings;
    expect(after).toEqual({ ...before, pdf_page_size: "A4", updated_at: after.updated_at });
  });
});
