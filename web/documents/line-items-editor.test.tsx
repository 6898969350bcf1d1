// @vitest-environment jsdom
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { setNumberSeparators } from "@/data";
import { testQueryClient, withQueryClient } from "@/test/fixtures";
import { newEditorLine, withProduct, type EditorLine } from "./editor-lines";
import { LineItemsEditor } from "./line-items-editor";
import type { ProductOption } from "./picker-options";

afterEach(cleanup);

let latest: EditorLine[] = [];

function Harness({ initial, withDiscount = true, discount = 0 }: { initial: EditorLine[]; withDiscount?: boolean; discount?: number }) {
  const [items, setItems] = useState(initial);
  const [percent, setPercent] = useState(discount);
  latest = items;
  return (
    <LineItemsEditor
      items={items}
      onChange={setItems}
      docDiscountPercent={percent}
      onDocDiscountChange={withDiscount ? setPercent : undefined}
    />
  );
}

function renderEditor(initial: EditorLine[], options: { withDiscount?: boolean; discount?: number } = {}) {
  return render(<Harness initial={initial} {...options} />, { wrapper: withQueryClient(testQueryClient()) });
}

const totalText = (label: string) => document.querySelector(`[data-total="${label}"]`)?.lastElementChild?.textContent;

describe("LineItemsEditor", () => {
  it("shows the empty state and a totals box of zeros", () => {
    renderEditor([]);
    expect(screen.getByText("No line items — add one below")).toBeTruthy();
    expect(["Subtotal (excl. VAT)", "Taxable Amount", "VAT", "Total"].map(totalText)).toEqual(["R 0.00", "R 0.00", "R 0.00", "R 0.00"]);
  });

  it("adds a blank line at 15 % and deletes lines", () => {
    const first = { ...newEditorLine(), tax_rate: 0, item_description: "first" };
    renderEditor([first]);
    fireEvent.click(screen.getByText("Add Line Item"));
    expect(latest.map((l) => [l.item_description, l.tax_rate])).toEqual([["first", 0], ["", 15]]);
    fireEvent.click(document.querySelectorAll('[data-action="delete-line"]')[0]);
    expect(latest.map((l) => l.tax_rate)).toEqual([15]);
  });

  it("edits one line in place and counts an emptied number as 0, shown as 0 once left", () => {
    const a = { ...newEditorLine(), item_description: "a", quantity: 2, unit_price: 100 };
    const b = { ...newEditorLine(), item_description: "b" };
    renderEditor([a, b]);
    const quantity = document.querySelectorAll<HTMLInputElement>('[data-col="quantity"]')[0];
    fireEvent.focus(quantity);
    fireEvent.change(quantity, { target: { value: "" } });
    expect(latest[0]).toEqual({ ...a, quantity: 0 });
    expect(latest[1]).toBe(b);
    // Still being typed: the field stays empty, so the next key is not appended to a 0.
    expect(quantity.value).toBe("");
    expect(document.querySelector('[data-line-index="0"] [data-col="total"]')?.textContent).toBe("R 0.00");
    fireEvent.blur(quantity);
    expect(quantity.value).toBe("0");

    fireEvent.change(document.querySelectorAll('[data-col="description"]')[1], { target: { value: "renamed" } });
    expect(latest.map((l) => l.item_description)).toEqual(["a", "renamed"]);
  });

  it("reads a price and a discount typed as amounts are shown, and keeps an unreadable one as typed, counting 0", () => {
    setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," });
    try {
      renderEditor([{ ...newEditorLine(), quantity: 2 }]);
      const price = document.querySelector<HTMLInputElement>('[data-col="unit-price"]')!;
      fireEvent.change(price, { target: { value: "1 018,50" } });
      fireEvent.change(document.querySelector('[data-col="doc-discount"]')!, { target: { value: "2,5" } });
      expect(latest[0].unit_price).toBe(1018.5);
      expect(document.querySelector('[data-line-index="0"] [data-col="amount"]')?.textContent).toBe("R 2 037,00");
      // 2 037 less 2.5 % (50.925, to the cent 50.93) is 1 986.07; its VAT 297.91125 is
      // 297.91: 2 283.98, the sum of the rounded parts (unrounded, 2 283.986).
      expect(totalText("Total")).toBe("R 2 283,98");

      fireEvent.change(price, { target: { value: "1 018,5,0" } });
      fireEvent.blur(price);
      expect([latest[0].unit_price, price.value, price.validationMessage]).toEqual([0, "1 018,5,0", "Enter a number"]);
    } finally {
      setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." });
    }
  });

  it("shows the worked example's totals with the discount row", () => {
    const lines = [
      { ...newEditorLine(), quantity: 2, unit_price: 100, discount_percent: 10 },
      { ...newEditorLine(), quantity: 1, unit_price: 115, is_tax_inclusive: true },
    ];
    renderEditor(lines, { discount: 5 });
    expect(document.querySelector('[data-total="discount"]')?.lastElementChild?.textContent).toBe("\u2212R 14.00");
    expect(["Subtotal (excl. VAT)", "Taxable Amount", "VAT", "Total"].map(totalText)).toEqual(["R 280.00", "R 266.00", "R 39.90", "R 305.90"]);
    // The line's Amount is q × p, before discount and VAT.
    expect(document.querySelector('[data-line-index="0"] [data-col="amount"]')?.textContent).toBe("R 200.00");
  });

  it("has no discount row without a setter, but still applies the discount", () => {
    renderEditor([{ ...newEditorLine(), unit_price: 100, tax_rate: 0 }], { withDiscount: false, discount: 50 });
    expect(document.querySelector('[data-total="discount"]')).toBeNull();
    expect(totalText("Total")).toBe("R 50.00");
  });
});

