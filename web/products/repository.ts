// The only code that reads and writes product rows and reads the categories. Every value
// is a bound parameter.
import {
  DEFAULT_TAX_RATE,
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
import {
  PRODUCT_INPUT_FIELDS,
  type Category,
  type CategoryOption,
  type Product,
  type ProductInput,
  type ProductInputField,
  type ProductListQuery,
  type ProductListRow,
} from "./types";

/** What a new product holds in every field not given but its name and category. */
export const PRODUCT_DEFAULTS = {
  product_description: "",
  sku: "",
  type: "product",
  unit_price: 0,
  unit: "",
  cost: 0,
  tax_rate: DEFAULT_TAX_RATE,
  is_tax_inclusive: 0,
  stock_tracked: 0,
  stock_on_hand: 0,
  stock_reorder_point: 0,
} as const;

export async function listProducts({
  type,
  page = 1,
  pageSize = 50,
  search,
}: ProductListQuery): Promise<PagedResult<ProductListRow>> {
  return selectPage<ProductListRow>({
    columns:
      "p.id, p.name, p.sku, p.type, p.unit_price, p.cost, p.stock_on_hand, p.stock_reorder_point, p.stock_tracked, " +
      "c.name AS category_name, c.color_hex AS category_color",
    from: "products p LEFT JOIN categories c ON c.id = p.category_id",
    countFrom: "products p",
    conditions: [
      { sql: "p.is_archived = 0" },
      type !== "all" && { sql: "p.type = ?", params: [type] },
      !!search && { sql: "p.name LIKE ? OR p.sku LIKE ?", params: Array(2).fill(containsPattern(search)) },
    ],
    orderBy: "p.name COLLATE NOCASE",
    page,
    pageSize,
  });
}

export async function getProduct(id: string): Promise<Product | null> {
  const rows = await selectRows<Product>("SELECT * FROM products WHERE id = ?", [id]);
  return rows[0] ?? null;
}

const PRODUCT_WRITES: TableWrites<ProductInputField> = {
  table: "products",
  fields: PRODUCT_INPUT_FIELDS,
  createFallbacks: PRODUCT_DEFAULTS,
  flags: ["is_tax_inclusive", "stock_tracked"],
  createdWith: { is_archived: 0 },
};

/**
 * Inserts a new product and returns its id. Only absent or null fields take their fallback:
 * an empty text or a 0 is written as given, and a not-a-number (an emptied number field)
 * reaches the database as NULL, which it refuses.
 */
export async function createProduct(input: ProductInput): Promise<string> {
  const id = newUuid();
  await executeBatch([insertRowStatement(PRODUCT_WRITES, id, input, nowTimestamp())]);
  return id;
}

/** Overwrites the thirteen fields; a missing one is bound as NULL (refused, except the category). */
export async function updateProduct(id: string, data: ProductInput): Promise<void> {
  await executeBatch([updateRowStatement(PRODUCT_WRITES, id, data, nowTimestamp())]);
}

export function listCategories(): Promise<Category[]> {
  return selectRows<Category>("SELECT * FROM categories WHERE is_archived = 0 ORDER BY sort_order, name COLLATE NOCASE");
}

export function listCategoryOptions(): Promise<CategoryOption[]> {
  return selectRows<CategoryOption>(
    "SELECT id, name, color_hex, type FROM categories WHERE is_archived = 0 ORDER BY sort_order, name COLLATE NOCASE",
  );
}

/** The business default VAT rate, 0 included; the fallback only without a row or a value. */
export async function getDefaultTaxRate(): Promise<number> {
  const rows = await selectRows<{ default_tax_rate: number | null }>("SELECT default_tax_rate FROM business_profile LIMIT 1");
  const rate = rows[0]?.default_tax_rate;
  return typeof rate === "number" && Number.isFinite(rate) ? rate : DEFAULT_TAX_RATE;
}
