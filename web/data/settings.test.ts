// The settings and business-profile store against the real SQL plugin (served by the test host).
import { beforeEach, describe, expect, it } from "vitest";
import { executeSql, selectRows } from "./database";
import { APP_SETTINGS_ID, EQUAL_SEPARATORS_MESSAGE, getAppSettings, saveAppSettings, type AppSettings } from "./app-settings";
import {
  BUSINESS_PROFILE_ID,
  PAYMENT_TERMS_RANGE_MESSAGE,
  getBusinessProfile,
  saveBusinessProfile,
  type BusinessProfile,
} from "./business-profile";

const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
const SEEDED = "2026-01-01 00:00:00";

async function failure(promise: Promise<unknown>): Promise<string> {
  try {
    await promise;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
  throw new Error("expected the database to refuse the statement");
}

async function settingsRow(): Promise<AppSettings> {
  const row = await getAppSettings();
  if (!row) throw new Error("no settings row");
  return row;
}

async function profileRow(): Promise<BusinessProfile> {
  const row = await getBusinessProfile();
  if (!row) throw new Error("no business profile row");
  return row;
}

// Each test starts from the two seed rows, with a known creation time.
beforeEach(async () => {
  await executeSql("DELETE FROM app_settings");
  await executeSql("INSERT INTO app_settings (id, created_at, updated_at) VALUES (?, ?, ?)", [APP_SETTINGS_ID, SEEDED, SEEDED]);
  await executeSql("DELETE FROM business_profile");
  await executeSql("INSERT INTO business_profile (id, created_at, updated_at) VALUES (?, ?, ?)", [
    BUSINESS_PROFILE_ID,
    SEEDED,
    SEEDED,
  ]);
});

describe("saveAppSettings", () => {
  it("changes only the patched field, keeps created_at and writes one new updated_at", async () => {
    const before = await settingsRow();
    const start = Date.now();
    await saveAppSettings({ color_scheme: "dark" });
    const after = await settingsRow();
    expect(after).toEqual({ ...before, color_scheme: "dark", updated_at: after.updated_at });
    expect(after.created_at).toBe(SEEDED);
    expect(after.updated_at).toMatch(ISO_MS);
    expect(Date.parse(after.updated_at)).toBeGreaterThanOrEqual(start - 1000);
  });

  it.each<[string, Partial<AppSettings>, Partial<AppSettings>]>([
    ["an empty separator is stored, not replaced by the comma", { thousand_separator: "" }, { thousand_separator: "" }],
    ["a zero is stored", { first_day_of_week: 0, overdue_days_threshold: 0 }, { first_day_of_week: 0, overdue_days_threshold: 0 }],
    ["a null accent keeps the stored one", { accent_color_hex: null as never }, { accent_color_hex: "#007AFF" }],
    ["any text is an accent", { accent_color_hex: "" }, { accent_color_hex: "" }],
    ["fields outside the twelve are ignored", { total_records_created: 9, id: "other" }, { total_records_created: 0, id: APP_SETTINGS_ID }],
    ["a boolean flag is stored as 1 or 0", { show_advanced_features: true as never, notify_on_quote_expiry: false as never }, { show_advanced_features: 1, notify_on_quote_expiry: 0 }],
    ["every saved field", {
      color_scheme: "light", accent_color_hex: "#34C759", date_format: "YYYY-MM-DD", first_day_of_week: 0,
      notify_on_overdue_invoices: 0, overdue_days_threshold: 14, notify_on_quote_expiry: 0, quote_expiry_warning_days: 5,
      pdf_page_size: "LETTER", show_advanced_features: 1, thousand_separator: " ", decimal_separator: ",",
    }, {
      color_scheme: "light", accent_color_hex: "#34C759", date_format: "YYYY-MM-DD", first_day_of_week: 0,
      notify_on_overdue_invoices: 0, overdue_days_threshold: 14, notify_on_quote_expiry: 0, quote_expiry_warning_days: 5,
      pdf_page_size: "LETTER", show_advanced_features: 1, thousand_separator: " ", decimal_separator: ",",
    }],
  ])("%s", async (_label, patch, expected) => {
    await saveAppSettings({ color_scheme: "dark" });
    const before = await settingsRow();
    await saveAppSettings(patch);
    const after = await settingsRow();
    expect(after).toEqual({ ...before, ...expected, updated_at: after.updated_at });
  });

  it.each<[string, Partial<AppSettings>, RegExp]>([
    ["a NaN number", { overdue_days_threshold: Number.NaN }, /NOT NULL constraint failed: app_settings\.overdue_days_threshold/],
    ["a NaN flag", { show_advanced_features: Number.NaN }, /NOT NULL constraint failed: app_settings\.show_advanced_features/],
    ["a scheme outside its set", { color_scheme: "blue" as never }, /CHECK constraint failed/],
  ])("refuses %s and changes nothing", async (_label, patch, error) => {
    const before = await settingsRow();
    expect(await failure(saveAppSettings({ ...patch, thousand_separator: " ", decimal_separator: "," }))).toMatch(error);
    expect(await settingsRow()).toEqual(before);
  });

  // Equal separators would print every amount as R 1.234.50: refused, the row unchanged.
  it.each<[string, Partial<AppSettings>, Partial<AppSettings>]>([
    ["both set to the period", {}, { thousand_separator: ".", decimal_separator: "." }],
    ["the thousand separator set to the stored decimal one", {}, { thousand_separator: "." }],
    ["the decimal separator set to the stored thousand one", { thousand_separator: " " }, { decimal_separator: " " }],
    ["both emptied", {}, { thousand_separator: "", decimal_separator: "" }],
  ])("refuses equal separators: %s", async (_label, start, patch) => {
    await saveAppSettings(start);
    const before = await settingsRow();
    expect(await failure(saveAppSettings({ ...patch, color_scheme: "dark" }))).toBe(EQUAL_SEPARATORS_MESSAGE);
    expect(await settingsRow()).toEqual(before);
  });

  it("refuses equal separators on the insert path too", async () => {
    await executeSql("DELETE FROM app_settings");
    expect(await failure(saveAppSettings({ decimal_separator: "," }))).toBe(EQUAL_SEPARATORS_MESSAGE);
    expect(await getAppSettings()).toBeNull();
  });

  it("inserts the row with the insert fallbacks when it is missing", async () => {
    await executeSql("DELETE FROM app_settings");
    await saveAppSettings({});
    const row = await settingsRow();
    expect(row).toEqual({
      id: APP_SETTINGS_ID,
      total_records_created: 0,
      has_completed_onboarding: 0,
      color_scheme: "system",
      accent_color_hex: "#0066FF",
      date_format: "YYYY-MM-DD",
      first_day_of_week: 0,
      notify_on_overdue_invoices: 1,
      overdue_days_threshold: 7,
      notify_on_quote_expiry: 1,
      quote_expiry_warning_days: 3,
      last_backup_at: null,
      pdf_page_size: "A4",
      show_advanced_features: 0,
      thousand_separator: ",",
      decimal_separator: ".",
      created_at: row.updated_at,
      updated_at: row.updated_at,
    });
    expect(row.updated_at).toMatch(ISO_MS);
  });
});

describe("saveBusinessProfile", () => {
  const edited = (row: BusinessProfile): BusinessProfile => ({
    ...row,
    name: "Acme Trading",
    email: "",
    country: "Namibia",
    default_currency: "USD",
    default_tax_rate: 0,
    payment_terms_days: 14,
    invoice_prefix: "A-",
    terms_and_conditions: "Pay on time.\nThank you.",
  });

  it("saves the given fields, keeps created_at, writes updated_at and leaves the counters alone", async () => {
    await executeSql("UPDATE business_profile SET invoice_next_number = 5, quote_next_number = 6, purchase_order_next_number = 7");
    const stale = { ...(await profileRow()), invoice_next_number: 1, quote_next_number: 1, purchase_order_next_number: 99 };
    await saveBusinessProfile(edited(stale));
    const after = await profileRow();
    expect(after).toEqual({
      ...edited(stale),
      invoice_next_number: 5,
      quote_next_number: 6,
      purchase_order_next_number: 7,
      created_at: SEEDED,
      updated_at: after.updated_at,
    });
    expect(after.updated_at).toMatch(ISO_MS);
  });

  it.each<[keyof BusinessProfile, unknown]>([
    ["default_tax_rate", Number.NaN],
    ["payment_terms_days", Number.NaN],
    ["name", undefined],
    ["country", null],
  ])("refuses %s = %s with the NOT NULL text and changes nothing", async (field, value) => {
    const before = await profileRow();
    const message = await failure(saveBusinessProfile({ ...edited(before), [field]: value }));
    expect(message).toMatch(new RegExp(`NOT NULL constraint failed: business_profile\\.${field}`));
    expect(await profileRow()).toEqual(before);
  });

  it.each([
    ["a term past a hundred years", 36501, PAYMENT_TERMS_RANGE_MESSAGE],
    ["a negative term past a hundred years", -36501, PAYMENT_TERMS_RANGE_MESSAGE],
    ["an infinite term", Number.POSITIVE_INFINITY, PAYMENT_TERMS_RANGE_MESSAGE],
    ["a hundred years", 36500, null],
    ["a negative term", -5, null],
  ])("payment terms: %s", async (_label, days, refusal) => {
    const before = await profileRow();
    const attempt = saveBusinessProfile({ ...edited(before), payment_terms_days: days });
    if (refusal) {
      expect(await failure(attempt)).toBe(refusal);
      expect(await profileRow()).toEqual(before);
    } else {
      await attempt;
      expect((await profileRow()).payment_terms_days).toBe(days);
    }
  });

  it("inserts the whole profile, counters included, when the row is missing", async () => {
    const profile = { ...edited(await profileRow()), invoice_next_number: 3, quote_next_number: 4, purchase_order_next_number: 5 };
    await executeSql("DELETE FROM business_profile");
    await saveBusinessProfile(profile);
    const row = await profileRow();
    expect(row).toEqual({ ...profile, created_at: row.updated_at, updated_at: row.updated_at });
    const rows = await selectRows("SELECT COUNT(*) AS n FROM business_profile");
    expect(rows).toEqual([{ n: 1 }]);
  });
});
