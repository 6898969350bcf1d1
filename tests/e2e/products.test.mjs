// The catalogue on the real window: a product made with only a name, its pricing strip
// inclusive and exclusive, the margin, low stock in the list and on its page, an emptied
// price that fails and writes nothing, the type tabs and search with the pager, the
// categories of a fresh database, and a new product picked in an invoice line.
import assert from "node:assert/strict";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";
import { Key } from "selenium-webdriver";

import { STAMP, clickAtCentre, fieldValue, pick, seedContact, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { focusWindow, xdotool } from "./lib/native.mjs";

const TIMEOUT = { timeout: 240000 };
const UUID = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";
const field = (name) => `#product-${name}`;

async function waitForRoute(app, pattern) {
  return waitUntil(async () => (await app.route()).match(pattern), { message: `the route did not match ${pattern}` });
}

async function heading(app) {
  return app.executeScript(`return document.querySelector('[data-slot="card"] h1')?.innerText.trim() ?? null`);
}

async function waitForHeading(app, text) {
  await waitUntil(async () => (await heading(app)) === text, { message: `the heading did not read ${JSON.stringify(text)}` });
}

/** The pricing strip as shown: amounts and the note (null when there is no strip). */
function strip(app) {
  return app.executeScript(`
    const s = document.querySelector("[data-pricing-strip]");
    if (!s) return null;
    const text = (sel) => s.querySelector(sel)?.textContent.trim() ?? null;
    return { text: s.textContent.replace(/\\s+/g, " ").trim(), excl: text('[data-amount="excl"]'), vat: text('[data-amount="vat"]'),
      incl: text('[data-amount="incl"]'), margin: text('[data-amount="margin"]'), note: text("[data-vat-note]") };`);
}

async function waitForStrip(app, expected) {
  let last;
  await waitUntil(async () => {
    last = await strip(app);
    const shown = last === null ? null : Object.fromEntries(Object.keys(expected ?? {}).map((k) => [k, last[k]]));
    return isDeepStrictEqual(shown, expected);
  }, { message: () => `the pricing strip did not become ${JSON.stringify(expected)} (last ${JSON.stringify(last)})` });
}

/** The value boxes of a detail card, label to shown text, with the card's text. */
function cardFields(app, section) {
  return app.executeScript(`
    const card = document.querySelector('[data-section="' + arguments[0] + '"]');
    if (!card) return null;
    const fields = {};
    for (const f of card.querySelectorAll('[data-slot="read-only-field"]')) {
      const value = f.querySelector('[data-slot="read-only-field-value"]');
      fields[f.firstElementChild.textContent.trim()] = { text: value.innerText.trim(), red: !!value.querySelector(".text-destructive") };
    }
    return { text: card.innerText, fields };`, section);
}

async function clickCentered(app, text) {
  const element = await app.waitForText(text, { exact: true });
  await app.executeScript("arguments[0].scrollIntoView({ block: 'center' })", element);
  await element.click();
}

async function setChecked(app, name, checked) {
  const box = await app.waitForSelector(field(name));
  // Space on the focused box: a toast at the bottom of the window may lie over it.
  if ((await box.isSelected()) !== checked) await box.sendKeys(Key.SPACE);
  await waitUntil(async () => (await box.isSelected()) === checked, { message: `${name} did not become ${checked}` });
}

async function openEdit(app, name) {
  await app.clickByText("Edit", { exact: true, within: "a" });
  await waitUntil(async () => (await fieldValue(app, field("name"))) === name, { message: "the loaded form" });
}

async function save(app, toast) {
  await clickCentered(app, "Save Changes");
  await app.waitForText(toast);
  await app.waitForSelector('[data-section="Pricing"] [data-slot="read-only-field"]');
}

const productRow = async (app, id) => (await app.sql("SELECT * FROM products WHERE id = ?", [id]))[0];

test("a product made with only a name, then priced, margined and stock-tracked", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/products/new");
    await waitForHeading(app, "New Product / Service");
    await waitUntil(async () => (await fieldValue(app, field("tax_rate"))) === "15", { message: "the default VAT rate" });
    await app.fill(field("name"), "Widget");
    await waitForHeading(app, "New Product / Service");
    await clickCentered(app, "Create Product");
    await app.waitForText("Product created");
    const [, id] = await waitForRoute(app, new RegExp(`^/products/(${UUID})$`));
    await waitForHeading(app, "Widget");

    const created = await productRow(app, id);
    assert.deepEqual(
      { ...created, created_at: undefined, updated_at: undefined },
      {
        id, name: "Widget", product_description: "", sku: "", type: "service", unit_price: 0, unit: "", cost: 0, tax_rate: 15,
        is_tax_inclusive: 0, stock_tracked: 0, stock_on_hand: 0, stock_reorder_point: 0, category_id: null, is_archived: 0,
        created_at: undefined, updated_at: undefined,
      },
    );
    assert.match(created.created_at, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
    assert.equal(created.updated_at, created.created_at);
    // Price 0: no strip, no margin, and an untracked product has no stock card.
    assert.equal(await strip(app), null);
    assert.equal((await cardFields(app, "Pricing")).fields.Margin.text, "—");
    assert.equal(await cardFields(app, "Stock"), null);

    // ---- 115 at 15 %, inclusive ------------------------------------------------------
    await openEdit(app, "Widget");
    await typeOver(app, field("unit_price"), "115");
    await setChecked(app, "is_tax_inclusive", true);
    await waitForStrip(app, { excl: "R 100.00", vat: "R 15.00", incl: "R 115.00", margin: null });
    await save(app, "Product updated");
    await waitForStrip(app, { excl: "R 100.00", vat: "R 15.00", incl: "R 115.00", note: "price includes vat" });
    assert.match((await strip(app)).text, /VAT \(15%\): R 15\.00/);
    const noteShown = await app.executeScript(`return document.querySelector("[data-vat-note]").innerText.trim()`);
    assert.equal(noteShown, "PRICE INCLUDES VAT");
    assert.equal((await productRow(app, id)).is_tax_inclusive, 1);

    // ---- then exclusive, with a cost above the price -----------------------------------
    await openEdit(app, "Widget");
    assert.equal(await (await app.waitForSelector(field("is_tax_inclusive"))).isSelected(), true);
    await setChecked(app, "is_tax_inclusive", false);
    await typeOver(app, field("cost"), "120");
    await waitForStrip(app, { excl: "R 115.00", vat: "R 17.25", incl: "R 132.25", margin: "-4.3%" });
    await save(app, "Product updated");
    await waitForStrip(app, { excl: "R 115.00", vat: "R 17.25", incl: "R 132.25", note: "vat calculated on top" });
    const pricing = await cardFields(app, "Pricing");
    assert.deepEqual(pricing.fields, {
      "Selling Price": { text: "R 115.00", red: false },
      "Cost Price": { text: "R 120.00", red: false },
      "Tax Rate": { text: "15%", red: false },
      Margin: { text: "-4.3%", red: true },
    });
    assert.deepEqual(
      await app.sql("SELECT is_tax_inclusive, cost, typeof(cost) AS t FROM products WHERE id = ?", [id]),
      [{ is_tax_inclusive: 0, cost: 120, t: "real" }],
    );

    // ---- margin above 0 in green --------------------------------------------------------
    await openEdit(app, "Widget");
    await typeOver(app, field("cost"), "46");
    await waitForStrip(app, { margin: "60.0%" });
    await save(app, "Product updated");
    await waitUntil(async () => (await cardFields(app, "Pricing")).fields.Margin.text === "60.0%", { message: "the new margin" });
    assert.equal((await cardFields(app, "Pricing")).fields.Margin.red, false);

    // ---- stock at the reorder point is low ------------------------------------------------
    await openEdit(app, "Widget");
    await typeOver(app, field("unit"), "box");
    await setChecked(app, "stock_tracked", true);
    await typeOver(app, field("stock_on_hand"), "3");
    await typeOver(app, field("stock_reorder_point"), "3");
    await save(app, "Product updated");
    await waitUntil(async () => (await cardFields(app, "Stock"))?.text.includes("Low Stock"), { message: "the stock card" });
    const stock = await cardFields(app, "Stock");
    assert.deepEqual(stock.fields, { "Stock On Hand": { text: "3 box", red: true }, "Reorder Point": { text: "3 box", red: false } });

    const listStock = () =>
      app.executeScript(`const c = document.querySelector('[data-product-id="${id}"] [data-col="stock"]');
        return c ? { text: c.textContent.trim(), red: !!c.querySelector(".text-destructive") } : null;`);
    await app.clickByText("Products", { exact: true, within: "a" });
    await waitUntil(async () => isDeepStrictEqual(await listStock(), { text: "3", red: true }), { message: "the red stock figure" });

    await app.clickByText("Widget", { exact: true, within: "tbody" });
    await openEdit(app, "Widget");
    await typeOver(app, field("stock_on_hand"), "4");
    await save(app, "Product updated");
    await waitUntil(async () => (await cardFields(app, "Stock"))?.fields["Stock On Hand"].text === "4 box", { message: "the stock card without the badge" });
    assert.equal((await cardFields(app, "Stock")).text.includes("Low Stock"), false);
    await app.clickByText("Products", { exact: true, within: "a" });
    await waitUntil(async () => isDeepStrictEqual(await listStock(), { text: "4", red: false }), { message: "the plain stock figure" });
  }));

