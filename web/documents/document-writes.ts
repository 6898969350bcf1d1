// The statements that save an invoice or a quote: the document row, the counter and its
// lines. Both kinds write the same way and differ only in table, columns and counter, so
// each save is one batch built here and takes effect whole or not at all.
import {
  DEFAULT_CURRENCY,
  insertRowStatement,
  updateRowStatement,
  type BatchStatement,
  type SqlValue,
  type TableWrites,
} from "@/data";
import type { LineItemInput } from "./line-items";
import { insertLineItemsStatement, type LineParentColumn } from "./line-items-sql";

export type DocumentCounterColumn = "invoice_next_number" | "quote_next_number";

/** How one kind of document is stored; `fields` are the form's fields in column order. */
export interface DocumentTable<F extends string> {
  table: "invoices" | "quotes";
  lineParent: LineParentColumn;
  counter: DocumentCounterColumn;
  fields: readonly F[];
}

/** The values of a document's fields that nobody chose: a new form starts from them. */
export const DOCUMENT_DEFAULTS = {
  status: "draft",
  contact_id: null,
  currency: DEFAULT_CURRENCY,
  exchange_rate: 1,
  discount_percent: 0,
  discount_label: "Discount",
  notes: "",
  terms_and_conditions: "",
  reference: "",
} as const;

/** What a create writes for a field that is absent (null or missing); an empty text
 *  or a 0 that is given is written as given. Number and dates go as given. */
const CREATE_FALLBACKS: Readonly<Record<string, SqlValue>> = { ...DOCUMENT_DEFAULTS, po_number: "" };

function writesOf<F extends string>(doc: DocumentTable<F>, createFallbacks?: Partial<Record<F, SqlValue>>): TableWrites<F> {
  return { table: doc.table, fields: doc.fields, createFallbacks };
}

/** Raises a document counter by one; the table holds the one singleton row, so no condition. */
export function advanceCounterStatement(counter: DocumentCounterColumn, now: string): BatchStatement {
  return { sql: `UPDATE business_profile SET ${counter} = ${counter} + 1, updated_at = ?`, params: [now] };
}

function withLines(
  statements: BatchStatement[],
  parent: LineParentColumn,
  id: string,
  lines: readonly LineItemInput[],
  now: string,
): BatchStatement[] {
  const lineInsert = insertLineItemsStatement(parent, id, lines, now);
  if (lineInsert) statements.push(lineInsert);
  return statements;
}

/** Document row, counter (only when asked) and lines, in that order. */
export function createDocumentStatements<F extends string>(
  doc: DocumentTable<F>,
  id: string,
  data: Readonly<Record<F, SqlValue>>,
  lines: readonly LineItemInput[],
  incrementNumber: boolean,
  now: string,
): BatchStatement[] {
  const statements: BatchStatement[] = [insertRowStatement(writesOf(doc, CREATE_FALLBACKS as Partial<Record<F, SqlValue>>), id, data, now)];
  if (incrementNumber) statements.push(advanceCounterStatement(doc.counter, now));
  return withLines(statements, doc.lineParent, id, lines, now);
}

/** Row update (every field as given, no fallbacks) and line replacement: a failed save
 *  loses no line. */
export function updateDocumentStatements<F extends string>(
  doc: DocumentTable<F>,
  id: string,
  data: Readonly<Record<F, SqlValue>>,
  lines: readonly LineItemInput[],
  now: string,
): BatchStatement[] {
  const statements: BatchStatement[] = [
    updateRowStatement(writesOf(doc), id, data, now),
    { sql: `DELETE FROM line_items WHERE ${doc.lineParent} = ?`, params: [id] },
  ];
  return withLines(statements, doc.lineParent, id, lines, now);
}

/** The form's values of a stored document, for resetting the form to it. */
export function pickFields<F extends string, R extends Record<F, unknown>>(fields: readonly F[], row: R): Pick<R, F> {
  const picked = {} as Pick<R, F>;
  for (const field of fields) picked[field] = row[field];
  return picked;
}
