// The invoice repository: every read and write of invoices and their lines.
import {
  containsPattern,
  countedFigureSql,
  executeBatch,
  executeSql,
  nextDocumentNumber,
  fromCents,
  roundToCents,
  newUuid,
  nowTimestamp,
  selectRows,
  type SqlValue,
} from "@/data";
import type { PagedResult } from "@/data";
import {
  DOCUMENT_INPUT_FIELDS,
  createDocumentStatements,
  documentContactFields,
  selectDocumentLines,
  selectDocumentWithContact,
  updateDocumentStatements,
  type DocumentTable,
  withDocumentTotals,
  type DocumentFiguresKey,
  type LineItemInput,
} from "@/documents";
import type {
  Invoice,
  InvoiceDetail,
  InvoiceDocumentData,
  InvoiceExportRow,
  InvoiceForEdit,
  InvoiceInput,
  InvoiceListParams,
  InvoiceListRow,
  InvoiceWithContact,
  NextInvoiceNumber,
} from "./types";

/** What was paid; a stored amount that cannot be read counts as 0, as on every surface. */
export const AMOUNT_PAID_SQL = `COALESCE((SELECT SUM(${countedFigureSql("p.amount")}) FROM payments p WHERE p.invoice_id = i.id), 0)`;
const AMOUNT_PAID = `${AMOUNT_PAID_SQL} as amount_paid`;

/** Status tab and search text; "all" leaves out void invoices. Values are always bound. */
function invoiceFilter(status: string, search?: string): { where: string; params: SqlValue[] } {
  let where: string;
  const params: SqlValue[] = [];
  if (status === "all") {
    where = "WHERE i.status != 'void'";
  } else {
    where = "WHERE i.status = ?";
    params.push(status);
  }
  if (search) {
    // The customer is matched by key through its own name search, so the scan runs over
    // the invoices' index alone instead of joining a contact to every invoice first.
    where += " AND (i.number LIKE ? OR i.contact_id IN (SELECT id FROM contacts WHERE display_name LIKE ?))";
    params.push(containsPattern(search), containsPattern(search));
  }
  return { where, params };
}

/** A paid or void invoice owes nothing: Mark Paid writes no payment row. Worked in
 *  cents, what was paid rounded to the cent, as the dashboard sums it. */
function outstandingOf(status: string, total: number, amountPaid: number): number {
  return status === "paid" || status === "void" ? 0 : fromCents(roundToCents(total) - roundToCents(amountPaid));
}

export async function listInvoices({
  status,
  page = 1,
  pageSize = 50,
  search,
}: InvoiceListParams): Promise<PagedResult<InvoiceListRow>> {
  const offset = (page - 1) * pageSize;
  const { where, params } = invoiceFilter(status, search);
  // The page's ids are chosen first, so the line and payment sums run for that page
  // only, not for every matching invoice before the sort.
  // The list shows what the invoice asks for, by the totals rule: what the detail shows.
  // The page and the count are sent together: the pool runs them side by side.
  const [rows, count] = await Promise.all([
    selectRows<Omit<InvoiceListRow, "total" | "outstanding"> & DocumentFiguresKey>(
      `SELECT i.id, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, i.currency, ` +
        `i.discount_percent, ${AMOUNT_PAID} ` +
        `FROM (SELECT i.id, i.issue_date FROM invoices i ${where} ORDER BY i.issue_date DESC LIMIT ? OFFSET ?) page ` +
        `JOIN invoices i ON i.id = page.id LEFT JOIN contacts c ON c.id = i.contact_id ORDER BY page.issue_date DESC`,
      [...params, pageSize, offset],
    ),
    selectRows<{ total: number }>(`SELECT COUNT(*) as total FROM invoices i ${where}`, params),
  ]);
  const data = await withDocumentTotals("invoice_id", rows, (totals, row) => ({
    total: totals.total,
    outstanding: outstandingOf(row.status, totals.total, row.amount_paid),
  }));
  return { data: data.map(({ discount_percent: _discount, ...row }) => row), total: count[0]?.total ?? 0 };
}

export async function getInvoiceDetail(id: string): Promise<InvoiceDetail> {
  const inv = await selectDocumentWithContact<Invoice>("invoices", id);
  const lineItems = await selectDocumentLines("invoice_id", id);
  return { inv, lineItems };
}

export async function getInvoiceForEdit(id: string): Promise<InvoiceForEdit> {
  const rows = await selectRows<Invoice>("SELECT * FROM invoices WHERE id = ?", [id]);
  const items = await selectDocumentLines("invoice_id", id);
  return { inv: rows[0], items };
}

export function getNextInvoiceNumber(): Promise<NextInvoiceNumber> {
  return nextDocumentNumber("invoices");
}

/** The invoice form's fields, in the column order of the invoice writes. */
export const INVOICE_INPUT_FIELDS = [...DOCUMENT_INPUT_FIELDS, "due_date", "po_number"] as const satisfies readonly (keyof InvoiceInput)[];

const INVOICE_TABLE: DocumentTable<keyof InvoiceInput> = {
  table: "invoices",
  lineParent: "invoice_id",
  counter: "invoice_next_number",
  fields: INVOICE_INPUT_FIELDS,
};

