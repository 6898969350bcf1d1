// The parts the invoice and quote previews share, drawn by the web view in the style
// of the printed documents (sizes in points where the documents use points).
import type { CSSProperties, ReactNode } from "react";
import type { BusinessProfile } from "@/data";
import { UNREADABLE_FIGURE, lineFigureNames, type RefusedField } from "@/documents";
import type { PreviewChipStyle } from "./print-style";
import {
  businessAddressLine,
  businessDisplayName,
  businessSubLine,
  businessVatLine,
  contactAddressLine,
  documentTerms,
  type DocumentDateLine,
  type DocumentParty,
  type PrintedLine,
} from "./print-values";

const MUTED = "#9CA3AF";
const SECONDARY = "#374151";
export const PREVIEW_RULE = "1px solid #E5E7EB";

const LABEL: CSSProperties = { fontSize: "7pt", color: MUTED, textTransform: "uppercase", letterSpacing: "0.1em", marginBottom: 6 };
// The address and VAT lines, the business's under its name as the customer's.
const ADDRESS: CSSProperties = { fontSize: "10pt", color: SECONDARY, marginTop: 2 };
const VAT: CSSProperties = { fontSize: "9pt", color: MUTED, marginTop: 2 };

export function PreviewHeader({ business, label, number, accent }: { business: BusinessProfile; label: string; number: string; accent: string }) {
  const subLine = businessSubLine(business);
  const addressLine = businessAddressLine(business);
  const vatLine = businessVatLine(business);
  return (
    <>
      <div className="flex items-start justify-between mb-4">
        <div data-preview="business">
          <div style={{ fontSize: "18pt", fontWeight: 700 }}>{businessDisplayName(business)}</div>
          {addressLine !== "" && <div style={ADDRESS}>{addressLine}</div>}
          {vatLine !== "" && <div style={VAT}>{vatLine}</div>}
          {subLine !== "" && <div style={{ fontSize: "9pt", color: MUTED, marginTop: 3 }}>{subLine}</div>}
        </div>
        <div className="text-right">
          <div data-preview="heading" style={{ fontSize: "8pt", color: MUTED, letterSpacing: "0.1em", textTransform: "uppercase", marginRight: "-0.1em" }}>
            {label}
          </div>
          <div style={{ fontSize: "22pt", fontWeight: 700, color: accent }}>{`#${number}`}</div>
        </div>
      </div>
      <div style={{ borderBottom: `1.5px solid ${accent}`, marginBottom: 26 }} />
    </>
  );
}

const DATE: CSSProperties = { fontSize: "11pt", fontWeight: 700 };
const DATE_STYLES: Record<DocumentDateLine["kind"], CSSProperties> = {
  date: {},
  paid: { color: "#15803D" },
  note: { fontSize: "9pt", color: MUTED, fontWeight: 400 },
};

// As in the PDF, the dates keep the width their lines need and the party's column gives
// way: a long name wraps (an unbroken one anywhere), a date line never does. Only a
// reference longer than the dates' most is wrapped, so it stays on the sheet.
const PARTY_COLUMN: CSSProperties = { flex: 1, minWidth: 0, paddingRight: 20, overflowWrap: "anywhere" };
const DATES_COLUMN: CSSProperties = { flexShrink: 0, maxWidth: "60%", overflowWrap: "anywhere" };

export function PreviewMeta({ partyLabel, party, dates }: { partyLabel: string; party: DocumentParty; dates: readonly DocumentDateLine[] }) {
  const addressLine = contactAddressLine(party);
  return (
    <div className="flex justify-between mb-8">
      <div style={PARTY_COLUMN}>
        <div style={LABEL}>{partyLabel}</div>
        <div style={{ fontSize: "13pt", fontWeight: 700 }}>{party.contact_name}</div>
        {addressLine !== "" && <div style={ADDRESS}>{addressLine}</div>}
        {!!party.contact_vat_number && <div style={VAT}>{`VAT: ${party.contact_vat_number}`}</div>}
      </div>
      <div className="text-right" style={DATES_COLUMN}>
        <div style={LABEL}>Dates</div>
        {dates.map((line, index) => (
          <div key={line.text} style={{ ...DATE, ...(index > 0 ? { marginTop: 2 } : {}), ...DATE_STYLES[line.kind] }}>
            {line.text}
          </div>
        ))}
      </div>
    </div>
  );
}

export interface PreviewColumn {
  title: string;
  width?: string;
}

const TH: CSSProperties = { fontSize: "7pt", color: MUTED, textTransform: "uppercase", letterSpacing: "0.08em", paddingBottom: 8, fontWeight: 400 };
export const CELL: CSSProperties = { padding: "11px 0", color: "#1A1A1A" };
// Figures stay on one line, as the pages draw them: a space thousand separator is no
// place to wrap an amount.
const ONE_LINE: CSSProperties = { whiteSpace: "nowrap" };

export interface PreviewRow {
  key: string;
  cells: readonly { text: string; color?: string }[];
  /** Said under the first cell, in the alert colour, and the row tinted: what to correct. */
  note?: string;
}

const NOTE_RED = "#B91C1C";
const NOTE: CSSProperties = { fontSize: "8pt", color: NOTE_RED, marginTop: 2 };

