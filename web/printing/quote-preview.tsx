// The quote as it will print, on one sheet: four columns and its own order of totals
// (the PDF keeps the invoice's six columns and the Taxable Amount row).
import { formatMoney } from "@/data";
import {
  DOCUMENT_ACCENT_FALLBACK,
  DOCUMENT_DISCOUNT_RED,
  QUOTE_PREVIEW_STATUS_STYLES,
  QUOTE_STATUS_LABELS,
  documentAccent,
  documentPageSize,
  statusEntry,
  statusLabel,
} from "./print-style";
import { quoteDateLines, printedFigures, quoteDecisionLine } from "./print-values";
import { PreviewSheet } from "./preview-sheet";
import {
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
import type { QuotePdfDocumentProps } from "./quote-pdf-document";

const COLUMNS = [{ title: "Description" }, { title: "Qty", width: "10%" }, { title: "Rate", width: "22%" }, { title: "Amount", width: "22%" }];

export function QuotePreview({ quote, items, business, pageSize = "A4", accentColor = DOCUMENT_ACCENT_FALLBACK }: QuotePdfDocumentProps) {
  const money = (amount: number) => formatMoney(amount, quote.currency);
  const figures = printedFigures(items, quote.discount_percent);
  const { totals } = figures;
  const decision = quoteDecisionLine(quote);

  const totalRows: PreviewTotalRow[] = [
    { label: "Subtotal", value: money(totals.subtotal) },
    { label: figures.vatLabel, value: money(totals.taxTotal) },
  ];
  if (totals.docDiscount > 0) totalRows.push({ label: "Discount", value: `-${money(totals.docDiscount)}`, color: DOCUMENT_DISCOUNT_RED });
  if (figures.discountUnreadable) totalRows.push(UNREADABLE_DISCOUNT_ROW);

  return (
    <PreviewSheet
      pageSize={documentPageSize(pageSize)}
      body={
        <>
          <PreviewHeader business={business} label="Quote" number={quote.number} accent={documentAccent(accentColor)} />
          <PreviewMeta partyLabel="Prepared For" party={quote} dates={quoteDateLines(quote)} />
          <PreviewTable
            columns={COLUMNS}
            rows={figures.rows.map((row) =>
              previewRow(row, [
                { text: row.description },
                { field: "quantity", text: row.quantity },
                { field: "unit_price", text: money(row.unitPrice) },
                { text: money(row.amount) },
              ]),
            )}
          />
          <PreviewTotals rows={totalRows} grandLabel="Total" grandValue={money(totals.total)} />
          <PreviewStatus chip={statusEntry(QUOTE_PREVIEW_STATUS_STYLES, quote.status)} label={statusLabel(QUOTE_STATUS_LABELS, quote.status)}>
            {decision && <span style={{ marginLeft: 12, fontSize: "9pt", color: "#9CA3AF" }}>{decision}</span>}
          </PreviewStatus>
          <PreviewNotesAndTerms notes={quote.notes} docTerms={quote.terms_and_conditions} businessTerms={business.terms_and_conditions} />
        </>
      }
      footer={<PreviewPageRow businessName={business.name ?? ""} number={quote.number} className="shrink-0" />}
    />
  );
}
