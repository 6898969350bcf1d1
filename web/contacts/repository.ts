// The only code that reads and writes whole contact rows. Every value is a bound parameter.
import {
  DEFAULT_COUNTRY,
  DEFAULT_CURRENCY,
  DEFAULT_PAYMENT_TERMS_DAYS,
  containsPattern,
  executeBatch,
  insertRowStatement,
  newUuid,
  nowTimestamp,
  selectPage,
  selectRows,
  updateRowStatement,
  type TableWrites,
} from "@/data";
import type { PagedResult } from "@/data";
import { CONTACT_INPUT_FIELDS, type Contact, type ContactInput, type ContactInputField, type ContactListQuery } from "./types";

/** What a new contact holds in every field not given; the form starts from these too. */
export const CONTACT_DEFAULTS = {
  display_name: "",
  company_name: "",
  first_name: "",
  last_name: "",
  role: "client",
  email: "",
  phone: "",
  mobile: "",
  website: "",
  vat_number: "",
  reference_code: "",
  address_line1: "",
  address_line2: "",
  city: "",
  province: "",
  postal_code: "",
  country: DEFAULT_COUNTRY,
  shipping_address_line1: "",
  shipping_address_line2: "",
  shipping_city: "",
  shipping_province: "",
  shipping_postal_code: "",
  shipping_country: "",
  shipping_same_as_billing: 1,
  currency: DEFAULT_CURRENCY,
  payment_terms_days: DEFAULT_PAYMENT_TERMS_DAYS,
  notes: "",
  tags: "",
} as const;

export async function listContacts({
  role,
  page = 1,
  pageSize = 50,
  search,
}: ContactListQuery): Promise<PagedResult<Contact>> {
  return selectPage<Contact>({
    columns: "*",
    from: "contacts",
    conditions: [
      { sql: "is_archived = 0" },
      // "+role" keeps the planner off the role index: walking the name index in order and
      // reading the role there beats sorting every customer for each page.
      role !== "both" && { sql: "+role = ? OR +role = 'both'", params: [role] },
      !!search && {
        sql: "display_name LIKE ? OR company_name LIKE ? OR email LIKE ?",
        params: Array(3).fill(containsPattern(search)),
      },
    ],
    orderBy: "display_name COLLATE NOCASE ASC",
    page,
    pageSize,
  });
}

export async function getContact(id: string): Promise<Contact | null> {
  const rows = await selectRows<Contact>("SELECT * FROM contacts WHERE id = ?", [id]);
  return rows[0] ?? null;
}

const CONTACT_WRITES: TableWrites<ContactInputField> = {
  table: "contacts",
  fields: CONTACT_INPUT_FIELDS,
  createFallbacks: CONTACT_DEFAULTS,
  flags: ["shipping_same_as_billing"],
  createdWith: { is_archived: 0 },
};

/** Inserts a new contact and returns its id; absent or null fields take their fallback. */
export async function createContact(input: ContactInput): Promise<string> {
  const id = newUuid();
  await executeBatch([insertRowStatement(CONTACT_WRITES, id, input, nowTimestamp())]);
  return id;
}

/** Overwrites the 28 fields; a missing one is bound as NULL, which the database refuses. */
export async function updateContact(id: string, data: ContactInput): Promise<void> {
  await executeBatch([updateRowStatement(CONTACT_WRITES, id, data, nowTimestamp())]);
}
