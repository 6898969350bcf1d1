// What the printed documents and their on-screen previews share: colours, status
// styles, page sizes, the date rule and every value derived from a document's props.
// Free of the PDF renderer, so the previews and the start-up script never load it.
import { startsWithImpossibleDate, type BusinessProfile } from "@/data";
import { computeDocumentTotals, lineGrossAmount, type DocumentTotals, type EditorLine } from "./document-totals";
import { toDisplayLines, type LineItem } from "./editor-lines";

export const DOCUMENT_ACCENT_FALLBACK = "#D4A017";
export const DOCUMENT_INK = "#1A1A1A";
export const DOCUMENT_TEXT_SECONDARY = "#374151";
export const DOCUMENT_TEXT_MUTED = "#9CA3AF";
export const DOCUMENT_RULE = "#E5E7EB";
export const DOCUMENT_DISCOUNT_RED = "#DC2626";
export const DOCUMENT_PAID_GREEN = "#15803D";

export type DocumentPageSize = "A4" | "LETTER";

/** Sheet sizes of the on-screen previews, in CSS pixels. */
export const previewPageSizes: Record<DocumentPageSize, { width: number; height: number }> = {
  A4: { width: 794, height: 1123 },
  LETTER: { width: 816, height: 1056 },
};

/** A stored size the renderer does not know (typed in by hand, say) would make every
 *  download fail; such a size prints as A4. */
export function documentPageSize(size: string | null | undefined): DocumentPageSize {
  return size === "LETTER" ? "LETTER" : "A4";
}

const COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

/** An accent that is no colour would print as black or not at all: the fallback instead. */
export function documentAccent(accent: string | null | undefined): string {
  return accent && COLOUR.test(accent) ? accent : DOCUMENT_ACCENT_FALLBACK;
}

export interface DocumentStatusStyle {
  bg: string;
  dot: string;
  fg: string;
  label: string;
}

const GREY = { bg: "#F3F4F6", dot: "#9CA3AF", fg: "#374151" };
const BLUE = { bg: "#DBEAFE", dot: "#3B82F6", fg: "#1D4ED8" };
const GREEN = { bg: "#DCFCE7", dot: "#22C55E", fg: "#15803D" };
const RED = { bg: "#FEE2E2", dot: "#EF4444", fg: "#B91C1C" };
const AMBER = { bg: "#FEF3C7", dot: "#F59E0B", fg: "#92400E" };
const VIOLET = { bg: "#EDE9FE", dot: "#8B5CF6", fg: "#6D28D9" };

export const INVOICE_PDF_STATUS_STYLES: Readonly<Record<string, DocumentStatusStyle>> = {
  paid: { ...GREEN, label: "Paid" },
  sent: { ...BLUE, label: "Sent" },
  draft: { ...GREY, label: "Draft" },
  void: { ...RED, label: "Void" },
  overdue: { ...RED, label: "Overdue" },
  partiallyPaid: { ...AMBER, label: "Partially Paid" },
};

export const QUOTE_PDF_STATUS_STYLES: Readonly<Record<string, DocumentStatusStyle>> = {
  draft: { ...GREY, label: "Draft" },
  sent: { ...BLUE, label: "Sent" },
  accepted: { ...GREEN, label: "Accepted" },
  declined: { ...RED, label: "Declined" },
  expired: { ...RED, label: "Expired" },
  invoiced: { ...VIOLET, label: "Invoiced" },
};

export interface PreviewChipStyle {
  backgroundColor: string;
  color: string;
}

function chips(styles: Readonly<Record<string, DocumentStatusStyle>>): Readonly<Record<string, PreviewChipStyle>> {
  return Object.fromEntries(Object.entries(styles).map(([status, s]) => [status, { backgroundColor: s.bg, color: s.fg }]));
}

export const INVOICE_PREVIEW_STATUS_STYLES = chips(INVOICE_PDF_STATUS_STYLES);
export const QUOTE_PREVIEW_STATUS_STYLES = chips(QUOTE_PDF_STATUS_STYLES);