/** Invoice row, counter and lines commit together or not at all: a failed save spends
 *  no number and leaves no invoice without its lines. */
export async function createInvoice(data: InvoiceInput, lines: readonly LineItemInput[], incrementNumber: boolean): Promise<string> {
  const id = newUuid();
  await executeBatch(createDocumentStatements(INVOICE_TABLE, id, data, lines, incrementNumber, nowTimestamp()));
  return id;
}

/** Row update and line replacement commit together: a failed save loses no line. */
export async function updateInvoice(id: string, data: InvoiceInput, lines: readonly LineItemInput[]): Promise<void> {
  await executeBatch(updateDocumentStatements(INVOICE_TABLE, id, data, lines, nowTimestamp()));
}

export async function markInvoicePaid(id: string): Promise<void> {
  const now = nowTimestamp();
  await executeSql("UPDATE invoices SET status='paid', paid_at=?, updated_at=? WHERE id=?", [now, now, id]);
}

export const VOID_REFUSAL = "A paid or partially paid invoice cannot be voided.";

/**
 * One guarded statement: a Mark Paid landing just before it leaves the invoice paid,
 * where a status read first and an update after could void it. An id that matches no
 * invoice changes nothing and is no failure.
 */
export async function voidInvoice(id: string): Promise<void> {
  const [[voided]] = await executeBatch([
    {
      sql: "UPDATE invoices SET status='void', updated_at=? WHERE id=? AND status NOT IN ('paid','partiallyPaid')",
      params: [nowTimestamp(), id],
    },
  ]);
  if (voided > 0) return;
  // Nothing changed: the invoice is missing, or the guard kept it as it was.
  const rows = await selectRows<{ found: number }>("SELECT 1 AS found FROM invoices WHERE id = ?", [id]);
  if (rows.length > 0) throw new Error(VOID_REFUSAL);
}

/** Invoices per read of the export: a large book in one reply would pass the reply's
 *  size limit, and the export would fail (bench/README.md, CSV export, has the size). */
export const EXPORT_ROWS_PER_READ = 2000;

type ExportReadRow = Omit<InvoiceExportRow, "subtotal_excl_vat" | "vat_amount" | "total" | "outstanding"> & DocumentFiguresKey;

/**
 * Every invoice of the tab and search, newest issue date first, read a chunk at a time
 * like their lines. Invoices of one date come in number order (newest first), and each
 * chunk starts after the last invoice of the one before, so a chunk never repeats or
 * skips one, whatever the offset of the chunk.
 */
export async function listInvoicesForExport({
  status,
  search,
}: Pick<InvoiceListParams, "status" | "search">): Promise<InvoiceExportRow[]> {
  const { where, params } = invoiceFilter(status, search);
  const exported: InvoiceExportRow[] = [];
  let after: { issue_date: string; number: string } | null = null;
  for (;;) {
    // The chunk's invoices are chosen from the date index first, so the sums below run
    // for that chunk only, not for every invoice left to export before the sort.
    const next = after ? " AND i.issue_date <= ? AND (i.issue_date < ? OR i.number < ?)" : "";
    const nextParams = after ? [after.issue_date, after.issue_date, after.number] : [];
    const rows: ExportReadRow[] = await selectRows<ExportReadRow>(
      `SELECT i.id, i.discount_percent, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, i.currency, ` +
        `COALESCE(i.po_number, '') as po_number, COALESCE(i.reference, '') as reference, ` +
        `i.discount_percent as doc_discount_percent, ${AMOUNT_PAID} ` +
        `FROM (SELECT i.rowid AS row_key, i.issue_date, i.number FROM invoices i ${where}${next} ` +
        `ORDER BY i.issue_date DESC, i.number DESC LIMIT ?) chunk ` +
        `JOIN invoices i ON i.rowid = chunk.row_key LEFT JOIN contacts c ON c.id = i.contact_id ` +
        `ORDER BY chunk.issue_date DESC, chunk.number DESC`,
      [...params, ...nextParams, EXPORT_ROWS_PER_READ],
    );
    // The export's subtotal is taken after the document discount: the taxable amount.
    const figured = await withDocumentTotals("invoice_id", rows, (totals, row) => ({
      subtotal_excl_vat: totals.taxableAmount,
      vat_amount: totals.taxTotal,
      total: totals.total,
      outstanding: outstandingOf(row.status, totals.total, row.amount_paid),
    }));
    for (const { id: _id, discount_percent: _discount, ...row } of figured) exported.push(row);
    if (rows.length < EXPORT_ROWS_PER_READ) return exported;
    const last = rows[rows.length - 1];
    after = { issue_date: last.issue_date, number: last.number };
  }
}

export function toInvoiceDocument(row: InvoiceWithContact): InvoiceDocumentData {
  return {
    number: row.number,
    status: row.status,
    issue_date: row.issue_date,
    due_date: row.due_date,
    paid_at: row.paid_at,
    currency: row.currency,
    discount_percent: row.discount_percent,
    notes: row.notes,
    terms_and_conditions: row.terms_and_conditions,
    po_number: row.po_number,
    reference: row.reference,
    ...documentContactFields(row),
  };
}
