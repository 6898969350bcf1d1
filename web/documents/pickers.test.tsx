// @vitest-environment jsdom
// The product and contact pickers on the real SQL plugin: every option can be reached
// and chosen by keyboard even when two share their match text, and typing filters by
// that text alone.
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, render, waitFor } from "@testing-library/react";
import { defaultFilter } from "cmdk";
import { deleteAllData, executeSql, newUuid } from "@/data";
import { SEED_TIMESTAMP, seedContact, testQueryClient, withQueryClient } from "@/test/fixtures";
import { ContactPicker } from "./contact-picker";
import { listContactOptions, listProductOptions } from "./picker-options";
import { ProductPicker } from "./product-picker";
import { installLayoutShims } from "@/test/jsdom-layout";

beforeAll(installLayoutShims);

beforeEach(async () => {
  await deleteAllData();
});

afterEach(cleanup);

async function seedProduct(name: string, sku = ""): Promise<string> {
  const id = newUuid();
  await executeSql("INSERT INTO products (id, name, sku, created_at, updated_at) VALUES (?, ?, ?, ?, ?)", [
    id,
    name,
    sku,
    SEED_TIMESTAMP,
    SEED_TIMESTAMP,
  ]);
  return id;
}

let chosen: (string | null)[] = [];

function ProductHarness({ initial = null }: { initial?: string | null }) {
  const [value, setValue] = useState<string | null>(initial);
  return (
    <ProductPicker
      value={value}
      onChange={(product) => {
        chosen.push(product ? product.id : null);
        setValue(product ? product.id : null);
      }}
    />
  );
}

function ContactHarness() {
  const [value, setValue] = useState<string | null>(null);
  return (
    <ContactPicker
      value={value}
      onChange={(id) => {
        chosen.push(id);
        setValue(id);
      }}
    />
  );
}

const input = () => document.querySelector<HTMLInputElement>("[cmdk-input]")!;
const itemTexts = () => [...document.querySelectorAll("[cmdk-item]")].map((item) => item.textContent);

/** Opens the picker and waits until it lists `count` items. */
async function openPicker(name: string, count: number) {
  fireEvent.click(document.querySelector(`[data-picker="${name}"]`)!);
  await waitFor(() => expect(document.querySelectorAll("[cmdk-item]")).toHaveLength(count));
}

const typeSearch = (text: string) => fireEvent.change(input(), { target: { value: text } });
const press = (key: string) => fireEvent.keyDown(input(), { key });

describe("pickers with two options of the same match text", () => {
  it.each([
    {
      name: "product",
      seed: async () => {
        await seedProduct("Widget");
        await seedProduct("Widget");
      },
      ids: async () => (await listProductOptions()).map((o) => o.id),
      ui: <ProductHarness />,
    },
    {
      name: "contact",
      seed: async () => {
        await seedContact("Sam");
        await seedContact("Sam");
      },
      ids: async () => (await listContactOptions()).map((o) => o.id),
      ui: <ContactHarness />,
    },
  ])("the $name picker chooses the second one by ArrowDown and Enter", async ({ name, seed, ids, ui }) => {
    await seed();
    const [, second] = await ids();
    chosen = [];
    render(ui, { wrapper: withQueryClient(testQueryClient()) });
    await openPicker(name, 2);
    press("ArrowDown");
    await waitFor(() => expect(document.querySelectorAll('[cmdk-item][aria-selected="true"]')).toHaveLength(1));
    press("Enter");
    expect(chosen).toEqual([second]);
  });
});

describe("ProductPicker filtering", () => {
  it.each([
    ["", ["Gadget", "Widget", "Widget"]],
    ["widg", ["Widget", "Widget"]],
    ["gx9", ["Gadget"]],
    ["zzz", []],
  ])("typing %j shows %j", async (search, names) => {
    await seedProduct("Widget");
    await seedProduct("Widget");
    await seedProduct("Gadget", "GX-9");
    render(<ProductHarness />, { wrapper: withQueryClient(testQueryClient()) });
    await openPicker("product", 3);
    typeSearch(search);
    await waitFor(() => expect(itemTexts().map((t) => t?.replace(/R\s.*$/, ""))).toEqual(names));
    expect(document.querySelector("[cmdk-empty]") !== null).toBe(names.length === 0);
  });

  it("does not match an option by its id", async () => {
    const id = await seedProduct("Widget");
    render(<ProductHarness />, { wrapper: withQueryClient(testQueryClient()) });
    await openPicker("product", 1);
    typeSearch(id.slice(0, 8));
    await waitFor(() => expect(itemTexts()).toEqual([]));
  });

  it("matches the removing entry by its own text", async () => {
    const id = await seedProduct("Widget");
    chosen = [];
    render(<ProductHarness initial={id} />, { wrapper: withQueryClient(testQueryClient()) });
    await openPicker("product", 2);
    expect(itemTexts()[0]).toBe("Remove product link");
    typeSearch("widg");
    await waitFor(() => expect(itemTexts()).toHaveLength(1));
    expect(itemTexts()[0]).toMatch(/^Widget/);
    typeSearch("remove");
    await waitFor(() => expect(itemTexts()).toEqual(["Remove product link"]));
    press("Enter");
    expect(chosen).toEqual([null]);
  });
});

