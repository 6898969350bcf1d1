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

  it("reads a price and a discount typed as amounts are shown, and keeps an unreadable one as typed", () => {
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
      expect([latest[0].unit_price, price.value, price.validationMessage]).toEqual([1018.5, "1 018,5,0", "Enter a number"]);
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
