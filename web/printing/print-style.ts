// The look the printed documents and their on-screen previews share: colours, status
// styles and labels, page sizes and the accent a stored setting gives. Free of the PDF
// renderer, so the previews never load it.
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
