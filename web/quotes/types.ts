import type { DocumentContactFields, LineItem } from "@/documents";

export type QuoteStatus = "draft" | "sent" | "accepted" | "declined" | "expired" | "invoiced";

/** A `quotes` row as the SQL plugin returns it. */
export interface Quote {
  id: string;
  number: string;
  status: QuoteStatus;
  issue_date: string;
  expiry_date: string;
  sent_at: string | null;
  accepted_at: string | null;
  declined_at: string | null;
  contact_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  reference: string;
  converted_to_invoice_id: string | null;
  converted_at: string | null;
  created_at: string;
  updated_at: string;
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

export interface QuoteInput {
  number: string;
  status: QuoteStatus;
  issue_date: string;
  expiry_date: string;
  contact_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  reference: string;
}

export interface QuoteDocumentData extends DocumentContactFields {
  number: string;
  status: QuoteStatus;
  issue_date: string;
  expiry_date: string;
  accepted_at: string | null;
  declined_at: string | null;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  reference: string;
}

export interface QuoteListParams {
  status: QuoteStatus | "all";
  page?: number;
  pageSize?: number;
  search?: string;
}