test("an emptied price fails with its toast and writes nothing; a VAT default of 0 is kept", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sql("UPDATE business_profile SET default_tax_rate = 0");
    await app.goto("/products/new");
    await waitUntil(async () => (await fieldValue(app, field("tax_rate"))) === "0", { message: "the business VAT rate" });

    // No name: nothing is saved and the name takes the focus.
    await clickCentered(app, "Create Product");
    await waitUntil(() => app.executeScript("return document.activeElement?.id === 'product-name'"), { message: "the focus in the name" });

    const name = `O'Brien "Tools"; DROP TABLE products; --`;
    await app.fill(field("name"), name);
    const price = await app.waitForSelector(field("unit_price"));
    await price.click();
    await app.fill(field("unit_price"), "");
    assert.equal(await fieldValue(app, field("unit_price")), "");
    await clickCentered(app, "Create Product");
    await app.waitForText("Failed to save product");
    assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM products"), [{ n: 0 }]);
    assert.equal(await app.route(), "/products/new");
    assert.equal(await fieldValue(app, field("name")), name, "the form keeps its input");

    // With a price the same input is stored verbatim and found again by the search.
    await typeOver(app, field("unit_price"), "10");
    await typeOver(app, field("sku"), "X'1%");
    await clickCentered(app, "Create Product");
    await app.waitForText("Product created");
    await waitForRoute(app, new RegExp(`^/products/${UUID}$`));
    assert.deepEqual(await app.sql("SELECT name, sku, tax_rate FROM products"), [{ name, sku: "X'1%", tax_rate: 0 }]);
    await app.goto("/products");
    await app.fill('input[placeholder="Search products & services…"]', "X'1");
    await app.waitForText(name, { exact: true, within: "tbody" });
  }));

