// The catalogue's cache keys: products and categories.
import { settingsKeys } from "./settings";

export const productKeys = {
  /** Prefix of every cached list page, of every type, page, size and search. */
  lists: ["products"] as const,
  list: (type: string, page: number, pageSize: number, search: string | undefined) =>
    ["products", type, page, pageSize, search] as const,
  detail: (id: string) => ["product", id] as const,
  defaultTaxRate: settingsKeys.defaultTaxRate,
};

// The categories are only read (no page writes one), so nothing invalidates these.
export const categoryKeys = {
  list: ["categories"] as const,
  options: ["category-options"] as const,
};
