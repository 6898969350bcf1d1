// The two singleton rows: application settings and business profile. Their reads,
// saves, cached-read hooks and mutation hooks, and the erase-all-data hook.
import { queryOptions, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { deleteAllData, executeSql, selectRows, type SqlValue } from "./database";
import { nowTimestamp } from "./ids";
import { assignments, placeholders } from "./sql-helpers";

export const APP_SETTINGS_ID = "app-settings-singleton";
export const BUSINESS_PROFILE_ID = "business-profile-singleton";

export const settingsKeys = {
  appSettings: ["app-settings"] as const,
  businessProfile: ["business-profile"] as const,
  /** A new product's starting VAT rate, read from the profile on its own. */
  defaultTaxRate: ["default-tax-rate"] as const,
};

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

export interface BusinessProfile {
  id: string;
  name: string;
  legal_name: string;
  registration_number: string;
  tax_number: string;
  phone: string;
  email: string;
  website: string;
  address_line1: string;
  address_line2: string;
  city: string;
  province: string;
  postal_code: string;
  country: string;
  logo_path: string | null;
  default_currency: string;
  default_tax_rate: number;
  payment_terms_days: number;
  invoice_prefix: string;
  invoice_next_number: number;
  quote_prefix: string;
  quote_next_number: number;
  purchase_order_prefix: string;
  purchase_order_next_number: number;
  bank_name: string;
  bank_account_number: string;
  bank_branch_code: string;
  bank_account_type: string;
  invoice_footer_notes: string;
  terms_and_conditions: string;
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

/** The settings' defaults: a stored row missing a value (never the case with the schema)
 *  falls back to these, and the settings page's form starts from them. */
export const APP_SETTINGS_DEFAULTS: Pick<AppSettings, SavedSettingsField> = {
  color_scheme: "system",
  accent_color_hex: "#007AFF",
  date_format: "dd/MM/yyyy",
  first_day_of_week: 1,
  notify_on_overdue_invoices: 1,
  overdue_days_threshold: 7,
  notify_on_quote_expiry: 1,
  quote_expiry_warning_days: 3,
  pdf_page_size: "A4",
  show_advanced_features: 0,
  thousand_separator: ",",
  decimal_separator: ".",
};

// Used only when the row itself is missing; three differ from the update fallbacks.
const INSERT_FALLBACK: Pick<AppSettings, SavedSettingsField> = {
  ...APP_SETTINGS_DEFAULTS,
  accent_color_hex: "#0066FF",
  date_format: "YYYY-MM-DD",
  first_day_of_week: 0,
};

type ProfileField = keyof BusinessProfile;

/** The profile columns a save of a stored row writes, in statement order: never the counters. */
export const BUSINESS_PROFILE_SAVED_FIELDS: readonly ProfileField[] = [
  "name",
  "legal_name",
  "registration_number",
  "tax_number",
  "phone",
  "email",
  "website",
  "address_line1",
  "address_line2",
  "city",
  "province",
  "postal_code",
  "country",
  "default_currency",
  "default_tax_rate",
  "payment_terms_days",
  "invoice_prefix",
  "quote_prefix",
  "purchase_order_prefix",
  "bank_name",
  "bank_account_number",
  "bank_branch_code",
  "bank_account_type",
  "invoice_footer_notes",
  "terms_and_conditions",
];

// The insert path also writes the counters, each after its prefix.
const BUSINESS_PROFILE_INSERT_FIELDS: readonly ProfileField[] = BUSINESS_PROFILE_SAVED_FIELDS.flatMap(
  (field): ProfileField[] => {
    if (field === "invoice_prefix") return [field, "invoice_next_number"];
    if (field === "quote_prefix") return [field, "quote_next_number"];
    if (field === "purchase_order_prefix") return [field, "purchase_order_next_number"];
    return [field];
  },
);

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
    const values = APP_SETTINGS_SAVED_FIELDS.map((f) => settingsValue(f, patch[f] ?? stored[f] ?? APP_SETTINGS_DEFAULTS[f]));
    refuseEqualSeparators(values);
    const sets = assignments([...APP_SETTINGS_SAVED_FIELDS, "updated_at"]);
    await executeSql(`UPDATE app_settings SET ${sets} WHERE id = ?`, [...values, now, APP_SETTINGS_ID]);
    return;
  }
  const values = APP_SETTINGS_SAVED_FIELDS.map((f) => settingsValue(f, patch[f] ?? INSERT_FALLBACK[f]));
  refuseEqualSeparators(values);
  const columns = ["id", ...APP_SETTINGS_SAVED_FIELDS, "created_at", "updated_at"];
  await executeSql(
    `INSERT INTO app_settings (${columns.join(", ")}) VALUES (${placeholders(columns.length)})`,
    [APP_SETTINGS_ID, ...values, now, now],
  );
}

