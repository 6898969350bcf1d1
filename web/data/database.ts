// Every read and write of the database passes through here: one cached handle and
// the query helpers, carrying SQL text with positional `?` parameters to the SQL plugin.
import { sqlExecute, sqlExecuteBatch, sqlLoad, sqlSelect, type ExecuteResult } from "./native";
import { ensureReadIndexes } from "./read-indexes";

export const DATABASE_URL = "sqlite:zell.db";

export type SqlValue = string | number | boolean | null | undefined | object;
export type Row = Record<string, unknown>;

export type { ExecuteResult };

export interface BatchStatement {
  sql: string;
  params?: SqlValue[];
  /** The batch fails and rolls back when this statement changes fewer rows. */
  minRowsAffected?: number;
  /** Message of that failure. */
  message?: string;
}

// The shell names the file at the end of a failed load's text.
const FILE_NOTE = /^([\s\S]*) \(database file: ([^)]*)\)$/;

/** A failed load's text, split into SQLite's or the shell's reason and the file it names. */
export function describeLoadFailure(error: unknown): { reason: string; path: string | null } {
  const text = error instanceof Error ? error.message : String(error);
  const match = FILE_NOTE.exec(text);
  return match ? { reason: match[1], path: match[2] } : { reason: text, path: null };
}

let dbHandle: string | null = null;
// Created once per page, before the first read that may need them.
let readIndexes: Promise<void> | undefined;

export async function getDatabase(): Promise<string> {
  if (dbHandle) return dbHandle;
  // No pending load is shared: the shell migrates once and holds the others.
  const handle = await sqlLoad(DATABASE_URL);
  readIndexes ??= ensureReadIndexes(handle);
  await readIndexes;
  dbHandle = handle;
  return handle;
}

export async function selectRows<T = Row>(sql: string, params: SqlValue[] = []): Promise<T[]> {
  const db = await getDatabase();
  return sqlSelect<T>(db, sql, params);
}

export async function executeSql(sql: string, params: SqlValue[] = []): Promise<void> {
  const db = await getDatabase();
  await sqlExecute(db, sql, params);
}

/** Runs the statements in order in one transaction: all of them take effect or none. */
export async function executeBatch(statements: BatchStatement[]): Promise<ExecuteResult[]> {
  const db = await getDatabase();
  return sqlExecuteBatch(
    db,
    statements.map((s) => ({
      query: s.sql,
      values: s.params ?? [],
      ...(s.minRowsAffected !== undefined ? { minRowsAffected: s.minRowsAffected } : {}),
      ...(s.message !== undefined ? { message: s.message } : {}),
    })),
  );
}

const DELETE_ALL_STATEMENTS = [
  "DELETE FROM payments",
  "DELETE FROM line_items",
  "DELETE FROM invoices",
  "DELETE FROM quotes",
  "DELETE FROM purchase_orders",
  "DELETE FROM expenses",
  "DELETE FROM contacts",
  "DELETE FROM products",
  "UPDATE business_profile SET invoice_next_number = 1, quote_next_number = 1, purchase_order_next_number = 1",
];

/** Erases all business data in one transaction: everything goes, or nothing does. */
export async function deleteAllData(): Promise<void> {
  await executeBatch(DELETE_ALL_STATEMENTS.map((sql) => ({ sql })));
}