/** The row of a line whose stored figures cannot be read: those cells show a dash, the
 *  line says what counts as 0. */
export function previewRow(row: PrintedLine, cells: readonly { field?: RefusedField; text: string; color?: string }[]): PreviewRow {
  const unreadable = (field?: RefusedField) => field !== undefined && row.unreadable.includes(field);
  return {
    key: row.key,
    cells: cells.map((cell) => (unreadable(cell.field) ? { text: "\u2014", color: NOTE_RED } : { text: cell.text, color: cell.color })),
    note: row.unreadable.length ? `${UNREADABLE_FIGURE}: ${lineFigureNames(row.unreadable)}` : undefined,
  };
}

/** The totals row of a stored discount that cannot be read. */
export const UNREADABLE_DISCOUNT_ROW: PreviewTotalRow = { label: `Discount: ${UNREADABLE_FIGURE.toLowerCase()}`, value: "\u2014", color: NOTE_RED };

/** A table of `columns`; each row gives one cell text (and optional colour) per column. */
export function PreviewTable({ columns, rows }: { columns: readonly PreviewColumn[]; rows: readonly PreviewRow[] }) {
  return (
    <table data-preview="lines" style={{ width: "100%", borderCollapse: "collapse", fontSize: "10pt" }}>
      <thead>
        <tr style={{ borderBottom: PREVIEW_RULE }}>
          {columns.map((column, index) => (
            <th key={column.title} style={{ ...TH, textAlign: index === 0 ? "left" : "right", width: column.width }}>
              {column.title}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={row.key} data-unreadable-figures={row.note ? "" : undefined} style={{ borderBottom: PREVIEW_RULE, ...(row.note ? { backgroundColor: "#FEF2F2" } : {}) }}>
            {row.cells.map((cell, index) => (
              <td key={index} style={{ ...CELL, ...(index === 0 ? { textAlign: "left" } : { textAlign: "right", ...ONE_LINE }), ...(cell.color ? { color: cell.color } : {}) }}>
                {cell.text}
                {index === 0 && row.note && (
                  <div role="note" style={NOTE}>
                    {row.note}
                  </div>
                )}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export interface PreviewTotalRow {
  label: string;
  value: string;
  color?: string;
}

// The labels stay on one line as the PDF prints them; the box keeps the PDF's 230 px and
// widens only when a label and its figure together need more.
const TOTAL_ROW: CSSProperties = { padding: "4px 0", columnGap: 16 };

export function PreviewTotals({ rows, grandLabel, grandValue }: { rows: readonly PreviewTotalRow[]; grandLabel: string; grandValue: string }) {
  return (
    <div data-preview="totals" className="flex justify-end" style={{ marginTop: 14, marginBottom: 28 }}>
      <div style={{ minWidth: 230 }}>
        {rows.map((row) => (
          <div key={row.label} className="flex justify-between" style={{ ...TOTAL_ROW, fontSize: "10pt", color: row.color ?? SECONDARY }}>
            <span style={ONE_LINE}>{row.label}</span>
            <span data-money style={ONE_LINE}>{row.value}</span>
          </div>
        ))}
        <div style={{ borderBottom: "2px solid #1A1A1A", margin: "6px 0" }} />
        <div className="flex justify-between" style={TOTAL_ROW}>
          <span style={{ fontWeight: 700, fontSize: "13pt", ...ONE_LINE }}>{grandLabel}</span>
          <span data-money style={{ fontWeight: 700, fontSize: "16pt", ...ONE_LINE }}>{grandValue}</span>
        </div>
      </div>
    </div>
  );
}

export function PreviewStatus({ chip, label, children }: { chip: PreviewChipStyle; label: string; children?: ReactNode }) {
  return (
    <div style={{ marginBottom: 24 }}>
      <span
        data-preview="status"
        style={{ display: "inline-flex", alignItems: "center", padding: "5px 10px", borderRadius: 20, fontSize: "9pt", fontWeight: 700, ...chip }}
      >
        {label}
      </span>
      {children}
    </div>
  );
}

function TextSection({ title, text }: { title: string; text: string }) {
  return (
    <div style={{ marginBottom: 16 }}>
      <div style={{ ...LABEL, marginBottom: 5 }}>{title}</div>
      <div style={{ fontSize: "9pt", color: SECONDARY, lineHeight: 1.5, whiteSpace: "pre-wrap" }}>{text}</div>
    </div>
  );
}

export function PreviewNotesAndTerms({ notes, docTerms, businessTerms }: { notes: string; docTerms: string; businessTerms: string }) {
  const terms = documentTerms(docTerms, businessTerms);
  return (
    <>
      {!!notes && <TextSection title="Notes" text={notes} />}
      {terms !== "" && <TextSection title="Terms & Conditions" text={terms} />}
    </>
  );
}

/** The footer row: business name (none without one), number, and always "Page 1 of 1". */
export function PreviewPageRow({ businessName, number, className }: { businessName: string; number: string; className?: string }) {
  return (
    <div data-preview="page-row" className={`flex justify-between ${className ?? ""}`.trim()} style={{ borderTop: PREVIEW_RULE, paddingTop: 7, fontSize: "7pt", color: MUTED }}>
      <span>{businessName}</span>
      <span>{number}</span>
      <span>Page 1 of 1</span>
    </div>
  );
}
