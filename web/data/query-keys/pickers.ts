// The document editor's product and contact pickers' lists; product and contact writes
// mark them stale.
export const pickerKeys = {
  products: ["product-options"] as const,
  /** Prefix of the contact lists of every role. */
  contacts: ["contact-options"] as const,
  contactsOf: (role: string | undefined) => ["contact-options", role] as const,
};