test("the list's type tabs and search go back to page 1", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sqlExecute(
      `INSERT INTO products (id, name, type, sku, created_at, updated_at)
       WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 28)
       SELECT 'p-' || i, 'Item ' || printf('%02d', i), CASE WHEN i % 7 = 0 THEN 'bundle' ELSE 'product' END, 'SKU-' || i, ?, ? FROM n`,
      [STAMP, STAMP],
    );
    await app.goto("/products");
    const names = () => app.executeScript(`return [...document.querySelectorAll("tbody tr[data-product-id]")].map((tr) => tr.cells[0].innerText.trim())`);
    await waitUntil(async () => (await names()).length === 25, { message: "the first page" });
    await app.waitForText("28 results");
    await app.clickByText("2", { exact: true, within: "[data-slot=button]" });
    await waitUntil(async () => isDeepStrictEqual(await names(), ["Item 26", "Item 27", "Item 28"]), { message: "the second page" });

    await app.clickByText("Bundle", { exact: true, within: '[data-slot="tabs-trigger"]' });
    await waitUntil(async () => isDeepStrictEqual(await names(), ["Item 07", "Item 14", "Item 21", "Item 28"]), { message: "the bundles" });
    await app.clickByText("All", { exact: true, within: '[data-slot="tabs-trigger"]' });
    await waitUntil(async () => (await names())[0] === "Item 01", { message: "page 1 of all" });

    await app.clickByText("2", { exact: true, within: "[data-slot=button]" });
    await waitUntil(async () => (await names())[0] === "Item 26", { message: "the second page" });
    await (await app.waitForSelector('input[placeholder="Search products & services…"]')).sendKeys("1");
    await waitUntil(async () =>
      isDeepStrictEqual(await names(), ["Item 01", "Item 10", "Item 11", "Item 12", "Item 13", "Item 14", "Item 15", "Item 16", "Item 17", "Item 18", "Item 19", "Item 21"]), { message: "page 1 of the search" });
  }));