function labels(styles: Readonly<Record<string, DocumentStatusStyle>>): Readonly<Record<string, string>> {
  return Object.fromEntries(Object.entries(styles).map(([status, s]) => [status, s.label]));
}

export const INVOICE_STATUS_LABELS = labels(INVOICE_PDF_STATUS_STYLES);
export const QUOTE_STATUS_LABELS = labels(QUOTE_PDF_STATUS_STYLES);

/** The table's entry for a status; an unknown status takes the draft entry. */
export function statusEntry<T>(table: Readonly<Record<string, T>>, status: string): T {
  return Object.hasOwn(table, status) ? table[status] : table.draft;
}

/** A status missing from the label table shows as stored. */
export function statusLabel(table: Readonly<Record<string, string>>, status: string): string {
  return Object.hasOwn(table, status) ? table[status] : status;
}

// Made per call, so a change of the system's time zone applies to the next document.
const documentDateFormat = () => new Intl.DateTimeFormat("en-ZA", { day: "2-digit", month: "short", year: "numeric" });
const BARE_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * A stored date as printed (05 Mar 2025); "—" for none. A bare "YYYY-MM-DD" is that
 * calendar date wherever the user is (read as UTC midnight it would print a day early
 * west of UTC); a timestamp prints the local date of its instant. A text that is no
 * date prints as stored, also one whose month or day the calendar does not have
 * ("2025-02-30"), which the date reader would roll into another date.
 */
export function formatDocumentDate(value: string | null | undefined): string {
  if (!value) return "—";
  if (startsWithImpossibleDate(value)) return value;
  const bare = BARE_DATE.exec(value);
  const moment = bare ? new Date(Number(bare[1]), Number(bare[2]) - 1, Number(bare[3])) : new Date(value);
  if (bare) moment.setFullYear(Number(bare[1])); // years 0-99 would otherwise mean 19xx
  return Number.isNaN(moment.getTime()) ? value : documentDateFormat().format(moment);
}

/** Quantities, rates and percentages: the shortest decimal text (2, 2.5, 15, 7.5). */
export function plainNumber(value: number): string {
  return String(value);
}

/** "15%" above 0, else a dash. */
export function percentOrDash(value: number): string {
  return value > 0 ? `${plainNumber(value)}%` : "—";
}

/** "VAT (15%)" when exactly one rate above 0 occurs on the lines, else "VAT". */
export function vatLabel(lines: readonly Pick<LineItem, "tax_rate">[]): string {
  const rates = new Set(lines.map((line) => line.tax_rate).filter((rate) => rate > 0));
  return rates.size === 1 ? `VAT (${plainNumber([...rates][0])}%)` : "VAT";
}

const nonEmpty = (values: readonly (string | null | undefined)[]): string[] =>
  values.filter((value): value is string => !!value);

export function businessSubLine(business: Pick<BusinessProfile, "website" | "phone">): string {
  return nonEmpty([business.website, business.phone]).join("  \u00B7  ");
}

export function contactAddressLine(doc: Omit<DocumentParty, "contact_name" | "contact_vat_number">): string {
  return nonEmpty([doc.contact_address_line1, doc.contact_city, doc.contact_province]).join(", ");
}

/** The business's address under its name, joined as the customer's is. */
export function businessAddressLine(business: Pick<BusinessProfile, "address_line1" | "city" | "province">): string {
  return nonEmpty([business.address_line1, business.city, business.province]).join(", ");
}

/** "VAT: " and the business's tax number, as the customer's line reads; none without one. */
export function businessVatLine(business: Pick<BusinessProfile, "tax_number">): string {
  return business.tax_number ? `VAT: ${business.tax_number}` : "";
}

export function businessDisplayName(business: Pick<BusinessProfile, "name">): string {
  return business.name || "My Business";
}

export type BankingFields = Pick<BusinessProfile, "bank_name" | "bank_account_number" | "bank_branch_code" | "bank_account_type">;

/** The banking block shows only with a bank name or an account number; then each
 *  non-empty field in this order. */