// What a search shows and in which order: the command list's fuzzy score, best first,
// equal scores in the order read (by name). Written against the list's own filter and
// kept when the filtering moved out of it.
describe("ProductPicker ranking", () => {
  it.each([
    ["a word's start beats the middle; a match to the end beats one before it", ["Brass Pipe Bend", "Copper Pipe", "Pipe Clamp", "Standpipe"], "pipe",
      ["Pipe Clamp", "Copper Pipe", "Brass Pipe Bend", "Standpipe"]],
    ["initials of words", ["Bevel Gear", "Brass Valve", "Bush", "Cable Ties"], "bv", ["Brass Valve", "Bevel Gear"]],
    ["case is ignored", ["brass valve", "Steel Valve"], "VALVE", ["Steel Valve", "brass valve"]],
    ["equal scores keep the order read", ["Red Tap", "Blue Tap", "Tap Handle"], "tap", ["Tap Handle", "Blue Tap", "Red Tap"]],
    ["two letters swapped still match", ["Ball Valve", "Vale Road"], "vlave", ["Ball Valve"]],
    ["a blank or a dash in the search matches either", ["Gadget", "Gizmo"], "gx 9", ["Gadget"]],
    ["letters beyond ASCII", ["Müller Tap", "Muller Tee"], "MÜ", ["Müller Tap"]],
    ["the SKU counts", ["Alpha", "Beta"], "b-7", ["Alpha"]],
  ])("%s", async (_case, names, search, expected) => {
    const skus: Record<string, string> = { Gadget: "GX-9", Alpha: "B-7" };
    for (const name of names) await seedProduct(name, skus[name] ?? "");
    render(<ProductHarness />, { wrapper: withQueryClient(testQueryClient()) });
    await openPicker("product", names.length);
    typeSearch(search);
    await waitFor(() => expect(itemTexts().map((t) => t?.replace(/R\s.*$/, ""))).toEqual(expected));
  });
});

// With many options only those in view are drawn; the keyboard and the pointer still
// reach every one, and what they choose is the option they point at.
describe("pickers with many options", () => {
  const COUNT = 300;
  let ids: string[] = [];
  beforeEach(async () => {
    const values = Array.from({ length: COUNT }, (_, i) => [newUuid(), `Item ${String(i).padStart(3, "0")}`]);
    await executeSql(
      `INSERT INTO products (id, name, sku, created_at, updated_at) VALUES ${values.map(() => "(?, ?, '', ?, ?)").join(", ")}`,
      values.flatMap(([id, name]) => [id, name, SEED_TIMESTAMP, SEED_TIMESTAMP]),
    );
    ids = (await listProductOptions()).map((o) => o.id);
    chosen = [];
  });

  const drawn = () => document.querySelectorAll("[cmdk-item]").length;
  async function open() {
    render(<ProductHarness />, { wrapper: withQueryClient(testQueryClient()) });
    fireEvent.click(document.querySelector('[data-picker="product"]')!);
    await waitFor(() => expect(itemTexts()[0]).toMatch(/^Item 000/));
    expect(drawn()).toBeLessThan(40);
  }

  it.each([
    ["End", ["End"], COUNT - 1],
    ["End, then ArrowUp twice", ["End", "ArrowUp", "ArrowUp"], COUNT - 3],
    ["ArrowDown 60 times", Array(60).fill("ArrowDown"), 60],
    ["End, then Home", ["End", "Home"], 0],
    ["Ctrl+N three times, Ctrl+P once", ["ctrl+n", "ctrl+n", "ctrl+n", "ctrl+p"], 2],
  ])("%s and Enter choose the option it reaches", async (_keys, keys, index) => {
    await open();
    for (const key of keys) {
      const [modifier, name] = key.startsWith("ctrl+") ? [true, key.slice(5)] : [false, key];
      fireEvent.keyDown(input(), { key: name, ctrlKey: modifier });
    }
    press("Enter");
    expect(chosen).toEqual([ids[index]]);
  });

  it("Enter after a search chooses its best match, far down the list", async () => {
    await open();
    typeSearch("item 287");
    await waitFor(() => expect(itemTexts()[0]).toMatch(/^Item 287/));
    press("Enter");
    expect(chosen).toEqual([ids[287]]);
  });

  it("after each key the entries drawn show the new matches, and a click chooses the one it is on", async () => {
    await open();
    const names = ids.map((_, i) => `Item ${String(i).padStart(3, "0")}`);
    for (const search of ["2", "28", "item 28", "8"]) {
      typeSearch(search);
      // The command list's order: best score first, equal scores by name.
      const expected = names
        .map((name) => ({ name, score: defaultFilter(name, search) }))
        .filter((e) => e.score > 0)
        .sort((a, b) => b.score - a.score || a.name.localeCompare(b.name))
        .map((e) => e.name);
      await waitFor(() => expect(itemTexts().map((t) => t?.slice(0, 8))).toEqual(expected.slice(0, drawn())));
    }
    const fourth = document.querySelectorAll("[cmdk-item]")[3];
    const name = fourth.textContent!.slice(0, 8);
    fireEvent.click(fourth);
    expect(chosen).toEqual([ids[Number(name.slice(5))]]);
  });

  it("the pointer makes an entry active and a click chooses it", async () => {
    await open();
    const third = () => document.querySelectorAll("[cmdk-item]")[2];
    fireEvent.pointerMove(third());
    await waitFor(() => expect(third().getAttribute("aria-selected")).toBe("true"));
    expect(input().getAttribute("aria-activedescendant")).toBe(third().id);
    press("Enter");
    expect(chosen).toEqual([ids[2]]);
    fireEvent.click(document.querySelector('[data-picker="product"]')!);
    await waitFor(() => expect(drawn()).toBeGreaterThan(5));
    fireEvent.click(document.querySelectorAll("[cmdk-item]")[5]);
    // The list now starts with "Remove product link".
    expect(chosen).toEqual([ids[2], ids[4]]);
  });
});
