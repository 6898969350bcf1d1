// What a screen reader's user and a keyboard user depend on, judged by axe-core on the
// real window: every page with a record of each kind in it (lists, forms with their
// lines, detail pages, settings, previews), each list's status tabs after a change of
// tab, the pickers' open pop-ups and the Void question. No serious or critical
// violation on any of them.
import assert from "node:assert/strict";
import { test } from "node:test";

import { seriousViolations } from "./lib/axe.mjs";
import { POPOVER, seedStamped } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 300000 };

/** One record of each kind, the purchasing and catalogue pages shown in the sidebar. */
async function seedBook(app) {
  const rows = [
    "INSERT INTO contacts (id, display_name, company_name, email, role, created_at, updated_at) VALUES ('c-1', 'Acme Trading', 'Acme Trading', 'accounts@acme.example', 'client', ?, ?)",
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-2', 'Steel Supplies', 'supplier', ?, ?)",
    "INSERT INTO products (id, name, sku, unit_price, created_at, updated_at) VALUES ('p-1', 'Licence', 'LIC-1', 115, ?, ?)",
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('i-1', 'INV-0001', 'sent', '2026-02-01', '2026-03-03', 'c-1', ?, ?)",
    "INSERT INTO line_items (id, invoice_id, product_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-1', 'i-1', 'p-1', 'Licence', 2, 100, 15, ?)",
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) VALUES ('l-2', 'i-1', 'Support', 1, 50, 15, 1, ?)",
    "INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('q-1', 'QUO-0001', 'sent', '2026-02-01', '2026-03-03', 'c-1', ?, ?)",
    "INSERT INTO line_items (id, quote_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-3', 'q-1', 'Work', 3, 100, 15, ?)",
    "INSERT INTO purchase_orders (id, number, status, issue_date, vendor_id, created_at, updated_at) VALUES ('po-1', 'PO-0001', 'sent', '2026-02-01', 'c-2', ?, ?)",
    "INSERT INTO expenses (id, date, amount, vendor_id, created_at, updated_at) VALUES ('e-1', '2026-02-01', 500, 'c-2', ?, ?)",
  ];
  await seedStamped(app, rows);
  await app.sql("UPDATE app_settings SET show_advanced_features = 1");
}

// Each page and what shows that it has its content (not only "Loading…").
const PAGES = [
  ["/", "INV-0001"],
  ["/invoices", "INV-0001"],
  ["/invoices/new", '[data-line-index="0"] [data-picker="product"]'],
  ["/invoices/i-1", "Support"],
  ["/invoices/i-1/edit", '[data-line-index="1"] [data-picker="product"]'],
  ["/invoices/i-1/preview", "INV-0001"],
  ["/quotes", "QUO-0001"],
  ["/quotes/new", '[data-line-index="0"] [data-picker="product"]'],
  ["/quotes/q-1", "Work"],
  ["/quotes/q-1/edit", '[data-line-index="0"] [data-picker="product"]'],
  ["/quotes/q-1/preview", "QUO-0001"],
  ["/customers", "Acme Trading"],
  ["/customers/new", "#contact-role"],
  ["/customers/c-1", "accounts@acme.example"],
  ["/customers/c-1/edit", "#contact-role"],
  ["/suppliers", "Steel Supplies"],
  ["/products", "LIC-1"],
  ["/products/new", "#product-category"],
  ["/products/p-1", "LIC-1"],
  ["/categories", "main tr[data-category-id]"],
  ["/purchase-orders", "PO-0001"],
  ["/purchase-orders/po-1", "po-1"],
  ["/expenses", "Steel Supplies"],
  ["/expenses/e-1", "e-1"],
  ["/settings/business-profile", "main form"],
  ["/settings/app", "main form"],
];

/** Waits for the sign that the page shows its content: a CSS selector or a text. */
async function waitForContent(app, sign) {
  if (/^[#[]|^main /.test(sign)) await app.waitForSelector(sign);
  else await app.waitForText(sign);
  await app.waitForPaint();
}

test("no serious or critical axe violation on any page, forms with their lines and detail pages included", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    await app.goto("/");
    await seedBook(app);
    const found = [];
    for (const [route, sign] of PAGES) {
      await app.goto(route);
      await waitForContent(app, sign);
      for (const violation of await seriousViolations(app)) found.push(`${route}: ${violation}`);
    }
    assert.deepEqual(found, []);
  }));

test("no serious or critical axe violation with a picker open, another tab chosen, or the Void question asked", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    await app.goto("/");
    await seedBook(app);
    const found = [];
    const check = async (where) => {
      await app.waitForPaint();
      for (const violation of await seriousViolations(app)) found.push(`${where}: ${violation}`);
    };

    // Each picker's pop-up, open over a form with lines.
    for (const [route, picker, option] of [
      ["/invoices/i-1/edit", '[data-picker="contact"]', "Acme Trading"],
      ["/invoices/i-1/edit", '[data-line-index="1"] [data-picker="product"]', "Licence"],
      ["/quotes/new", '[data-line-index="0"] [data-picker="product"]', "Licence"],
    ]) {
      await app.goto(route);
      await (await app.waitForSelector(picker)).click();
      await app.waitForText(option, { within: `${POPOVER} [data-slot="command-item"]` });
      const name = await app.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-label')", POPOVER);
      assert.ok(name, `${route}: the pop-up of ${picker} has a name`);
      await check(`${route} with ${picker} open`);
    }

    // Every list with status tabs, on its second tab: the tabs name the panel shown.
    for (const route of ["/invoices", "/quotes", "/products", "/purchase-orders", "/expenses"]) {
      await app.goto(route);
      const second = await app.waitForSelector('main [role="tab"]:nth-child(2)');
      await second.click();
      await waitUntil(async () => (await second.getAttribute("aria-selected")) === "true", { message: `${route}: the second tab chosen` });
      const panel = await app.executeScript(`
        const tab = document.querySelector('main [role="tab"][aria-selected="true"]');
        const panel = document.getElementById(tab.getAttribute("aria-controls"));
        return panel && [panel.getAttribute("role"), panel.getAttribute("aria-labelledby") === tab.id, !!panel.querySelector("table")];`);
      assert.deepEqual(panel, ["tabpanel", true, true], `${route}: the chosen tab's panel`);
      await check(`${route} on its second tab`);
    }

    await app.goto("/invoices/i-1");
    await app.clickByText("Void", { exact: true });
    await app.waitForSelector('[role="alertdialog"]');
    await check("/invoices/i-1 with the Void question");

    assert.deepEqual(found, []);
  }));
