import { describe, expect, it } from "vitest";
import { computeDocumentCents, computeDocumentTotals, lineCents, lineGrossAmount, lineNetAmount, lineTaxAmount } from "./document-totals";
import { toEditorLines, toLineItemInputs, newEditorLine, type EditorLine } from "./editor-lines";
import type { LineItem } from "./line-items";

function line(q: number, p: number, l: number, r: number, inclusive: boolean): EditorLine {
  return {
    _key: `${q}-${p}-${l}-${r}-${inclusive}`,
    product_id: null,
    item_description: "",
    quantity: q,
    unit_price: p,
    unit: "",
    tax_rate: r,
    is_tax_inclusive: inclusive,
    discount_percent: l,
  };
}

const WORKED = [line(2, 100, 10, 15, false), line(1, 115, 0, 15, true)];

describe("computeDocumentTotals", () => {
  const cases: {
    name: string;
    lines: EditorLine[];
    discount: number;
    expected: [subtotal: number, docDiscount: number, taxable: number, tax: number, lineTotal: number, total: number];
  }[] = [
    { name: "worked example, 5 % document discount", lines: WORKED, discount: 5, expected: [280, 14, 266, 39.9, 319.9, 305.9] },
    { name: "empty list", lines: [], discount: 5, expected: [0, 0, 0, 0, 0, 0] },
    { name: "one exclusive line", lines: [line(3, 10, 0, 15, false)], discount: 0, expected: [30, 0, 30, 4.5, 34.5, 34.5] },
    { name: "one inclusive line", lines: [line(1, 115, 0, 15, true)], discount: 0, expected: [100, 0, 100, 15, 115, 115] },
    {
      name: "mixed rates 0, 15 and 20 %",
      lines: [line(1, 100, 0, 0, false), line(1, 100, 0, 15, false), line(2, 60, 0, 20, true)],
      discount: 0,
      expected: [300, 0, 300, 35, 335, 335],
    },
    { name: "line discount 25 %", lines: [line(4, 50, 25, 10, false)], discount: 0, expected: [150, 0, 150, 15, 165, 165] },
    { name: "line discount 100 %", lines: [line(4, 50, 100, 15, false)], discount: 0, expected: [0, 0, 0, 0, 0, 0] },
    { name: "document discount 0 %", lines: WORKED, discount: 0, expected: [280, 0, 280, 42, 322, 322] },
    { name: "document discount 100 %", lines: WORKED, discount: 100, expected: [280, 280, 0, 0, 280, 0] },
    {
      name: "document discount with mixed rates",
      lines: [line(1, 200, 0, 0, false), line(1, 100, 0, 15, false)],
      discount: 10,
      expected: [300, 30, 270, 13.5, 313.5, 283.5],
    },
  ];

  it.each(cases)("$name", ({ lines, discount, expected }) => {
    const t = computeDocumentTotals(lines, discount);
    const got = [t.subtotal, t.docDiscount, t.taxableAmount, t.taxTotal, t.lineTotal, t.total];
    got.forEach((value, i) => expect(value).toBeCloseTo(expected[i], 10));
  });

  it("rounds each line once and sums the rounded amounts: the worked VAT invoice adds up", () => {
    const lines = [line(4, 850, 0, 15, false), line(18.5, 1234.56, 0, 15, false), line(1.5, 99.95, 0, 15, false)];
    expect(lines.map((l) => lineCents(l).net)).toEqual([340000, 2283936, 14993]);
    const t = computeDocumentCents(lines, 0);
    expect(t).toEqual({ subtotal: 2638929, docDiscount: 0, taxableAmount: 2638929, taxTotal: 395839, lineTotal: 3034768, total: 3034768 });
    // Summed unrounded, the subtotal was 26,389.285 and printed as 26,389.28.
    expect(computeDocumentTotals(lines, 0).subtotal).toBe(26389.29);
  });

  it.each([
    // cents: the net, the VAT of the line, its VAT after the document discount
    { name: "a third of a cent goes", l: line(1, 0.01 / 3, 0, 0, false), d: 0, cents: [0, 0, 0] },
    { name: "an inclusive price keeps the gross typed", l: line(3, 19.99, 0, 15, true), d: 0, cents: [5215, 782, 782] },
    { name: "an inclusive price of 23 cents", l: line(1, 0.23, 0, 15, true), d: 0, cents: [20, 3, 3] },
    { name: "VAT 14 % on 0.25: half a cent goes up", l: line(1, 0.25, 0, 14, false), d: 0, cents: [25, 4, 4] },
    { name: "7.5 % on a discounted line", l: line(3, 33.33, 12.5, 7.5, false), d: 10, cents: [8749, 656, 591] },
  ])("$name", ({ l, d, cents: [net, vat, vatAfter] }) => {
    expect([lineCents(l).net, lineCents(l).vat]).toEqual([net, vat]);
    expect(lineCents(l).gross).toBe(net + vat);
    expect(computeDocumentCents([l], d).taxTotal).toBe(vatAfter);
  });

  it("gives, without a document discount, a total that is the sum of the lines' net and VAT", () => {
    const lines = WORKED.concat(line(7, 0.35, 5, 7.5, true));
    const t = computeDocumentCents(lines, 0);
    expect(t.total).toBe(lines.reduce((sum, l) => sum + lineCents(l).net + lineCents(l).vat, 0));
  });

  it("reads the worked example's line amounts", () => {
    const [exclusive, inclusive] = WORKED;
    expect([lineNetAmount(exclusive), lineTaxAmount(exclusive), lineGrossAmount(exclusive)]).toEqual([180, 27, 207]);
    expect([lineNetAmount(inclusive), lineTaxAmount(inclusive), lineGrossAmount(inclusive)]).toEqual([100, 15, 115]);
  });
});

describe("editor lines", () => {
  const stored = (id: string, inclusive: number, sort: number): LineItem => ({
    id,
    invoice_id: "inv",
    quote_id: null,
    purchase_order_id: null,
    product_id: null,
    item_description: `line ${id}`,
    quantity: 2,
    unit_price: 10,
    unit: "hrs",
    tax_rate: 15,
    is_tax_inclusive: inclusive,
    discount_percent: 5,
    sort_order: sort,
    created_at: "2026-01-01T00:00:00.000Z",
  });

  it("gives no stored rows one blank line at the given rate", () => {
    const [blank, ...rest] = toEditorLines([], 0);
    expect(rest).toEqual([]);
    expect({ ...blank, _key: "" }).toEqual({ ...newEditorLine(), _key: "", tax_rate: 0 });
  });

  it("copies stored rows in order with fresh keys and the flag as a boolean", () => {
    const lines = toEditorLines([stored("a", 1, 0), stored("b", 0, 1)], 15);
    expect(lines.map((l) => l.item_description)).toEqual(["line a", "line b"]);
    expect(lines.map((l) => l.is_tax_inclusive)).toEqual([true, false]);
    expect(lines.map((l) => l._key)).not.toContain("a");
    expect(new Set(lines.map((l) => l._key)).size).toBe(2);
  });

  it("writes the flag as 1 or 0 and drops the key", () => {
    const inputs = toLineItemInputs([line(1, 1, 0, 15, true), line(1, 1, 0, 15, false)]);
    expect(inputs.map((i) => i.is_tax_inclusive)).toEqual([1, 0]);
    expect(inputs[0]).not.toHaveProperty("_key");
  });
});
