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
 * The SQL of `countedFigure` of a column (or any expression without side effects): its
 * value when it is stored as an INTEGER or a REAL within `MAX_AMOUNT`, else 0. Text,
 * NULL, a blob, an infinity and anything beyond the bound give 0; the typeof test keeps
 * a text that merely starts with digits from counting as the number it starts with.
 */
export function countedFigureSql(expression: string): string {
  return `CASE WHEN typeof(${expression}) IN ('integer', 'real') AND abs(${expression}) <= ${MAX_AMOUNT} THEN ${expression} ELSE 0 END`;
}
