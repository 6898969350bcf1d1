// The one statement that writes all lines of a document and the one read of them,
// shared by invoices and quotes.
import type { BatchStatement, SqlValue } from "@/data";
import { newUuid, selectRows } from "@/data";
import type { LineItem, LineItemInput } from "./line-items";

export type LineParentColumn = "invoice_id" | "quote_id";

/** A document's lines in their order. */
export function selectDocumentLines(parentColumn: LineParentColumn, parentId: string): Promise<LineItem[]> {
  return selectRows<LineItem>(`SELECT * FROM line_items WHERE ${parentColumn} = ? ORDER BY sort_order`, [parentId]);
}

/** All lines in one INSERT with 12 parameters a line and `sort_order` from 0;
 *  null when there are no lines (no statement is sent then). */
export function insertLineItemsStatement(
  parentColumn: LineParentColumn,
  parentId: string,
  lines: readonly LineItemInput[],
  now: string,
): BatchStatement | null {
  if (lines.length === 0) return null;
  const params: SqlValue[] = [];
  lines.forEach((line, position) => {
    params.push(
      newUuid(),
      parentId,
      line.product_id,
      line.item_description,
      line.quantity,
      line.unit_price,
      line.unit,
      line.tax_rate,
      line.is_tax_inclusive,
      line.discount_percent,
      position,
      now,
    );
  });
  const groups = lines.map(() => "(?,?,?,?,?,?,?,?,?,?,?,?)").join(",");
  return {
    sql:
      `INSERT INTO line_items (id, ${parentColumn}, product_id, item_description, quantity, unit_price, unit, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) VALUES ` +
      groups,
    params,
  };
}
