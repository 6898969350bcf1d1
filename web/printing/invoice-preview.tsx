// The invoice as it will print, drawn by the web view on one sheet. Differs from the
// PDF where the screen allows: one clipped sheet, a true minus sign, grey Tax and Disc.
import { formatMoney } from "@/data";
import {
  DOCUMENT_ACCENT_FALLBACK,
  DOCUMENT_DISCOUNT_RED,
  INVOICE_PREVIEW_STATUS_STYLES,
  INVOICE_STATUS_LABELS,
  documentAccent,
  documentPageSize,
  statusEntry,
  statusLabel,
} from "./print-style";
import { bankingFields, invoiceDateLines, invoiceHeading, printedFigures } from "./print-values";
import type { InvoicePdfDocumentProps } from "./invoice-pdf-document";
import { PreviewSheet } from "./preview-sheet";
import {
  PREVIEW_RULE,
  PreviewHeader,
  PreviewMeta,
  PreviewNotesAndTerms,
  PreviewPageRow,
  PreviewStatus,
  PreviewTable,
  PreviewTotals,
  UNREADABLE_DISCOUNT_ROW,
  previewRow,
  type PreviewTotalRow,
} from "./preview-parts";

const COLUMNS = [
  { title: "Description" },
  { title: "Qty", width: "10%" },
  { title: "Rate", width: "18%" },
  { title: "Tax", width: "8%" },
  { title: "Disc", width: "8%" },
  { title: "Amount", width: "18%" },
];
const GREY_CELL = "#6B7280";

export function InvoicePreview({ invoice, items, business, pageSize = "A4", accentColor = DOCUMENT_ACCENT_FALLBACK }: InvoicePdfDocumentProps) {
  const money = (amount: number) => formatMoney(amount, invoice.currency);
  const figures = printedFigures(items, invoice.discount_percent);
  const { totals } = figures;

  const totalRows: PreviewTotalRow[] = [{ label: "Subtotal", value: money(totals.subtotal) }];
  if (totals.docDiscount > 0) {
    totalRows.push(
      { label: `Less: Discount (${invoice.discount_percent}%)`, value: `\u2212${money(totals.docDiscount)}`, color: DOCUMENT_DISCOUNT_RED },
      { label: "Taxable Amount", value: money(totals.taxableAmount) },
    );
  }
  if (figures.discountUnreadable) totalRows.push(UNREADABLE_DISCOUNT_ROW);
  totalRows.push({ label: figures.vatLabel, value: money(totals.taxTotal) });

  const banking = bankingFields(business);
  return (
    <PreviewSheet
      pageSize={documentPageSize(pageSize)}
      body={
        <>
          <PreviewHeader business={business} label={invoiceHeading(business)} number={invoice.number} accent={documentAccent(accentColor)} />
          <PreviewMeta partyLabel="Billed To" party={invoice} dates={invoiceDateLines(invoice)} />
          <PreviewTable
            columns={COLUMNS}
            rows={figures.rows.map((row) =>
              previewRow(row, [
                { text: row.description },
                { field: "quantity", text: row.quantity },
                { field: "unit_price", text: money(row.unitPrice) },
                { field: "tax_rate", text: row.tax, color: GREY_CELL },
                { field: "discount_percent", text: row.discount, color: GREY_CELL },
                { text: money(row.amount) },
              ]),
            )}
          />
          <PreviewTotals rows={totalRows} grandLabel="Total Due" grandValue={money(totals.total)} />
          <PreviewStatus chip={statusEntry(INVOICE_PREVIEW_STATUS_STYLES, invoice.status)} label={statusLabel(INVOICE_STATUS_LABELS, invoice.status)} />
          <PreviewNotesAndTerms notes={invoice.notes} docTerms={invoice.terms_and_conditions} businessTerms={business.terms_and_conditions} />
        </>
      }
      footer={
        <>
          {banking && (
            <div data-preview="banking" style={{ borderTop: PREVIEW_RULE, paddingTop: 7, paddingBottom: 7 }}>
              <div style={{ fontSize: "6pt", color: "#9CA3AF", textTransform: "uppercase", letterSpacing: "0.1em", fontWeight: 700, marginBottom: 4 }}>
                Banking Details
              </div>
              <div style={{ display: "flex", flexWrap: "wrap", gap: "0 20px" }}>
                {banking.map((field) => (
                  <div key={field.key} style={{ display: "flex", gap: 6, marginBottom: 2, minWidth: 0 }}>
                    {/* The key keeps the PDF's 62 px column, on one line also in a wider face. */}
                    <span style={{ fontSize: "7pt", color: "#9CA3AF", minWidth: 62, flexShrink: 0, whiteSpace: "nowrap" }}>{field.key}</span>
                    <span style={{ fontSize: "7pt", color: "#374151", fontWeight: 700, overflowWrap: "anywhere" }}>{field.value}</span>
                  </div>
                ))}
              </div>
            </div>
          )}
          <PreviewPageRow businessName={business.name ?? ""} number={invoice.number} />
        </>
      }
    />
  );
}
