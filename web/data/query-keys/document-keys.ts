// The shape of one kind of document's cache keys, shared by invoices and quotes.
/** The keys of one kind of document, by the first elements its reads are cached under. */
export function documentKeys<L extends string, D extends string, E extends string, N extends string>(names: {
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
