// The catalogue: products, services and bundles in `products`, and the read-only `categories`.

export type ProductType = "product" | "service" | "bundle";
export type ProductTypeFilter = ProductType | "all";
export type CategoryType = "expense" | "income" | "both";

/** The thirteen fields that creating and updating a product write, in the order they are written. */
export const PRODUCT_INPUT_FIELDS = [
  "name",
  "product_description",
  "sku",
  "type",
  "unit_price",
  "unit",
  "cost",
  "tax_rate",
  "is_tax_inclusive",
  "stock_tracked",
  "stock_on_hand",
  "stock_reorder_point",
  "category_id",
] as const;

export type ProductInputField = (typeof PRODUCT_INPUT_FIELDS)[number];

/** The writable fields with their stored types. */
export interface ProductFields {
  name: string;
  product_description: string;
  sku: string;
  type: ProductType;
  /** The selling price; includes VAT when `is_tax_inclusive` is 1. */
  unit_price: number;
  unit: string;
  /** The cost price. */
  cost: number;
  /** Percent: 15 means 15 %. */
  tax_rate: number;
  is_tax_inclusive: number;
  stock_tracked: number;
  stock_on_hand: number;
  stock_reorder_point: number;
  category_id: string | null;
}

/**
 * What createProduct and updateProduct read. Absent or null fields take their fallback on
 * create and are bound as NULL on update; other fields of the object are ignored.
 */
export type ProductInput = { [K in ProductInputField]?: ProductFields[K] | null };

/** A whole row of `products`. */
export interface Product extends ProductFields {
  id: string;
  is_archived: number;
  created_at: string;
  updated_at: string;
}

/** One row of the product list, with its category's name and colour (null without one). */
export interface ProductListRow {
  id: string;
  name: string;
  sku: string;
  type: ProductType;
  unit_price: number;
  cost: number;
  stock_on_hand: number;
  stock_reorder_point: number;
  stock_tracked: number;
  category_name: string | null;
  category_color: string | null;
}

export interface ProductListQuery {
  /** "all" lists every type. */
  type: ProductTypeFilter;
  page?: number;
  pageSize?: number;
  /** Absent or empty means no search. */
  search?: string;
}

/** A whole row of `categories`. */
export interface Category {
  id: string;
  name: string;
  icon: string;
  color_hex: string;
  type: CategoryType;
  sort_order: number;
  is_system: number;
  is_archived: number;
  created_at: string;
}

export interface CategoryOption {
  id: string;
  name: string;
  color_hex: string;
  type: CategoryType;
}
