// Every value the program falls back on when nobody chose one, in one place. They match
// the schema's column defaults (src/schema), which is what a fresh book's rows hold.
//
// The one rule for applying a default to a value that was read or proposed: the value
// is missing when it is absent, null or the empty text, and only then does the default
// stand in (`withDefault`). 0 and false are values. A currency with an empty code, a
// form opened on an empty currency field, a profile row not loaded yet: each shows the
// default currency, wherever it is shown.
//
// Writes are not defaults applied to a value: a save stores what the user gave, the
// empty text included (nothing typed is thrown away), and a create fills only the fields
// its caller left out altogether (`fieldValues`' fallbacks, web/data/sql-helpers.ts).

export const DEFAULT_CURRENCY = "ZAR";
export const DEFAULT_COUNTRY = "South Africa";
/** Percent: 15 means 15 %. The rate of a new product, a new line and a new document. */
export const DEFAULT_TAX_RATE = 15;
export const DEFAULT_PAYMENT_TERMS_DAYS = 30;
export const DEFAULT_ACCENT_COLOR = "#007AFF";

export const DEFAULT_INVOICE_PREFIX = "INV-";
export const DEFAULT_QUOTE_PREFIX = "QUO-";
export const DEFAULT_PURCHASE_ORDER_PREFIX = "PO-";

/** The proposals of the next document numbers when the business profile row is missing
 *  (never the case with the seeded schema). The quote's prefix here has always been
 *  "Q-", not the column's "QUO-"; numbers proposed so are kept as they were. */
export const NO_PROFILE_NUMBERING = {
  invoicePrefix: DEFAULT_INVOICE_PREFIX,
  quotePrefix: "Q-",
  counter: 1,
  terms: DEFAULT_PAYMENT_TERMS_DAYS,
  tax: DEFAULT_TAX_RATE,
  currency: DEFAULT_CURRENCY,
} as const;

/** The application settings' columns a save writes, with the schema's defaults: a stored
 *  row missing a value falls back to these, and the settings form starts from them. */
export const APP_SETTINGS_FIELD_DEFAULTS = {
  color_scheme: "system",
  accent_color_hex: DEFAULT_ACCENT_COLOR,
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
} as const;

/** What a save writes when the settings row itself is missing (someone deleted it by
 *  hand): three values differ from the schema's, and stay so, since a row written that
 *  way must read back as it always has. */
export const APP_SETTINGS_INSERT_FALLBACKS = {
  ...APP_SETTINGS_FIELD_DEFAULTS,
  accent_color_hex: "#0066FF",
  date_format: "YYYY-MM-DD",
  first_day_of_week: 0,
} as const;

/** The value, or the default when the value is missing: absent, null or the empty text. */
export function withDefault<T>(value: T | null | undefined | "", fallback: T): T {
  return value === undefined || value === null || value === "" ? fallback : value;
}
