// A figure read back from the book is not always one: another program or an older build
// may have stored text ('abc', 'NaN'), NULL, or a REAL the totals cannot work out (1e308,
// or an infinity, which the SQL plugin sends on as null). Such a value counts as 0
// wherever it is summed, as the editors count an unreadable field: in the page's
// arithmetic by `countedFigure`, in SQL by `countedFigureSql`, the same rule, so that a
// figure the database sums and the one the page works out agree to the cent.
import { MAX_AMOUNT, isWorkableAmount } from "./cents";

/** Whether a stored value is a figure the totals can work out: a number within `MAX_AMOUNT`. */
export function isReadableFigure(value: unknown): value is number {
  return typeof value === "number" && isWorkableAmount(value);
}

/** The stored value as the totals count it: itself when readable, else 0. */
export function countedFigure(value: unknown): number {
  return isReadableFigure(value) ? value : 0;
}

/**
 * The SQL of `countedFigure` of a column of REAL, INTEGER or no declared type (a TEXT
 * column would compare as text): its value when it is stored as an INTEGER or a REAL
 * within `MAX_AMOUNT`, else 0. SQLite orders every number before every text and
 * blob and compares NULL to nothing, and it leaves a stored text as it is when it
 * compares a column with a number, so one range test says what `typeof` and `abs` would:
 * text, NULL, a blob, an infinity and anything beyond the bound give 0, at less cost
 * than the two (bench/README.md has the figures).
 */
export function countedFigureSql(column: string): string {
  return `CASE WHEN ${column} BETWEEN ${-MAX_AMOUNT} AND ${MAX_AMOUNT} THEN ${column} ELSE 0 END`;
}
