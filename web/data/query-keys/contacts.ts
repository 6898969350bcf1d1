// The contacts' cache keys.
export const contactKeys = {
  /** Prefix of every cached list page, of every role, page, size and search. */
  lists: ["contacts"] as const,
  list: (role: string, page: number, pageSize: number, search: string | undefined) =>
    ["contacts", role, page, pageSize, search] as const,
  detail: (id: string) => ["contact", id] as const,
};
