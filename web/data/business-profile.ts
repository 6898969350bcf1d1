// The business profile, a singleton row: its type, the columns a save writes, the check
// a save passes, its read and its save.
import { executeSql, selectRows, type SqlValue } from "./database";
import { nowTimestamp } from "./ids";
import { assignments, placeholders } from "./sql-helpers";

export const BUSINESS_PROFILE_ID = "business-profile-singleton";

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
