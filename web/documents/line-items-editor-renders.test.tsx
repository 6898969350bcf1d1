// @vitest-environment jsdom
// A change to one line of a long document draws that line again and no other: the cost
// of a key, a number or a pick must not grow with the document. Each line's product
// picker counts its renders (every render of a line renders its picker), by the line's
// product id; the options are read from the real SQL plugin.
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { businessProfileQuery, deleteAllData, executeSql, newUuid, pickerKeys } from "@/data";
import { SEED_TIMESTAMP, testQueryClient, withQueryClient } from "@/test/fixtures";
import { installLayoutShims } from "@/test/jsdom-layout";
import { newEditorLine, type EditorLine } from "./editor-lines";
import { LineItemsEditor } from "./line-items-editor";
import { listProductOptions } from "./picker-options";

const renders = vi.hoisted(() => new Map<string | null, number>());

vi.mock("./product-picker", async (importOriginal) => {
  const original = await importOriginal<typeof import("./product-picker")>();
  return {
    ...original,
    ProductOptionPicker: (props: Parameters<typeof original.ProductOptionPicker>[0]) => {
      renders.set(props.value, (renders.get(props.value) ?? 0) + 1);
      return original.ProductOptionPicker(props);
    },
  };
});

beforeAll(installLayoutShims);
beforeEach(() => deleteAllData());
afterEach(cleanup);

const LINES = 100;
const CHANGED = 50;
let latest: EditorLine[] = [];

function Harness({ initial }: { initial: EditorLine[] }) {
  const [items, setItems] = useState(initial);
  const [percent, setPercent] = useState(0);
  latest = items;
  return <LineItemsEditor items={items} onChange={setItems} docDiscountPercent={percent} onDocDiscountChange={setPercent} />;
}

const field = (line: number, column: string) =>
  document.querySelector<HTMLInputElement>(`[data-line-index="${line}"] [data-col="${column}"]`)!;
const totalText = () => document.querySelector('[data-total="Total"]')?.lastElementChild?.textContent;

describe("LineItemsEditor with 100 lines", () => {
  // [what is done, to which line (null: none), whether the total changes, the change
  // itself], one after the other on the same editor (mounting the lines is the slow part).
  const changes: [string, number | null, boolean, (productId: string) => Promise<void>][] = [
    ["a key typed into a line's Description", CHANGED, false, async () => {
      fireEvent.change(field(CHANGED, "description"), { target: { value: `Line ${CHANGED}x` } });
      expect(latest[CHANGED].item_description).toBe(`Line ${CHANGED}x`);
    }],
    ["a number typed into a line's Qty", CHANGED + 1, true, async () => {
      fireEvent.change(field(CHANGED + 1, "quantity"), { target: { value: "3" } });
      expect(latest[CHANGED + 1].quantity).toBe(3);
    }],
    ["a line's Tax% emptied", CHANGED + 2, true, async () => {
      fireEvent.change(field(CHANGED + 2, "tax-rate"), { target: { value: "" } });
      expect(latest[CHANGED + 2].tax_rate).toBe(0);
    }],
    ["a product picked on a line", CHANGED + 3, true, async (productId) => {
      fireEvent.click(document.querySelector(`[data-line-index="${CHANGED + 3}"] [data-picker="product"]`)!);
      await waitFor(() => expect(document.querySelectorAll("[cmdk-item]")).toHaveLength(2));
      fireEvent.click([...document.querySelectorAll("[cmdk-item]")].find((item) => item.textContent?.includes("Brass Valve"))!);
      expect(latest[CHANGED + 3].product_id).toBe(productId);
    }],
    ["the document discount", null, true, async () => {
      fireEvent.change(document.querySelector('[data-col="doc-discount"]')!, { target: { value: "10" } });
    }],
    ["a line added", null, false, async () => {
      fireEvent.click(screen.getByText("Add Line Item"));
      expect(latest).toHaveLength(LINES + 1);
    }],
  ];

  it("draws again only the line changed, for each kind of change", async () => {
    const productId = newUuid();
    await executeSql("INSERT INTO products (id, name, unit_price, created_at, updated_at) VALUES (?, 'Brass Valve', 80, ?, ?)", [
      productId,
      SEED_TIMESTAMP,
      SEED_TIMESTAMP,
    ]);
    const initial = Array.from({ length: LINES }, (_, i) => ({
      ...newEditorLine(),
      product_id: `line-${i}`,
      item_description: `Line ${i}`,
      unit_price: 10,
    }));
    // The reads every line shares are in the cache before the first render, so that no
    // line draws again when they arrive.
    const client = testQueryClient({ staleTime: Infinity });
    await client.prefetchQuery({ queryKey: pickerKeys.products, queryFn: listProductOptions });
    await client.prefetchQuery(businessProfileQuery);
    render(<Harness initial={initial} />, { wrapper: withQueryClient(client) });
    expect(document.querySelectorAll('[data-picker="product"]')).toHaveLength(LINES);

    const seen: [string, number[], boolean][] = [];
    for (const [name, changed, , change] of changes) {
      const before = totalText();
      const unchanged = [...latest];
      renders.clear();
      await change(productId);
      // A picked line is counted under its new product id.
      const lineRenders = (i: number) => (renders.get(`line-${i}`) ?? 0) + (i === changed ? (renders.get(productId) ?? 0) : 0);
      seen.push([name, initial.map((_, i) => i).filter((i) => lineRenders(i) > 0), totalText() !== before]);
      expect(latest.filter((line, i) => i !== changed && i < LINES && line !== unchanged[i])).toEqual([]);
    }
    expect(seen).toEqual(changes.map(([name, changed, totalChanges]) => [name, changed === null ? [] : [changed], totalChanges]));
  });
});
