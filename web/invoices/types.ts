// Records of the invoice repository, as the SQL plugin returns and takes them.
import type { DocumentContactFields, DocumentData, DocumentInput, DocumentRow, LineItem } from "@/documents";

export type InvoiceStatus = "draft" | "sent" | "partiallyPaid" | "paid" | "overdue" | "void";

/** An `invoices` row. */
export interface Invoice extends DocumentRow {
  status: InvoiceStatus;
  due_date: string;
  viewed_at: string | null;
  paid_at: string | null;
  contact_id: string;
  po_number: string;
  is_recurring: number;
  recurring_frequency: string | null;
  converted_from_quote_id: string | null;
}

/** What the invoice form writes. */
export interface InvoiceInput extends DocumentInput {
  status: InvoiceStatus;
  due_date: string;
  po_number: string;
}

export interface InvoiceListRow {
  id: string;
  number: string;
  display_name: string;
  issue_date: string;
  due_date: string;
  status: InvoiceStatus;
  currency: string;
  /** Sum of the line gross amounts after the document discount. */
  total: number;
  amount_paid: number;
  /** `total` minus `amount_paid`; 0 once the invoice is paid or void. */
  outstanding: number;
}

export type InvoiceWithContact = Invoice & DocumentContactFields;

export interface InvoiceDetail {
  inv: InvoiceWithContact | undefined;
  lineItems: LineItem[];
}

export interface InvoiceForEdit {
  inv: Invoice | undefined;
  items: LineItem[];
}

export interface NextInvoiceNumber {
  number: string;
  prefix: string;
  next: number;
  terms: number;
  tax: number;
  currency: string;
}

export interface InvoiceExportRow {
  number: string;
  display_name: string;
  issue_date: string;
  due_date: string;
  status: string;
  currency: string;
  po_number: string;
  reference: string;
  doc_discount_percent: number;
  subtotal_excl_vat: number;
  vat_amount: number;
  total: number;
  amount_paid: number;
  outstanding: number;
}

export interface InvoiceDocumentData extends DocumentData {
  due_date: string;
  paid_at: string | null;
  po_number: string;
}

export interface InvoiceListParams {
  status: "all" | InvoiceStatus;
  page?: number;
  pageSize?: number;
  search?: string;
}
