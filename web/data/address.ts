// An address as the contacts (billing and shipping) and the business profile hold it: the
// one list of its fields, which their forms show and the documents print from.

/** The address fields, in the order the forms show them; the street lines take a whole row. */
export const ADDRESS_FIELDS = [
  { name: "address_line1", label: "Address Line 1", wide: true },
  { name: "address_line2", label: "Address Line 2", wide: true },
  { name: "city", label: "City", wide: false },
  { name: "province", label: "Province", wide: false },
  { name: "postal_code", label: "Postal Code", wide: false },
  { name: "country", label: "Country", wide: false },
] as const;

export type AddressField = (typeof ADDRESS_FIELDS)[number]["name"];

export const ADDRESS_FIELD_NAMES: readonly AddressField[] = ADDRESS_FIELDS.map((field) => field.name);

/** A contact's shipping column for an address field: "shipping_city" for "city". */
export const shippingField = <F extends AddressField>(field: F) => `shipping_${field}` as const;

/** The fields a printed document writes on the one line under a name. */
export const PRINTED_ADDRESS_FIELDS = ["address_line1", "city", "province"] as const satisfies readonly AddressField[];

type PrintedAddressField = (typeof PRINTED_ADDRESS_FIELDS)[number];

/**
 * The one-line address under a name on a printed document: the printed fields that hold
 * a text, joined by ", ". `prefix` names the source's columns ("contact_" for the customer
 * fields a document read joins).
 */
export function printedAddressLine<P extends string = "">(
  source: { [F in PrintedAddressField as `${P}${F}`]?: string | null },
  prefix: P = "" as P,
): string {
  const values = source as Record<string, string | null | undefined>;
  return PRINTED_ADDRESS_FIELDS.map((field) => values[`${prefix}${field}`])
    .filter((value): value is string => !!value)
    .join(", ");
}
