// The one totals rule of every invoice and quote: editors, detail pages, documents
// and previews all compute their figures here. Nothing is rounded; rounding happens
// only when an amount is shown.
import type { EditorLine } from "./editor-lines";
import type { LineParentColumn } from "./line-items-sql";

export interface DocumentTotals {
  subtotal: number;
  docDiscount: number;
  taxableAmount: number;
  taxTotal: number;
  lineTotal: number;
  total: number;
}

type AmountFields = Pick<EditorLine, "quantity" | "unit_price" | "discount_percent" | "tax_rate" | "is_tax_inclusive">;

/** Excluding VAT, after the line discount; an inclusive price has its VAT taken out. */
export function lineNetAmount(line: AmountFields): number {
  const discountedPrice = line.unit_price * (1 - line.discount_percent / 100);
  return line.is_tax_inclusive
    ? (line.quantity * discountedPrice) / (1 + line.tax_rate / 100)
    : line.quantity * discountedPrice;
}

export function lineTaxAmount(line: AmountFields): number {
  return lineNetAmount(line) * (line.tax_rate / 100);
}

export function lineGrossAmount(line: AmountFields): number {
  return lineNetAmount(line) + lineTaxAmount(line);
}

/** The document discount reduces every line's VAT base by the same percentage. */
export function computeDocumentTotals(lines: readonly AmountFields[], docDiscountPercent: number): DocumentTotals {
  let subtotal = 0;
  let taxTotal = 0;
  for (const line of lines) {
    const net = lineNetAmount(line);
    subtotal += net;
    taxTotal += net * (1 - docDiscountPercent / 100) * (line.tax_rate / 100);
  }
  const docDiscount = subtotal * (docDiscountPercent / 100);
  const taxableAmount = subtotal - docDiscount;
  return {
    subtotal,
    docDiscount,
    taxableAmount,
    taxTotal,
    lineTotal: subtotal + taxTotal,
    total: taxableAmount + taxTotal,
  };
}

/** Which document's lines a list read sums: the line column and the alias of the document row. */
export interface LineParent {
  /** Purchase orders are summed too, though only invoices and quotes write lines. */
  column: LineParentColumn | "purchase_order_id";
  alias: string;
}

/** The summed amount: "net" is the totals' `taxableAmount`, "tax" their `taxTotal`, "gross" their `total`. */
export type LineAmount = "net" | "tax" | "gross";

// `computeDocumentTotals` step for step, in its order of operations and of the lines,
// so that SQL rounds exactly as the detail page does: q × (p × (1 − l/100)), less VAT
// when inclusive, is the line net; the discount comes off the sum as subtotal − subtotal
// × d/100, and each line's VAT is taken on its net after the document discount.
const DISCOUNTED_PART = "li.quantity * (li.unit_price * (1 - li.discount_percent/100.0))";
const LINE_NET = `CASE li.is_tax_inclusive WHEN 1 THEN ${DISCOUNTED_PART} / (1 + li.tax_rate/100.0) ELSE ${DISCOUNTED_PART} END`;

/**
 * The SQL of one of `computeDocumentTotals`' figures for the document row `parent.alias`,
 * computed as that rule computes it. For aggregates over many documents (the dashboard);
 * list reads and exports take each document's figures from `readDocumentTotals`. The
 * lines are read once, in their stored order, and every sum of the figure is taken over
 * that one pass; a document without lines gives 0.
 */
export function lineAmountSql({ column, alias }: LineParent, amount: LineAmount = "gross"): string {
  const taxable = `(SUM(n) - SUM(n) * (${alias}.discount_percent/100.0))`;
  const tax = `SUM(n * (1 - ${alias}.discount_percent/100.0) * (r/100.0))`;
  const figure = amount === "net" ? taxable : amount === "tax" ? tax : `(${taxable} + ${tax})`;
  return (
    `COALESCE((SELECT ${figure} FROM (SELECT ${LINE_NET} AS n, li.tax_rate AS r FROM line_items li ` +
    `WHERE li.${column} = ${alias}.id ORDER BY li.sort_order)), 0)`
  );
}
