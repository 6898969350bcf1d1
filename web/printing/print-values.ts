// The values the printed documents and their on-screen previews print alike: the date
// rule, numbers, the business's and the customer's lines, banking, terms, the dates
// block and the table rows and totals of a document's props. Free of the PDF renderer,
// so the previews never load it.
import { printedAddressLine, startsWithImpossibleDate, type BusinessProfile } from "@/data";
import { countStoredDocument, lineNetAmount, type DocumentTotals, type EditorLine, type LineItem, type RefusedField } from "@/documents";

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
  return printedAddressLine(doc, "contact_");
}

/** The business's address under its name, joined as the customer's is. */
export function businessAddressLine(business: Pick<BusinessProfile, "address_line1" | "city" | "province">): string {
  return printedAddressLine(business);
}

/** "VAT: " and the business's tax number, as the customer's line reads; none without one. */
export function businessVatLine(business: Pick<BusinessProfile, "tax_number">): string {
  return business.tax_number ? `VAT: ${business.tax_number}` : "";
}

/** A VAT vendor's invoice carries the words "tax invoice"; without a VAT number it is an invoice. */
export function invoiceHeading(business: Pick<BusinessProfile, "tax_number">): "TAX INVOICE" | "INVOICE" {
  return business.tax_number?.trim() ? "TAX INVOICE" : "INVOICE";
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
  /** The line's net to the cent, so that the printed lines add up to the Subtotal. */
  amount: number;
  /** The stored figures of the line that cannot be read and count as 0. */
  unreadable: RefusedField[];
}

export interface PrintedFigures {
  lines: EditorLine[];
  rows: PrintedLine[];
  totals: DocumentTotals;
  vatLabel: string;
  /** The document discount as counted: 0 when the stored one cannot be read. */
  discountPercent: number;
  discountUnreadable: boolean;
}

/** The table rows and totals of a stored document, by the one totals rule; a stored
 *  figure that cannot be read counts as 0 and is named in its row. */
export function printedFigures(items: readonly LineItem[], discountPercent: number): PrintedFigures {
  const counted = countStoredDocument(items, discountPercent);
  const { lines } = counted;
  return {
    lines,
    rows: lines.map((line, index) => ({
      key: line._key,
      description: line.item_description,
      quantity: plainNumber(line.quantity),
      unitPrice: line.unit_price,
      tax: percentOrDash(line.tax_rate),
      discount: percentOrDash(line.discount_percent),
      amount: lineNetAmount(line),
      unreadable: counted.unreadable[index],
    })),
    totals: counted.totals,
    vatLabel: vatLabel(lines),
    discountPercent: counted.discountPercent,
    discountUnreadable: counted.discountUnreadable,
  };
}
