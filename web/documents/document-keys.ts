// The cache keys of invoices and quotes, and of the pickers' option lists. They live with
// the documents rather than in either kind, because writes of one kind make reads of the
// other stale (a converted quote adds an invoice) and neither kind imports the other.
export const invoiceKeys = {
  /** Prefix of every cached list page, of every status, page, size and search. */
  lists: ["invoices"] as const,
  list: (status: string, page: number, pageSize: number, search: string | undefined) =>
    ["invoices", status, page, pageSize, search] as const,
  detail: (id: string | undefined) => ["invoice-detail", id] as const,
  edit: (id: string | undefined) => ["invoice-edit", id] as const,
  nextNumber: ["next-invoice-number"] as const,
};

export const quoteKeys = {
  /** Prefix of every cached list page, of every status, page, size and search. */
  lists: ["quotes"] as const,
  list: (status: string, page: number, pageSize: number, search: string | undefined) =>
    ["quotes", status, page, pageSize, search] as const,
  detail: (id: string | undefined) => ["quote-detail", id] as const,
  edit: (id: string | undefined) => ["quote-edit", id] as const,
  nextNumber: ["next-quote-number"] as const,
};

/** The product and contact pickers' lists; product and contact writes mark them stale. */
export const pickerKeys = {
  products: ["product-options"] as const,
  /** Prefix of the contact lists of every role. */
  contacts: ["contact-options"] as const,
  contactsOf: (role: string | undefined) => ["contact-options", role] as const,
};
