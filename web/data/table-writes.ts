// How a record is written into its table: the descriptor lists the columns a form writes
// once, and the INSERT and UPDATE of every save are made from that list, so that the two
// can never disagree on a column or its place.
import type { BatchStatement, SqlValue } from "./database";
import { assignments, fieldValues, placeholders } from "./sql-helpers";

/** How one kind of record is stored; `fields` are the written columns in statement order. */
export interface TableWrites<F extends string> {
  table: string;
  fields: readonly F[];
  /** What a create writes for a field left out (absent or null); an empty text or a 0
   *  given is written as given. An update has no fallbacks: a missing field is bound as
   *  NULL, which a NOT NULL column refuses. */
  createFallbacks?: Partial<Record<F, SqlValue>>;
  /** Fields sent as 1 or 0. */
  flags?: readonly F[];
  /** Columns only a create writes, with their fixed values, after the fields. */
  createdWith?: Readonly<Record<string, SqlValue>>;
}

/** INSERT of `id`, the fields, the fixed create columns, `created_at` and `updated_at`. */
export function insertRowStatement<F extends string>(
  writes: TableWrites<F>,
  id: string,
  record: Partial<Record<F, unknown>>,
  now: string,
): BatchStatement {
  const fixed = Object.entries(writes.createdWith ?? {});
  const columns = ["id", ...writes.fields, ...fixed.map(([column]) => column), "created_at", "updated_at"];
  const values = fieldValues(record, writes.fields, { fallbacks: writes.createFallbacks, flags: writes.flags });
  return {
    sql: `INSERT INTO ${writes.table} (${columns.join(", ")}) VALUES (${placeholders(columns.length)})`,
    params: [id, ...values, ...fixed.map(([, value]) => value), now, now],
  };
}

/** UPDATE of every field as given and `updated_at`, for the row `id`. */
export function updateRowStatement<F extends string>(
  writes: TableWrites<F>,
  id: string,
  record: Partial<Record<F, unknown>>,
  now: string,
): BatchStatement {
  return {
    sql: `UPDATE ${writes.table} SET ${assignments([...writes.fields, "updated_at"])} WHERE id = ?`,
    params: [...fieldValues(record, writes.fields, { flags: writes.flags }), now, id],
  };
}
