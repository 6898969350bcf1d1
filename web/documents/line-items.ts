// The stored lines of invoices and quotes (the `line_items` table): the row as read and
// the shape a repository writes.
/** What every form of a line carries: the stored row, the editor's line, the write. */
export interface LineFields {
  product_id: string | null;
  item_description: string;
  quantity: number;
  unit_price: number;
  unit: string;
  tax_rate: number;
  discount_percent: number;
}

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
