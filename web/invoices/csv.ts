// CSV export of the invoice list: every invoice of the current tab and search, unpaged,
// saved where the user chooses in the native save dialog.
import { centsText, saveDialog, writeTextFile } from "@/data";
import { listInvoicesForExport } from "./repository";
import type { InvoiceExportRow, InvoiceListParams } from "./types";

export const INVOICE_CSV_HEADER = [
  "Invoice Number",
  "Customer",
  "Issue Date",
  "Due Date",
  "Status",
  "Subtotal Excl VAT",
  "VAT Amount",
  "Doc Discount %",
  "Total Incl VAT",
  "Amount Paid",
  "Outstanding",
  "PO Number",
  "Reference",
];

/** Quoted when it holds a comma, a double quote, a line feed or a carriage return;
 *  a bare CR would otherwise end the row for most readers. */
export function csvField(value: unknown): string {
  const text = value === null || value === undefined ? "" : String(value);
  return /[",\n\r]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** A percentage: fixed two decimals from the exact double, no grouping. */
function percent(value: number): string {
  return value.toFixed(2);
}

function csvLine(fields: readonly unknown[]): string {
  return fields.map(csvField).join(",");
}

export function buildInvoicesCsv(rows: readonly InvoiceExportRow[]): string {
  const lines = [csvLine(INVOICE_CSV_HEADER)];
  for (const row of rows) {
    lines.push(
      csvLine([
        row.number,
        row.display_name,
        row.issue_date,
        row.due_date,
        row.status,
        // Money to the cent by the one rule, so that Total less Amount Paid is Outstanding.
        centsText(row.subtotal_excl_vat),
        centsText(row.vat_amount),
        percent(row.doc_discount_percent),
        centsText(row.total),
        centsText(row.amount_paid),
        centsText(row.outstanding),
        row.po_number,
        row.reference,
      ]),
    );
  }
  return lines.join("\r\n");
}

export function csvDefaultFileName(status: string, moment: Date = new Date()): string {
  return `invoices-${status}-${moment.toISOString().slice(0, 10)}.csv`;
}

/** Reads and builds the text first, then asks for the path; a cancel writes nothing.
 *  Resolves with the path written, or null when cancelled. */
export async function exportInvoicesCsv({
  status,
  search,
}: Pick<InvoiceListParams, "status" | "search">): Promise<string | null> {
  const rows = await listInvoicesForExport({ status, search: search || undefined });
  const text = buildInvoicesCsv(rows);
  const path = await saveDialog({
    defaultPath: csvDefaultFileName(status),
    filters: [{ name: "CSV", extensions: ["csv"] }],
  });
  if (!path) return null;
  await writeTextFile(path, text);
  return path;
}
