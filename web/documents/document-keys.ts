// The cache keys of invoices and quotes, and of the pickers' option lists. They live with
// the documents rather than in either kind, because writes of one kind make reads of the
// other stale (a converted quote adds an invoice) and neither kind imports the other.
/** The keys of one kind of document, by the first elements its reads are cached under. */
function documentKeys<L extends string, D extends string, E extends string, N extends string>(names: {
  list: L;
  detail: D;
  edit: E;
  nextNumber: N;
}) {
  return {
    /** Prefix of every cached list page, of every status, page, size and search. */
    lists: [names.list] as const,
    list: (status: string, page: number, pageSize: number, search: string | undefined) =>
      [names.list, status, page, pageSize, search] as const,
    detail: (id: string | undefined) => [names.detail, id] as const,
    edit: (id: string | undefined) => [names.edit, id] as const,
    nextNumber: [names.nextNumber] as const,
  };
}

export const invoiceKeys = documentKeys({
  list: "invoices",
  detail: "invoice-detail",
  edit: "invoice-edit",
  nextNumber: "next-invoice-number",
});

export const quoteKeys = documentKeys({
  list: "quotes",
  detail: "quote-detail",
  edit: "quote-edit",
  nextNumber: "next-quote-number",
});

/** The product and contact pickers' lists; product and contact writes mark them stale. */
export const pickerKeys = {
  products: ["product-options"] as const,
  /** Prefix of the contact lists of every role. */
  contacts: ["contact-options"] as const,
  contactsOf: (role: string | undefined) => ["contact-options", role] as const,
};
