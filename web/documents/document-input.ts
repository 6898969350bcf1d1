// The fields invoices and quotes have in common, as stored, as the forms write them and
// as the documents print them. Each kind extends these with its own dates and status.
import type { DocumentContactFields } from "./document-contact";

/** What every document form writes; the shared form layout edits exactly these. */
export interface DocumentInput {
  number: string;
  status: string;
  issue_date: string;
  contact_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  reference: string;
}

/** The columns every document row has; the kinds add their status, dates and links. */
export interface DocumentRow extends DocumentInput {
  id: string;
  sent_at: string | null;
  created_at: string;
  updated_at: string;
}

/** The shared fields in the column order of the document writes; each kind appends its own. */
export const DOCUMENT_INPUT_FIELDS = [
  "number",
  "status",
  "issue_date",
  "contact_id",
  "currency",
  "exchange_rate",
  "discount_percent",
  "discount_label",
  "notes",
  "terms_and_conditions",
  "reference",
] as const satisfies readonly (keyof DocumentInput)[];

/** What a printed document of either kind shows besides its own dates. */
export interface DocumentData extends DocumentContactFields {
  number: string;
  status: string;
  issue_date: string;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  reference: string;
}