describe("LineItemsEditor, a field it cannot read or work out to the cent", () => {
  const fieldOf = (line: number, column: string) =>
    document.querySelector<HTMLInputElement>(`[data-line-index="${line}"] [data-col="${column}"]`)!;
  const amountsShown = () => [
    ...["Subtotal (excl. VAT)", "Taxable Amount", "VAT", "Total"].map(totalText),
    ...[...document.querySelectorAll('[data-col="amount"], [data-col="total"]')].map((cell) => cell.textContent),
  ];

  // Line 0: 1 × 1,234.50 at 15 % until a field is typed over; line 1: 2 × 50 at 15 %.
  // [column, text]: each counts as 0 the moment it is typed, and the totals are line 1's.
  it.each([
    ["unit-price", "1,234.5.6"],
    ["unit-price", "12a"],
    ["quantity", "1..5"],
    ["quantity", "1,5"],
  ])("%s %j counts as 0 in the totals", (column, text) => {
    renderEditor([
      { ...newEditorLine(), unit_price: 1234.5 },
      { ...newEditorLine(), quantity: 2, unit_price: 50 },
    ]);
    expect(totalText("Total")).toBe("R 1,534.68");
    const field = fieldOf(0, column);
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: text } });
    expect([field.value, field.validationMessage]).toEqual([text, "Enter a number"]);
    expect(["Subtotal (excl. VAT)", "VAT", "Total"].map(totalText)).toEqual(["R 100.00", "R 15.00", "R 115.00"]);
    expect(document.querySelector('[data-line-index="0"] [data-col="total"]')?.textContent).toBe("R 0.00");
  });

  // [what is typed, into which line and column, the fields refused]: figures beyond a
  // hundred million, alone or worked out from others, are refused with the message of an
  // unreadable number and count as 0; no amount on the editor reads Infinity or NaN.
  it.each<[string, [number, string, string][], string[]]>([
    ["1e308 in both", [[0, "quantity", "1e308"], [0, "unit-price", "1e308"]], ["0 quantity", "0 unit-price"]],
    ["a price beyond", [[0, "unit-price", "100000000.01"]], ["0 unit-price"]],
    ["their product beyond", [[0, "quantity", "20000"], [0, "unit-price", "10000"]], ["0 quantity", "0 unit-price"]],
    ["the line with VAT beyond", [[0, "quantity", "1000"], [0, "unit-price", "99999.99"]], ["0 tax-rate"]],
    ["a negative discount taking the amount beyond", [[0, "unit-price", "2000000"], [0, "discount", "-5000"]], ["0 discount"]],
    ["the second line taking the total beyond", [[0, "unit-price", "70000000"], [1, "unit-price", "40000000"]], ["1 quantity", "1 unit-price"]],
    ["a negative document discount taking the total beyond", [[0, "unit-price", "60000000"]], ["doc-discount"]],
  ])("%s", (name, typing, refused) => {
    renderEditor([{ ...newEditorLine(), tax_rate: 0 }, { ...newEditorLine(), unit_price: 0, tax_rate: 0 }]);
    for (const [line, column, text] of typing) {
      const field = fieldOf(line, column);
      fireEvent.focus(field);
      fireEvent.change(field, { target: { value: text } });
      fireEvent.blur(field);
    }
    if (name.startsWith("the line with VAT")) fireEvent.change(fieldOf(0, "tax-rate"), { target: { value: "15" } });
    if (name.includes("document discount")) fireEvent.change(document.querySelector('[data-col="doc-discount"]')!, { target: { value: "-100" } });
    const marked = [...document.querySelectorAll<HTMLInputElement>("input[data-col]")]
      .filter((input) => input.validationMessage === "Enter a number")
      .map((input) => {
        const line = input.closest("[data-line-index]")?.getAttribute("data-line-index");
        return line === undefined || line === null ? input.dataset.col : `${line} ${input.dataset.col}`;
      });
    expect(marked).toEqual(refused);
    const shown = amountsShown();
    expect(shown.filter((text) => /Infinity|NaN/.test(text ?? ""))).toEqual([]);
    // What is left adds up: the counted figures never pass a hundred million.
    for (const text of shown) expect(Number(text!.replace(/[^\d.]/g, ""))).toBeLessThanOrEqual(1e8);
  });
});

describe("withProduct", () => {
  const product: ProductOption = {
    id: "p1",
    name: "Widget",
    sku: "W-1",
    unit_price: 57.5,
    unit: "ea",
    tax_rate: 15,
    is_tax_inclusive: 1,
    item_description: "",
  };

  it("fills the line, uses the name for an empty description and keeps quantity and discount", () => {
    const line = { ...newEditorLine(), quantity: 3, discount_percent: 10, item_description: "old" };
    expect(withProduct(line, product)).toEqual({
      ...line,
      product_id: "p1",
      item_description: "Widget",
      unit_price: 57.5,
      unit: "ea",
      tax_rate: 15,
      is_tax_inclusive: true,
    });
    expect(withProduct(line, { ...product, item_description: "Blue widget", is_tax_inclusive: 0 })).toMatchObject({
      item_description: "Blue widget",
      is_tax_inclusive: false,
    });
  });
});
