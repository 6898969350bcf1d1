// Lines of invoices and quotes: the stored row, the editor's in-memory line and the
// shape a repository writes, with the conversions between them.
import { newUuid } from "@/data";
import type { EditorLine, LineFields } from "./document-totals";
import type { ProductOption } from "./picker-options";

/** A `line_items` row as the SQL plugin returns it (flags as stored, 0 or 1). */
export interface LineItem extends LineFields {
  id: string;
  invoice_id: string | null;
  quote_id: string | null;
  purchase_order_id: string | null;
  is_tax_inclusive: number;
  sort_order: number;
  created_at: string;
}

/** One line as handed to a repository write; the flag goes to the database as 1 or 0. */
export interface LineItemInput extends LineFields {
  is_tax_inclusive: 1 | 0;
}

export function newEditorLine(): EditorLine {
  return {
    _key: newUuid(),
    product_id: null,
    item_description: "",
    quantity: 1,
    unit_price: 0,
    unit: "",
    tax_rate: 15,
    is_tax_inclusive: false,
    discount_percent: 0,
  };
}

function copyValues(row: LineItem, key: string): EditorLine {
  return {
    _key: key,
    product_id: row.product_id,
    item_description: row.item_description,
    quantity: row.quantity,
    unit_price: row.unit_price,
    unit: row.unit,
    tax_rate: row.tax_rate,
    is_tax_inclusive: row.is_tax_inclusive === 1,
    discount_percent: row.discount_percent,
  };
}

/** Stored lines made editable; a document without lines gets one blank line at `taxRate`. */
export function toEditorLines(rows: readonly LineItem[], taxRate: number): EditorLine[] {
  if (rows.length === 0) return [{ ...newEditorLine(), tax_rate: taxRate }];
  // Fresh keys: the stored ids are replaced on save anyway.
  return rows.map((row) => copyValues(row, newUuid()));
}

/** Stored lines only shown (detail pages, documents, previews) keep their row id as key. */
export function toDisplayLines(rows: readonly LineItem[]): EditorLine[] {
  return rows.map((row) => copyValues(row, row.id));
}

export function toLineItemInputs(lines: readonly EditorLine[]): LineItemInput[] {
  return lines.map((line) => ({
    product_id: line.product_id,
    item_description: line.item_description,
    quantity: line.quantity,
    unit_price: line.unit_price,
    unit: line.unit,
    tax_rate: line.tax_rate,
    is_tax_inclusive: line.is_tax_inclusive ? 1 : 0,
    discount_percent: line.discount_percent,
  }));
}

/** Stored lines as a write takes them, e.g. to copy them to another document. */
export function storedLineInputs(rows: readonly LineItem[]): LineItemInput[] {
  return toLineItemInputs(toDisplayLines(rows));
}

/** Picking a product fills the line from it; quantity and discount stay as they were. */
export function withProduct(line: EditorLine, product: ProductOption): EditorLine {
  return {
    ...line,
    product_id: product.id,
    item_description: product.item_description || product.name,
    unit_price: product.unit_price,
    unit: product.unit,
    tax_rate: product.tax_rate,
    is_tax_inclusive: product.is_tax_inclusive === 1,
  };
}