test("the categories of a fresh database", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/categories");
    await app.waitForText("19 categories · System categories are read-only", { exact: true });
    const rows = await app.executeScript(`return [...document.querySelectorAll("tbody tr[data-category-id]")].map((tr) =>
      [...tr.cells].map((c) => c.innerText.trim()))`);
    assert.equal(rows.length, 19);
    assert.deepEqual(rows.slice(0, 4), [
      ["Rent & Office", "expense", "System", "1"],
      ["Sales Revenue", "income", "System", "1"],
      ["Salaries & Wages", "expense", "System", "2"],
      ["Services Revenue", "income", "System", "2"],
    ]);
    assert.deepEqual(rows.at(-1), ["Other Expenses", "expense", "System", "14"]);
    await app.clickByText("Rent & Office", { exact: true, within: "tbody" });
    assert.equal(await app.route(), "/categories", "rows are not links");
  }));

test("a product made in the catalogue is picked in an invoice line", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    // The picker's options are read once before the product exists, then made stale by its creation.
    await app.goto("/invoices/new");
    await app.waitForSelector('[data-line-index="0"] [data-picker="product"]');

    await app.navigate("/products/new");
    await app.fill(field("name"), "Support Plan");
    await typeOver(app, field("unit_price"), "115");
    await typeOver(app, field("unit"), "month");
    await setChecked(app, "is_tax_inclusive", true);
    await clickCentered(app, "Create Product");
    await app.waitForText("Product created");
    const [, productId] = await waitForRoute(app, new RegExp(`^/products/(${UUID})$`));

    await app.navigate("/invoices/new");
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await pick(app, '[data-line-index="0"] [data-picker="product"]', "Supp", "Support Plan");
    const line = '[data-line-index="0"]';
    await waitUntil(async () => (await fieldValue(app, `${line} [data-col="description"]`)) === "Support Plan", { message: "the product's values in the line" });
    assert.equal(await fieldValue(app, `${line} [data-col="unit-price"]`), "115");
    assert.equal(await fieldValue(app, `${line} [data-col="tax-rate"]`), "15");
    // VAT-inclusive: the line's total is the price itself.
    assert.equal(await app.executeScript(`return document.querySelector('${line} [data-col="total"]').textContent.trim()`), "R 115.00");

    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.deepEqual(
      await app.sql("SELECT product_id, item_description, unit_price, unit, tax_rate, is_tax_inclusive FROM line_items"),
      [{ product_id: productId, item_description: "Support Plan", unit_price: 115, unit: "month", tax_rate: 15, is_tax_inclusive: 1 }],
    );
  }));

// A fast typist's 12 keys a second, through the X server: every key lands in Description,
// none in the field clicked next.
test("Description keeps up with typing at 12 keys a second", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const text = "Kiln dried hardwood, planed all round, 38 x 152 mm";
    await app.goto("/products/new");
    await app.waitForSelector(field("product_description"));
    await focusWindow(app.mainWindow);
    await clickAtCentre(app, field("product_description"));
    await waitUntil(() => app.executeScript("return document.activeElement?.id === arguments[0]", "product-product_description"), { message: "Description focused" });
    await xdotool(["type", "--delay", "150", "--", text], { timeout: 60000 });
    await clickAtCentre(app, field("unit"));
    assert.equal(await fieldValue(app, field("product_description")), text);
    assert.equal(await fieldValue(app, field("unit")), "");
  }));
