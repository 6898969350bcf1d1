// A contact is one row of `contacts`: a customer ('client'), a supplier, or both at once.

export type ContactRole = "client" | "supplier" | "both";

/** The 28 fields that creating and updating a contact write, in the order they are written. */
export const CONTACT_INPUT_FIELDS = [
  "display_name",
  "company_name",
  "first_name",
  "last_name",
  "role",
  "email",
  "phone",
  "mobile",
  "website",
  "vat_number",
  "reference_code",
  "address_line1",
  "address_line2",
  "city",
  "province",
  "postal_code",
  "country",
  "shipping_address_line1",
  "shipping_address_line2",
  "shipping_city",
  "shipping_province",
  "shipping_postal_code",
  "shipping_country",
  "shipping_same_as_billing",
  "currency",
  "payment_terms_days",
  "notes",
  "tags",
] as const;

export type ContactInputField = (typeof CONTACT_INPUT_FIELDS)[number];

/** The writable fields with their stored types. */
export interface ContactFields {
  display_name: string;
  company_name: string;
  first_name: string;
  last_name: string;
  role: ContactRole;
  email: string;
  phone: string;
  mobile: string;
  website: string;
  vat_number: string;
  reference_code: string;
  address_line1: string;
  address_line2: string;
  city: string;
  province: string;
  postal_code: string;
  country: string;
  shipping_address_line1: string;
  shipping_address_line2: string;
  shipping_city: string;
  shipping_province: string;
  shipping_postal_code: string;
  shipping_country: string;
  shipping_same_as_billing: number;
  currency: string;
  payment_terms_days: number;
  notes: string;
  tags: string;
}

/**
 * What createContact and updateContact read. Absent or null fields take their fallback on
 * create and are refused by the database on update; other fields of the object are ignored.
 */
export type ContactInput = { [K in ContactInputField]?: ContactFields[K] | null };

/** A whole row of `contacts`, column names as field names. */
export interface Contact extends ContactFields {
  id: string;
  // Never written by this program; they keep their schema default.
  address_line3: string;
  address_line4: string;
  address_line5: string;
  address_line6: string;
  shipping_address_line3: string;
  shipping_address_line4: string;
  shipping_address_line5: string;
  shipping_address_line6: string;
  is_archived: number;
  created_at: string;
  updated_at: string;
}

export interface ContactListQuery {
  /** "both" lists every contact; any other role lists that role and 'both'. */
  role: ContactRole;
  page?: number;
  pageSize?: number;
  /** Absent or empty means no search. */
  search?: string;
}
