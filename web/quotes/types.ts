// Records of the quote repository, as the SQL plugin returns and takes them.
import type { DocumentContactFields, DocumentData, DocumentInput, DocumentRow, LineItem } from "@/documents";

export type QuoteStatus = "draft" | "sent" | "accepted" | "declined" | "expired" | "invoiced";

/** A `quotes` row as the SQL plugin returns it. */
export interface Quote extends DocumentRow {
  status: QuoteStatus;
  expiry_date: string;
  accepted_at: string | null;
  declined_at: string | null;
  converted_to_invoice_id: string | null;
  converted_at: string | null;
}

export interface QuoteListRow {
  id: string;
  number: string;
  display_name: string;
  issue_date: string;
  expiry_date: string;
  status: QuoteStatus;
  currency: string;
  /** The amount the quote asks for: line gross amounts less the document discount. */
  total: number;
}

export type QuoteWithContact = Quote & DocumentContactFields;

export interface QuoteDetail {
  quote?: QuoteWithContact;
  lineItems: LineItem[];
}

export interface QuoteForEdit {
  quote?: Quote;
  items: LineItem[];
}

export interface NextQuoteNumber {
  number: string;
  prefix: string;
  next: number;
  tax: number;
  currency: string;
}

export interface QuoteInput extends DocumentInput {
  status: QuoteStatus;
  expiry_date: string;
}

export interface QuoteDocumentData extends DocumentData {
  status: QuoteStatus;
  expiry_date: string;
  accepted_at: string | null;
  declined_at: string | null;
}

export interface QuoteListParams {
  status: QuoteStatus | "all";
  page?: number;
  pageSize?: number;
  search?: string;
}