export async function getBusinessProfile(): Promise<BusinessProfile | null> {
  const rows = await selectRows<BusinessProfile>("SELECT * FROM business_profile WHERE id = ? LIMIT 1", [
    BUSINESS_PROFILE_ID,
  ]);
  return rows[0] ?? null;
}

/** A hundred years: beyond it a proposed due date leaves the four-digit calendar the date fields show. */
export const MAX_PAYMENT_TERMS_DAYS = 36500;
export const PAYMENT_TERMS_RANGE_MESSAGE = `Payment terms must be between -${MAX_PAYMENT_TERMS_DAYS} and ${MAX_PAYMENT_TERMS_DAYS} days`;

// New invoices fall due after the payment terms; a term of millions of days gives a due
// date no calendar holds and the invoice form could not open. NaN is left to the
// database, which refuses it as NULL.
function refuseUnreachableDueDates(days: number): void {
  if (Math.abs(days) > MAX_PAYMENT_TERMS_DAYS) throw new Error(PAYMENT_TERMS_RANGE_MESSAGE);
}

/**
 * Saves the whole profile exactly as given. The document counters are left alone on a
 * stored row: the caller's copy may be older than the counters document creation advanced.
 */
export async function saveBusinessProfile(profile: BusinessProfile): Promise<void> {
  refuseUnreachableDueDates(profile.payment_terms_days);
  const now = nowTimestamp();
  const stored = await getBusinessProfile();
  const valueOf = (f: ProfileField): SqlValue => profile[f] ?? null;
  if (stored) {
    const sets = assignments([...BUSINESS_PROFILE_SAVED_FIELDS, "updated_at"]);
    await executeSql(`UPDATE business_profile SET ${sets} WHERE id = ?`, [
      ...BUSINESS_PROFILE_SAVED_FIELDS.map(valueOf),
      now,
      BUSINESS_PROFILE_ID,
    ]);
    return;
  }
  const columns = ["id", ...BUSINESS_PROFILE_INSERT_FIELDS, "created_at", "updated_at"];
  await executeSql(
    `INSERT INTO business_profile (${columns.join(", ")}) VALUES (${placeholders(columns.length)})`,
    [BUSINESS_PROFILE_ID, ...BUSINESS_PROFILE_INSERT_FIELDS.map(valueOf), now, now],
  );
}

/** The cached reads of the two rows, for the hooks and for reading ahead at start. */
export const appSettingsQuery = queryOptions({ queryKey: settingsKeys.appSettings, queryFn: getAppSettings });
export const businessProfileQuery = queryOptions({ queryKey: settingsKeys.businessProfile, queryFn: getBusinessProfile });

export interface UseAppSettingsOptions<T> {
  select?: (row: AppSettings | null) => T;
}

/** The cached settings row; a `select` shapes what this caller sees, the cache keeps the row. */
export function useAppSettings<T = AppSettings | null>(options: UseAppSettingsOptions<T> = {}) {
  return useQuery({
    queryKey: appSettingsQuery.queryKey,
    queryFn: getAppSettings,
    ...(options.select ? { select: options.select } : {}),
  });
}

export function useUpdateAppSettings() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: saveAppSettings,
    onSuccess: () => {
      // Not awaited: the save resolves without waiting for the refetch.
      void queryClient.invalidateQueries({ queryKey: settingsKeys.appSettings });
    },
  });
}

export function useBusinessProfile() {
  return useQuery(businessProfileQuery);
}

export function useUpdateBusinessProfile() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: saveBusinessProfile,
    onSuccess: () => {
      void queryClient.invalidateQueries({ queryKey: settingsKeys.businessProfile });
    },
  });
}

/**
 * Erases all business data; once that has succeeded no cached read survives. Reads
 * nobody shows are dropped; reads on screen are read again in place. Dropping those
 * too would cut their components off the cache: a root-level reader such as the
 * appearance would never see a later settings save until the page was reloaded.
 */
export function useResetAllData() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: deleteAllData,
    onSuccess: () => {
      queryClient.removeQueries({ type: "inactive" });
      void queryClient.invalidateQueries();
    },
  });
}
