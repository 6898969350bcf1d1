// The pricing rules the product page and the form share. Nothing is rounded here: only
// formatting rounds.

export interface PricingInput {
  /** The selling price as entered: with VAT when `is_tax_inclusive` is set, else without. */
  unit_price: number;
  tax_rate: number;
  is_tax_inclusive: number | boolean;
  cost: number;
}

export interface Pricing {
  excludingVat: number;
  vat: number;
  includingVat: number;
  /** Percent of the price excluding VAT; null unless the cost and the price are both above 0. */
  margin: number | null;
}

export function productPricing({ unit_price: price, tax_rate: rate, is_tax_inclusive, cost }: PricingInput): Pricing {
  const inclusive = Boolean(is_tax_inclusive);
  const excludingVat = inclusive ? price / (1 + rate / 100) : price;
  const includingVat = inclusive ? price : price * (1 + rate / 100);
  const vat = (excludingVat * rate) / 100;
  const margin = cost > 0 && price > 0 ? ((excludingVat - cost) / excludingVat) * 100 : null;
  return { excludingVat, vat, includingVat, margin };
}

/** One decimal and "%": -20.0%. */
export function formatMargin(margin: number): string {
  return `${margin.toFixed(1)}%`;
}

/** The margin's colour: destructive below 0, else green. */
export function marginClass(margin: number): string {
  return margin < 0 ? "text-destructive" : "text-green-600 dark:text-green-400";
}

export interface StockInput {
  stock_tracked: number;
  stock_on_hand: number;
  stock_reorder_point: number;
}

/** A tracked product at or below its reorder point (0 on hand at reorder point 0 is low). */
export function isLowStock({ stock_tracked, stock_on_hand, stock_reorder_point }: StockInput): boolean {
  return Boolean(stock_tracked) && stock_on_hand <= stock_reorder_point;
}
