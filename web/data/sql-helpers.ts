// Small pieces every repository needs (row keys and timestamps are in ids.ts): flags,
// value lists in column order, placeholder and SET lists, and the paged read (one page
// plus the count under the same filter).
import { selectRows, type SqlValue } from "./database";
import type { PagedResult } from "./paged-result";

/** `count` bound-value placeholders for a VALUES or IN list: "?, ?, ?". */
export function placeholders(count: number): string {
  return Array.from({ length: count }, () => "?").join(", ");
}

/** The SET list of an UPDATE that binds every column: "a = ?, b = ?". */
export function assignments(columns: readonly string[]): string {
  return columns.map((column) => `${column} = ?`).join(", ");
}

/**
 * A flag as the database must receive it. A boolean bound as-is is stored as the text
 * "true"/"false", which no `= 1` test matches; absent stays null so NOT NULL still guards it.
 */
export function toFlag(value: unknown): 0 | 1 | null {
  if (value === null || value === undefined) return null;
  if (typeof value === "number") return Number.isNaN(value) ? null : value !== 0 ? 1 : 0;
  if (typeof value === "string") return value === "1" || value === "true" ? 1 : 0;
  return value ? 1 : 0;
}

export interface FieldValueOptions<F extends string> {
  /** Used where the record's field is absent or null (an empty text is kept as given). */
  fallbacks?: Partial<Record<F, SqlValue>>;
  /** Fields sent as 1 or 0. */
  flags?: readonly F[];
}

/**
 * The record's values in the order of `fields`, ready to bind. Fields of the record that
 * are not listed are ignored; an absent field without fallback is bound as NULL.
 */
export function fieldValues<F extends string>(
  record: Partial<Record<F, unknown>>,
  fields: readonly F[],
  options: FieldValueOptions<F> = {},
): SqlValue[] {
  const fallbacks: Partial<Record<F, SqlValue>> = options.fallbacks ?? {};
  const flags: readonly F[] = options.flags ?? [];
  return fields.map((field) => {
    let value = record[field] as SqlValue;
    if ((value === null || value === undefined) && field in fallbacks) value = fallbacks[field];
    if (flags.includes(field)) return toFlag(value);
    return value ?? null;
  });
}

/** One condition of a WHERE clause with the values of its `?` placeholders. */
export interface SqlCondition {
  sql: string;
  params?: SqlValue[];
}

/** Joins the given conditions with AND; falsy entries are conditions that do not apply. */
export function whereClause(conditions: (SqlCondition | false | null | undefined)[]): {
  sql: string;
  params: SqlValue[];
} {
  const applied = conditions.filter((c): c is SqlCondition => Boolean(c));
  if (applied.length === 0) return { sql: "", params: [] };
  return {
    sql: " WHERE " + applied.map((c) => (applied.length > 1 ? `(${c.sql})` : c.sql)).join(" AND "),
    params: applied.flatMap((c) => c.params ?? []),
  };
}

/** The LIKE pattern for "contains": the text is bound as a value, never written into SQL. */
export function containsPattern(search: string): string {
  return `%${search}%`;
}

export interface PageQuery {
  /** The selected columns, e.g. "*" or "i.*, c.display_name AS contact_name". */
  columns: string;
  /** The FROM clause without the keyword, e.g. "contacts" or "invoices i LEFT JOIN contacts c ON ...". */
  from: string;
  /** The FROM clause of the count when it can do without the page's joins; default `from`. */
  countFrom?: string;
  conditions: (SqlCondition | false | null | undefined)[];
  orderBy: string;
  page: number;
  pageSize: number;
}

/**
 * Reads one page (LIMIT/OFFSET) and, as a separate call, the count of all rows
 * matching the same conditions with the same values.
 */
export async function selectPage<T>(query: PageQuery): Promise<PagedResult<T>> {
  const where = whereClause(query.conditions);
  const offset = (query.page - 1) * query.pageSize;
  // Sent together: the pool runs them on two connections side by side.
  const [data, count] = await Promise.all([
    selectRows<T>(
      `SELECT ${query.columns} FROM ${query.from}${where.sql} ORDER BY ${query.orderBy} LIMIT ? OFFSET ?`,
      [...where.params, query.pageSize, offset],
    ),
    selectRows<{ total: number }>(
      `SELECT COUNT(*) AS total FROM ${query.countFrom ?? query.from}${where.sql}`,
      where.params,
    ),
  ]);
  return { data, total: count[0]?.total ?? 0 };
}

/** A sum over the rows of one table, for `sumInSlices`. */
export interface SlicedSum {
  /** The table and its alias, e.g. "invoices i". */
  table: string;
  alias: string;
  /** The summed expression; it may read other tables through correlated subqueries. */
  expression: string;
  /** Conditions on the table's rows, without the keyword. */
  where: string;
  params?: SqlValue[];
}

/** How many slices a sliced sum is cut into: fixed, so a figure never depends on the machine. */
export const SUM_SLICES = 8;

/**
 * SUM(expression) over the table's matching rows, computed as `SUM_SLICES` sums over
 * consecutive ranges of its rowids, sent at once so that the connection pool runs them
 * side by side, and added in rowid order. For figures that read every row of a large
 * table (the dashboard's Outstanding reads the lines of every unpaid invoice). The
 * slices are separate reads: a write landing between them may be seen by some only,
 * as with any two reads; the write's invalidation brings the figure up to date.
 * An empty table, or no matching row, sums to 0.
 *
 * Rowids are 64-bit integers, which a JavaScript number holds exactly only up to 2^53
 * (a file written by another program may use any of them): the bounds travel as
 * decimal text and are worked out with BigInt, each slice's range inclusive so that
 * no bound passes the table's largest rowid.
 */
export async function sumInSlices(sum: SlicedSum): Promise<number> {
  // Each bound on its own: a bare MIN or MAX over the rowid is read from the table's edge.
  const bounds = await selectRows<{ low: string | null; high: string | null }>(
    `SELECT CAST((SELECT MIN(rowid) FROM ${sum.table}) AS TEXT) AS low, ` +
      `CAST((SELECT MAX(rowid) FROM ${sum.table}) AS TEXT) AS high`,
  );
  const lowText = bounds[0]?.low;
  const highText = bounds[0]?.high;
  if (lowText === null || lowText === undefined || highText === null || highText === undefined) return 0;
  const low = BigInt(lowText);
  const high = BigInt(highText);
  const slices = BigInt(SUM_SLICES);
  const width = (high - low) / slices + 1n;
  const reads: Promise<{ val: number | null }[]>[] = [];
  for (let from = low; from <= high; from += width) {
    const to = from + width - 1n < high ? from + width - 1n : high;
    reads.push(
      selectRows<{ val: number | null }>(
        `SELECT SUM(${sum.expression}) AS val FROM ${sum.table} ` +
          `WHERE ${sum.alias}.rowid BETWEEN CAST(? AS INTEGER) AND CAST(? AS INTEGER) AND (${sum.where})`,
        [from.toString(), to.toString(), ...(sum.params ?? [])],
      ),
    );
  }
  const partials = await Promise.all(reads);
  return partials.reduce((total, rows) => total + (rows[0]?.val ?? 0), 0);
}
