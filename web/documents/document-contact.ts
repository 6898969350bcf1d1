// The customer's fields that a document's detail read joins to its row, and the
// columns that read them.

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

/** The ten `DocumentContactFields` of a detail read, from the contact joined as `c`. */
export const DOCUMENT_CONTACT_COLUMNS = [
  "COALESCE(c.display_name, '—') as contact_name",
  ...["email", "phone", "address_line1", "address_line2", "city", "province", "postal_code", "country", "vat_number"].map(
    (column) => `COALESCE(c.${column}, '') as contact_${column}`,
  ),
].join(", ");
