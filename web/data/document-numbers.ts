// Document numbers: a prefix and a counter padded to four digits. A number typed by
// hand can collide with a later counter value; proposals then skip the taken ones,
// or every save with the proposal would fail on the UNIQUE number.
import { selectRows } from "./database";
import { DEFAULT_CURRENCY, NO_PROFILE_NUMBERING, withDefault } from "./defaults";
import { placeholders } from "./sql-helpers";

export type NumberedTable = "invoices" | "quotes";

/** "INV-" and 7 give "INV-0007"; a longer counter stays whole ("INV-10000"). */
export function formatDocumentNumber(prefix: string, counter: number): string {
  return `${prefix ?? ""}${String(counter).padStart(4, "0")}`;
}

// How many candidates one look-up checks: a long run of hand-typed numbers costs one
// round trip per this many, not one per number.
const CANDIDATES_PER_LOOKUP = 32;

// Table names never come from outside: each table has its own fixed statement.
const TAKEN_NUMBERS_SQL: Record<NumberedTable, string> = {
  invoices: "SELECT number FROM invoices WHERE number IN",
  quotes: "SELECT number FROM quotes WHERE number IN",
};

/**
 * The first number at or after `counter` that no row of `table` carries yet, with
 * the counter value it was made from.
 */
export async function firstFreeDocumentNumber(
  table: NumberedTable,
  prefix: string,
  counter: number,
): Promise<{ number: string; counter: number }> {
  for (let start = counter; ; start += CANDIDATES_PER_LOOKUP) {
    const candidates = Array.from({ length: CANDIDATES_PER_LOOKUP }, (_, i) => formatDocumentNumber(prefix, start + i));
    const rows = await selectRows<{ number: string }>(`${TAKEN_NUMBERS_SQL[table]} (${placeholders(candidates.length)})`, candidates);
    const taken = new Set(rows.map((r) => r.number));
    const free = candidates.findIndex((n) => !taken.has(n));
    if (free >= 0) return { number: candidates[free], counter: start + free };
  }
}

/** What a new document starts from: its proposed number, the counter and prefix it was
 *  made from, and the business's default VAT rate and currency. */
export interface NextDocumentNumber {
  number: string;
  prefix: string;
  next: number;
  tax: number;
  currency: string;
}

// Each kind's own fixed statement over the first profile row: its prefix and counter,
// and for invoices the payment terms.
const NUMBERING: Record<NumberedTable, { sql: string; prefix: string; counter: string; noProfilePrefix: string }> = {
  invoices: {
    sql: "SELECT invoice_prefix, invoice_next_number, payment_terms_days, default_tax_rate, default_currency FROM business_profile LIMIT 1",
    prefix: "invoice_prefix",
    counter: "invoice_next_number",
    noProfilePrefix: NO_PROFILE_NUMBERING.invoicePrefix,
  },
  quotes: {
    sql: "SELECT quote_prefix, quote_next_number, default_tax_rate, default_currency FROM business_profile LIMIT 1",
    prefix: "quote_prefix",
    counter: "quote_next_number",
    noProfilePrefix: NO_PROFILE_NUMBERING.quotePrefix,
  },
};

/**
 * The next invoice's or quote's number, the first free one from the profile's counter,
 * and the profile's defaults, as stored (0 included); the currency by `withDefault`.
 * Invoices also carry the payment terms. Without a profile row, the fixed fallbacks.
 */
export async function nextDocumentNumber(table: "invoices"): Promise<NextDocumentNumber & { terms: number }>;
export async function nextDocumentNumber(table: "quotes"): Promise<NextDocumentNumber>;
export async function nextDocumentNumber(table: NumberedTable): Promise<NextDocumentNumber & { terms?: number }> {
  const numbering = NUMBERING[table];
  const [row] = await selectRows<Record<string, unknown>>(numbering.sql);
  const withTerms = (next: NextDocumentNumber, terms: number) => (table === "invoices" ? { ...next, terms } : next);
  if (!row) {
    const { counter, tax, currency, terms } = NO_PROFILE_NUMBERING;
    const prefix = numbering.noProfilePrefix;
    const { number } = await firstFreeDocumentNumber(table, prefix, counter);
    return withTerms({ number, prefix, next: counter, tax, currency }, terms);
  }
  const prefix = row[numbering.prefix] as string;
  const counter = row[numbering.counter] as number;
  const { number } = await firstFreeDocumentNumber(table, prefix, counter);
  const next = {
    number,
    prefix,
    next: counter,
    tax: row.default_tax_rate as number,
    currency: withDefault(row.default_currency as string | null, DEFAULT_CURRENCY),
  };
  return withTerms(next, row.payment_terms_days as number);
}
