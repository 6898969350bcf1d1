// The one table of documents whose figures every surface is held to (the detail page,
// the lists, the CSV export, the dashboard, the SQL sums, the preview and the PDF), and
// the figures the totals rule gives them, as amount digits ("2628.56"), the form in
// which every surface can be compared.
import { computeDocumentTotals, toDisplayLines, type LineItem, type LineItemInput } from "@/documents";
import { WORKED_LINES, lineInput } from "./fixtures";

export type Figures = Partial<Record<"subtotal" | "discount" | "taxable" | "vat" | "total" | "outstanding", string>>;

export interface FigureCase {
  name: string;
  discount: number;
  lines: LineItemInput[];
  /** Figures fixed by hand where the case was made to show a fault. */
  pinned?: Figures;
}

export const FIGURE_CASES: FigureCase[] = [
  {
    name: "the worked example: exclusive and inclusive lines, a line discount, 5 % off",
    discount: 5,
    lines: [
      lineInput("Consulting", { quantity: 2, unit_price: 100, discount_percent: 10 }),
      lineInput("Licence", { unit_price: 115, is_tax_inclusive: 1 }),
    ],
  },
  // 2,766.90 less 5 %: the discount of 138.345 rounds to 138.35, the taxable amount is
  // what is left (2,628.55), and the total the sum of the rounded parts.
  {
    name: "the half cent: 2,766.90 less 5 %",
    discount: 5,
    lines: [lineInput("Install", { unit_price: 2766.9 })],
    pinned: { subtotal: "2766.90", discount: "138.35", taxable: "2628.55", vat: "394.28", total: "3022.83" },
  },
  {
    name: "exclusive lines at 15 % and 0 %, no discount",
    discount: 0,
    lines: [lineInput("Labour", { quantity: 3, unit_price: 333.33 }), lineInput("Export freight", { unit_price: 1234.565, tax_rate: 0 })],
  },
  {
    name: "inclusive lines with line discounts, 12.5 % off",
    discount: 12.5,
    lines: [
      lineInput("Boxes", { quantity: 7, unit_price: 19.99, discount_percent: 7.5, is_tax_inclusive: 1 }),
      lineInput("Tape", { quantity: 13, unit_price: 4.35, discount_percent: 2.5, is_tax_inclusive: 1 }),
      lineInput("Delivery", { unit_price: 86.96 }),
    ],
  },
  {
    name: "exclusive prices",
    discount: 0,
    lines: [lineInput("Design", { quantity: 3, unit_price: 120 }), lineInput("Zero rated", { unit_price: 80, tax_rate: 0 })],
  },
  {
    name: "inclusive prices",
    discount: 0,
    lines: [lineInput("Licence", { unit_price: 115, is_tax_inclusive: 1 }), lineInput("Seats", { quantity: 7, unit_price: 33.33, is_tax_inclusive: 1 })],
  },
  { name: "a line discount", discount: 0, lines: [lineInput("Consulting", { quantity: 2, unit_price: 100, discount_percent: 12.5 })] },
  { name: "a document discount", discount: 7.5, lines: WORKED_LINES },
  // Many small lines in an order that matters for floating-point sums.
  {
    name: "forty lines of odd prices, 3.3 % off",
    discount: 3.3,
    lines: Array.from({ length: 40 }, (_, n) =>
      lineInput(`L${n}`, { quantity: 1 + (n % 3) * 0.5, unit_price: 0.1 * (n + 1) + 1e-3 * n, tax_rate: n % 2 ? 15 : 7.5, is_tax_inclusive: n % 4 === 0 ? 1 : 0 }),
    ),
  },
  { name: "no lines", discount: 10, lines: [] },
];

/** "R 2,628.56", "−R 14.00", "2628.56": the digits of the amount. */
export const amount = (text: string | null | undefined) => (text ?? "").replace(/[^0-9.]/g, "");

/** The stored lines' figures by the totals rule, with two decimals. */
export function expectedFigures(items: readonly LineItem[], discount: number): Figures {
  const totals = computeDocumentTotals(toDisplayLines(items), discount);
  const fixed = (value: number) => value.toFixed(2);
  return {
    subtotal: fixed(totals.subtotal),
    discount: fixed(totals.docDiscount),
    taxable: fixed(totals.taxableAmount),
    vat: fixed(totals.taxTotal),
    total: fixed(totals.total),
  };
}
