// The editor's in-memory line of an invoice or quote, and its conversions from and to
// the stored line (line-items.ts).
import { DEFAULT_TAX_RATE, newUuid } from "@/data";
import type { LineFields, LineItem, LineItemInput } from "./line-items";
import type { ProductOption } from "./picker-options";

/** A line as the editors and the totals rule see it; it lives only in page state. */
export interface EditorLine extends LineFields {
  _key: string;
  is_tax_inclusive: boolean;
}

export function newEditorLine(): EditorLine {
  return {
    _key: newUuid(),
    product_id: null,
    item_description: "",
    quantity: 1,
    unit_price: 0,
    unit: "",
    tax_rate: DEFAULT_TAX_RATE,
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
