// The application settings, a singleton row: its type, the columns a save writes (their
// defaults are in defaults.ts), the check a save passes, its read and its save.
import { executeSql, selectRows, type SqlValue } from "./database";
import { nowTimestamp } from "./ids";
import { APP_SETTINGS_FIELD_DEFAULTS, APP_SETTINGS_INSERT_FALLBACKS } from "./defaults";
import { assignments, placeholders } from "./sql-helpers";

export const APP_SETTINGS_ID = "app-settings-singleton";

export type ColorScheme = "system" | "light" | "dark";
export type PdfPageSize = "A4" | "LETTER";

export interface AppSettings {
  id: string;
  total_records_created: number;
  has_completed_onboarding: number;
  color_scheme: ColorScheme;
  accent_color_hex: string;
  date_format: string;
  first_day_of_week: number;
  notify_on_overdue_invoices: number;
  overdue_days_threshold: number;
  notify_on_quote_expiry: number;
  quote_expiry_warning_days: number;
  last_backup_at: string | null;
  pdf_page_size: string;
  show_advanced_features: number;
  thousand_separator: string;
  decimal_separator: string;
  created_at: string;
  updated_at: string;
}

type SavedSettingsField =
  | "color_scheme"
  | "accent_color_hex"
  | "date_format"
  | "first_day_of_week"
  | "notify_on_overdue_invoices"
  | "overdue_days_threshold"
  | "notify_on_quote_expiry"
  | "quote_expiry_warning_days"
  | "pdf_page_size"
  | "show_advanced_features"
  | "thousand_separator"
  | "decimal_separator";

/** The settings columns a save writes, in statement order. */
export const APP_SETTINGS_SAVED_FIELDS: readonly SavedSettingsField[] = [
  "color_scheme",
  "accent_color_hex",
  "date_format",
  "first_day_of_week",
  "notify_on_overdue_invoices",
  "overdue_days_threshold",
  "notify_on_quote_expiry",
  "quote_expiry_warning_days",
  "pdf_page_size",
  "show_advanced_features",
  "thousand_separator",
  "decimal_separator",
];

// The settings' yes/no columns. A boolean bound as-is would be stored as the text
// "true"/"false", and "false" reads as set; numbers, NaN and null pass unchanged.
const SETTINGS_FLAGS: ReadonlySet<SavedSettingsField> = new Set([
  "notify_on_overdue_invoices",
  "notify_on_quote_expiry",
  "show_advanced_features",
]);

function settingsValue(field: SavedSettingsField, value: unknown): SqlValue {
  if (SETTINGS_FLAGS.has(field) && typeof value === "boolean") return value ? 1 : 0;
  return value as SqlValue;
}

export const EQUAL_SEPARATORS_MESSAGE = "The thousand separator and the decimal separator must differ";

// Equal separators make every amount unreadable (R 1.234.50), on the customer's
// documents too, so such a save is refused before anything is written.
function refuseEqualSeparators(values: SqlValue[]): void {
  const thousand = values[APP_SETTINGS_SAVED_FIELDS.indexOf("thousand_separator")];
  const decimal = values[APP_SETTINGS_SAVED_FIELDS.indexOf("decimal_separator")];
  if (thousand === decimal) throw new Error(EQUAL_SEPARATORS_MESSAGE);
}

export async function getAppSettings(): Promise<AppSettings | null> {
  const rows = await selectRows<AppSettings>("SELECT * FROM app_settings WHERE id = ? LIMIT 1", [
    APP_SETTINGS_ID,
  ]);
  return rows[0] ?? null;
}

/**
 * Writes the patch over the stored row. Only absent or null fields fall back; 0, ""
 * and NaN are sent as given (NaN arrives as NULL and the NOT NULL column refuses it).
 * A save that would leave the two separators equal is refused and writes nothing.
 */
export async function saveAppSettings(patch: Partial<AppSettings>): Promise<void> {
  const now = nowTimestamp();
  const stored = await getAppSettings();
  if (stored) {
    const values = APP_SETTINGS_SAVED_FIELDS.map((f) => settingsValue(f, patch[f] ?? stored[f] ?? APP_SETTINGS_FIELD_DEFAULTS[f]));
    refuseEqualSeparators(values);
    const sets = assignments([...APP_SETTINGS_SAVED_FIELDS, "updated_at"]);
    await executeSql(`UPDATE app_settings SET ${sets} WHERE id = ?`, [...values, now, APP_SETTINGS_ID]);
    return;
  }
  const values = APP_SETTINGS_SAVED_FIELDS.map((f) => settingsValue(f, patch[f] ?? APP_SETTINGS_INSERT_FALLBACKS[f]));
  refuseEqualSeparators(values);
  const columns = ["id", ...APP_SETTINGS_SAVED_FIELDS, "created_at", "updated_at"];
  await executeSql(
    `INSERT INTO app_settings (${columns.join(", ")}) VALUES (${placeholders(columns.length)})`,
    [APP_SETTINGS_ID, ...values, now, now],
  );
}
