// The customer's fields that a document's detail read joins to its row, the columns that
// read them, and the one place that copies them from a row.
import { ADDRESS_FIELD_NAMES, selectRows } from "@/data";
import { pickFields } from "./document-writes";

/** The customer's fields joined to a document row by the detail reads. */
export interface DocumentContactFields {
  contact_name: string;
  contact_email: string;
  contact_phone: string;
  contact_address_line1: string;
  contact_address_line2: string;
  contact_city: string;
  contact_province: string;
  contact_postal_code: string;
  contact_country: string;
  contact_vat_number: string;
}

// The contact's columns read as `contact_<column>`; the name has its own fallback.
const CONTACT_COLUMNS = ["email", "phone", ...ADDRESS_FIELD_NAMES, "vat_number"] as const;

export const DOCUMENT_CONTACT_FIELDS: readonly (keyof DocumentContactFields)[] = [
  "contact_name",
  ...CONTACT_COLUMNS.map((column) => `contact_${column}` as const),
];

/** The ten `DocumentContactFields` of a detail read, from the contact joined as `c`. */
export const DOCUMENT_CONTACT_COLUMNS = [
  "COALESCE(c.display_name, '—') as contact_name",
  ...CONTACT_COLUMNS.map((column) => `COALESCE(c.${column}, '') as contact_${column}`),
].join(", ");

/** The contact's fields of a detail row, for a printed document. */
export function documentContactFields(row: DocumentContactFields): DocumentContactFields {
  return pickFields(DOCUMENT_CONTACT_FIELDS, row);
}

/** One document row with its customer's fields; undefined when there is no such row. */
export async function selectDocumentWithContact<T>(
  table: "invoices" | "quotes",
  id: string,
): Promise<(T & DocumentContactFields) | undefined> {
  const rows = await selectRows<T & DocumentContactFields>(
    `SELECT d.*, ${DOCUMENT_CONTACT_COLUMNS} FROM ${table} d LEFT JOIN contacts c ON c.id = d.contact_id WHERE d.id = ?`,
    [id],
  );
  return rows[0];
}
