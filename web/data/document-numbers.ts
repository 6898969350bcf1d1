// Document numbers: a prefix and a counter padded to four digits. A number typed by
// hand can collide with a later counter value; proposals then skip the taken ones,
// or every save with the proposal would fail on the UNIQUE number.
import { selectRows } from "./database";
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
