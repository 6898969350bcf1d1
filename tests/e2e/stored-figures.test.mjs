// Figures another program or an older build stored as no number (a text price 'abc' or
// 'NaN', a 309-digit price, an infinite VAT rate) on the real window: the detail page,
// the preview, the list and the dashboard count each as 0, mark the lines to correct and
// never show NaN or Infinity; Download PDF refuses the document, naming the lines.
import assert from "node:assert/strict";
import { test } from "node:test";

import { STAMP, seedContact, toastsShown, totalsBox } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };
const NOT_A_FIGURE = /NaN|Infinity|e\+\d/;

// [description, quantity, unit price, VAT rate]; a text is an SQL literal written as it stands.
const LINES = [
  ["Consulting", 2, 100, 15],
  ["Widget", 3, "'abc'", 15],
  ["Gizmo", 1, "'NaN'", 15],
  ["Freight", 1, "1e308", 15],
  ["Stamp", 1, 10, "9e999"],
];

async function seedBook(app) {
  await app.goto("/");
  await seedContact(app, "c-acme", "Acme Trading");
  for (const [id, number, status, issue, discount] of [["inv-1", "INV-0001", "sent", "2026-03-05", 5], ["inv-2", "INV-0002", "draft", "2026-03-04", 0]]) {
    await app.sql(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, created_at, updated_at) VALUES (?, ?, ?, ?, '2099-04-04', 'c-acme', ?, ?, ?)",
      [id, number, status, issue, discount, STAMP, STAMP],
    );
  }
  // Consulting less 10 %; the readable draft of R 58,000 beside.
  for (const [position, [description, quantity, price, rate]] of LINES.entries()) {
    await app.sql(
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, discount_percent, sort_order, created_at) " +
        `VALUES (?, 'inv-1', ?, ${quantity}, ${price}, ${rate}, ?, ?, ?)`,
      [`inv-1-${position}`, description, position === 0 ? 10 : 0, position, STAMP],
    );
  }
  await app.sql(
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) VALUES ('inv-2-0', 'inv-2', 'Fitting', 58, 1000, 0, 0, ?)",
    [STAMP],
  );
  const stored = await app.sql("SELECT typeof(unit_price) AS p, typeof(tax_rate) AS r FROM line_items WHERE invoice_id = 'inv-1' ORDER BY sort_order");
  assert.deepEqual(stored.map((row) => [row.p, row.r]), [["real", "real"], ["text", "real"], ["text", "real"], ["real", "real"], ["real", "real"]]);
}

const markedLines = (app, selector) =>
  app.executeScript(`return [...document.querySelectorAll(${JSON.stringify(selector)})].map((row) => row.cells[0].textContent)`);

const pageText = (app) => app.executeScript("return document.body.innerText");

// 180 + 10 less 5 %, VAT on Consulting alone: R 190.00, −R 9.50, R 180.50, R 25.65, R 206.15.
const MARKED = [
  "WidgetUnreadable figure, counted as 0: unit price",
  "GizmoUnreadable figure, counted as 0: unit price",
  "FreightUnreadable figure, counted as 0: unit price",
  "StampUnreadable figure, counted as 0: VAT rate",
];

test("unreadable stored figures count as 0 on the detail page, the preview, the list and the dashboard; the PDF is refused", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);

    // ---- the detail page: the lines marked, the totals of what can be read ---------------
    await app.goto("/invoices/inv-1");
    await app.waitForText("Unreadable figure, counted as 0: VAT rate", { exact: true });
    assert.deepEqual(await markedLines(app, "tr[data-unreadable-figures]"), MARKED);
    assert.deepEqual(await totalsBox(app, '[data-totals="document"]'), [
      ["Subtotal (excl. VAT)", "R 190.00"],
      ["Discount (5%)", "\u2212R 9.50"],
      ["Taxable Amount", "R 180.50"],
      ["VAT", "R 25.65"],
      ["Total Due", "R 206.15"],
    ]);
    assert.doesNotMatch(await pageText(app), NOT_A_FIGURE);

    // ---- the preview, and Download PDF refused before any dialog -------------------------
    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · A4", { exact: true });
    await app.waitForText("Unreadable figure, counted as 0: VAT rate", { exact: true });
    assert.deepEqual(await markedLines(app, '[data-preview="lines"] tr[data-unreadable-figures]'), MARKED);
    await app.waitForText("R 206.15", { exact: true, within: '[data-preview="totals"]' });
    assert.doesNotMatch(await pageText(app), NOT_A_FIGURE);
    await app.clickByText("Download PDF", { exact: true });
    const refusal =
      "Cannot make a PDF: a stored figure cannot be read. Correct it first. " +
      "Line 2 (Widget): unit price; Line 3 (Gizmo): unit price; Line 4 (Freight): unit price; Line 5 (Stamp): VAT rate";
    await app.waitForText(refusal, { exact: true });
    await waitUntil(() =>
      app.executeScript(`return [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Download PDF"))?.disabled === false`),
    { message: "the button usable again" });
    assert.deepEqual(await app.dialogs(), [], "no save dialog opened");
    assert.deepEqual(await toastsShown(app), [refusal]);

    // ---- the list: the total and what is owed, not "R NaN" and "—" -----------------------
    await app.goto("/invoices");
    const cells = await waitUntil(() =>
      app.executeScript(`
        const row = document.querySelector('tr[data-invoice-id="inv-1"]');
        return row && [row.querySelector('[data-col="total"]').textContent, row.querySelector('[data-col="outstanding"]').textContent];`),
    { message: "the invoice's row" });
    assert.deepEqual(cells, ["R 206.15", "R 206.15"]);
    assert.doesNotMatch(await pageText(app), NOT_A_FIGURE);

    // ---- the dashboard: the readable draft and what can be read of the other -------------
    await app.goto("/");
    await app.waitForText("R 58,206.15", { exact: true });
    assert.doesNotMatch(await pageText(app), NOT_A_FIGURE);
  }));
