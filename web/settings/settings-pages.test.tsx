// @vitest-environment jsdom
// The settings pages on the real SQL plugin: the spinner until the row is there, what a
// save writes back for the fields the page has no input for, the profile's number fields
// under each separator setting and the reads a profile save sends to be read afresh.
import type { ReactElement } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { executeSql, getAppSettings, selectRows, setNumberSeparators, settingsKeys, type AppSettings, type BusinessProfile } from "@/data";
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

describe("BusinessProfileForm number fields", () => {
  afterEach(() => setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." }));

  const profileRow = async () => (await selectRows<BusinessProfile>("SELECT * FROM business_profile"))[0];

  /** Opens the page under the separators, types the text over the field and saves. */
  async function typeAndSave(separators: [string, string], label: string, text: string) {
    setNumberSeparators({ thousandSeparator: separators[0], decimalSeparator: separators[1] });
    const view = renderPage(<BusinessProfilePage />);
    const field = await screen.findByLabelText<HTMLInputElement>(label);
    fireEvent.change(field, { target: { value: text } });
    fireEvent.blur(field);
    fireEvent.click(screen.getByText("Save Changes"));
    return { ...view, field };
  }

  it.each([
    [[" ", ","], "Default Tax Rate (%)", "15,5", { default_tax_rate: 15.5 }],
    [[".", ","], "Default Tax Rate (%)", "15.25", { default_tax_rate: 15.25 }],
    [[",", "."], "Default Tax Rate (%)", "15.5", { default_tax_rate: 15.5 }],
    [[" ", ","], "Payment Terms (days)", "36 500", { payment_terms_days: 36500 }],
    [[" ", ","], "Payment Terms (days)", "-36 500", { payment_terms_days: -36500 }],
  ] as const)("with the separators %j saves %s typed as %j", async (separators, label, text, saved) => {
    const before = await profileRow();
    const { field } = await typeAndSave([...separators], label, text);
    await waitFor(async () => expect(await profileRow()).toEqual({ ...before, ...saved, updated_at: expect.any(String) }));
    expect((await profileRow()).updated_at).not.toBe(before.updated_at);
    expect(field.value).toBe(text);
  });

  it.each([
    [[",", "."], "Default Tax Rate (%)", "15,5", "Enter a number"],
    [[",", "."], "Default Tax Rate (%)", "15.555", "Enter a valid value"],
    [[",", "."], "Payment Terms (days)", "99999999", "Value must be less than or equal to 36500"],
    [[" ", ","], "Payment Terms (days)", "-36 501", "Value must be greater than or equal to -36500"],
    [[" ", ","], "Payment Terms (days)", "1,5", "Enter a valid value"],
  ] as const)("with the separators %j stops the save of %s typed as %j: %s", async (separators, label, text, message) => {
    const before = await profileRow();
    const { client, field } = await typeAndSave([...separators], label, text);
    // Stopped by the web view before the form's submit: no save was even begun.
    expect(client.getMutationCache().getAll()).toEqual([]);
    expect([field.value, field.validationMessage]).toEqual([text, message]);
    expect(await profileRow()).toEqual(before);
  });

  it("a save sends the next-number reads and a new product's VAT rate to be read afresh", async () => {
    const client = testQueryClient({ staleTime: 30_000 });
    const keys = [["next-invoice-number"], ["next-quote-number"], ["default-tax-rate"]];
    for (const key of keys) client.setQueryData(key, { cached: true });
    render(
      <MemoryRouter>
        <BusinessProfilePage />
      </MemoryRouter>,
      { wrapper: withQueryClient(client) },
    );
    const field = await screen.findByLabelText<HTMLInputElement>("Default Tax Rate (%)");
    fireEvent.change(field, { target: { value: "14" } });
    fireEvent.click(screen.getByText("Save Changes"));
    await waitFor(() => expect(keys.map((key) => client.getQueryData(key))).toEqual([undefined, undefined, undefined]));
    expect((await profileRow()).default_tax_rate).toBe(14);
  });
});
