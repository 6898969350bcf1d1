// The one totals rule of every invoice and quote: editors, detail pages, documents
// and previews all compute their figures here. Nothing is rounded; rounding happens
// only when an amount is shown.

/** A line as the editors and the totals rule see it; it lives only in page state. */
export interface EditorLine {
  _key: string;
  product_id: string | null;
  item_description: string;
  quantity: number;
  unit_price: number;
  unit: string;
  tax_rate: number;
  is_tax_inclusive: boolean;
  discount_percent: number;
}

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