export function bankingFields(business: BankingFields): { key: string; value: string }[] | null {
  if (!business.bank_name && !business.bank_account_number) return null;
  const fields = [
    { key: "Bank", value: business.bank_name },
    { key: "Account No.", value: business.bank_account_number },
    { key: "Branch Code", value: business.bank_branch_code },
    { key: "Account Type", value: business.bank_account_type },
  ];
  return fields.filter((field) => !!field.value);
}

/** The document's own terms win over the business's. */
export function documentTerms(docTerms: string | null | undefined, businessTerms: string | null | undefined): string {
  return docTerms || businessTerms || "";
}

/** A quote's accepted date wins over its declined date. */
export function quoteDecisionLine(quote: { accepted_at: string | null; declined_at: string | null }): string | null {
  if (quote.accepted_at) return `Accepted ${formatDocumentDate(quote.accepted_at)}`;
  if (quote.declined_at) return `Declined ${formatDocumentDate(quote.declined_at)}`;
  return null;
}

/** A line under "Dates": a date in bold, the paid date in green, or a small grey note. */
export interface DocumentDateLine {
  text: string;
  kind: "date" | "paid" | "note";
}

export function invoiceDateLines(invoice: { issue_date: string; due_date: string; paid_at: string | null; po_number: string }): DocumentDateLine[] {
  const lines: DocumentDateLine[] = [
    { text: `Issued: ${formatDocumentDate(invoice.issue_date)}`, kind: "date" },
    { text: `Due: ${formatDocumentDate(invoice.due_date)}`, kind: "date" },
  ];
  if (invoice.paid_at) lines.push({ text: `Paid: ${formatDocumentDate(invoice.paid_at)}`, kind: "paid" });
  if (invoice.po_number) lines.push({ text: `PO: ${invoice.po_number}`, kind: "note" });
  return lines;
}

export function quoteDateLines(quote: { issue_date: string; expiry_date: string; reference: string }): DocumentDateLine[] {
  const lines: DocumentDateLine[] = [
    { text: `Issued: ${formatDocumentDate(quote.issue_date)}`, kind: "date" },
    { text: `Valid Until: ${formatDocumentDate(quote.expiry_date)}`, kind: "date" },
  ];
  if (quote.reference) lines.push({ text: `Ref: ${quote.reference}`, kind: "note" });
  return lines;
}

/** The customer's fields the documents print under "Billed To" or "Prepared For". */
export interface DocumentParty {
  contact_name: string;
  contact_address_line1: string;
  contact_city: string;
  contact_province: string;
  contact_vat_number: string;
}

export interface PrintedLine {
  key: string;
  description: string;
  quantity: string;
  /** Amounts unformatted: each surface formats them in the document's currency. */
  unitPrice: number;
  tax: string;
  discount: string;
  amount: number;
}

export interface PrintedFigures {
  lines: EditorLine[];
  rows: PrintedLine[];
  totals: DocumentTotals;
  vatLabel: string;
}

/** The table rows and totals of a stored document, by the one totals rule. */
export function printedFigures(items: readonly LineItem[], discountPercent: number): PrintedFigures {
  const lines = toDisplayLines(items);
  return {
    lines,
    rows: lines.map((line) => ({
      key: line._key,
      description: line.item_description,
      quantity: plainNumber(line.quantity),
      unitPrice: line.unit_price,
      tax: percentOrDash(line.tax_rate),
      discount: percentOrDash(line.discount_percent),
      amount: lineGrossAmount(line),
    })),
    totals: computeDocumentTotals(lines, discountPercent),
    vatLabel: vatLabel(items),
  };
}

// Characters no file name may hold, control characters included.
const UNSAFE_FILE_NAME_CHARACTERS = /[\\/:*?"<>|\u0000-\u001F\u007F]/g;

/** The save dialog's proposed name: the number with "-" for what a file name cannot hold. */
export function documentFileName(number: string): string {
  return `${number.replace(UNSAFE_FILE_NAME_CHARACTERS, "-")}.pdf`;
}
