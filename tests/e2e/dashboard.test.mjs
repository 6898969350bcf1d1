// The start page on the real window: a fresh book shows zeros and no invoices; creating
// an invoice and paying it through the pages changes the figures and the recent list
// at once, without a reload (the cached reads are invalidated by the writes); figures
// of up to nine digits stay whole inside their cards.
import assert from "node:assert/strict";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";

import { enterWorkedLines, seedContact, seedLicence, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };

/** The four cards' values by figure. */
const figures = (app) =>
  app.executeScript(`return Object.fromEntries([...document.querySelectorAll("[data-stat]")].map((card) =>
    [card.dataset.stat, card.querySelector("[data-stat-value]").textContent]));`);

/** The recent-invoices table as cell texts. */
const recentRows = (app) =>
  app.executeScript(`return [...document.querySelectorAll("tr[data-invoice-id]")].map((tr) =>
    [...tr.cells].map((cell) => cell.textContent));`);

// By value: the page hands the object back with its keys in an order of its own.
async function expectFigures(app, expected) {
  let shown = null;
  await waitUntil(async () => {
    shown = await figures(app);
    return isDeepStrictEqual(shown, expected);
  }, { timeout: 30000, message: () => `the figures ${JSON.stringify(expected)} (shown: ${JSON.stringify(shown)})` });
}

const backToDashboard = async (app) => {
  await app.clickByText("Dashboard", { exact: true, within: "aside a" });
  await waitUntil(async () => (await app.route()) === "/", { message: "the dashboard" });
};

test("the dashboard follows an invoice from creation to payment without a reload", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.waitForText("No invoices yet");
    await expectFigures(app, { outstanding: "R 0.00", overdueCount: "0", monthRevenue: "R 0.00", pendingQuotes: "0" });
    assert.deepEqual(await recentRows(app), []);

    await seedContact(app, "c-acme", "Acme Trading");
    await seedLicence(app);

    // Created from the dashboard's own button: the cached reads of the first visit stay.
    await app.clickByText("New Invoice", { exact: true });
    await waitUntil(async () => (await app.route()) === "/invoices/new", { message: "the invoice form" });
    await app.waitForSelector('[data-line-index="0"]');
    await enterWorkedLines(app);
    await typeOver(app, '[data-col="doc-discount"]', "5");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    await app.waitForText("Total Due");
    const [invoice] = await app.sql("SELECT id, due_date FROM invoices");

    // The document's total after its 5 % discount, not the undiscounted R 322.00.
    await backToDashboard(app);
    await expectFigures(app, { outstanding: "R 305.90", overdueCount: "0", monthRevenue: "R 0.00", pendingQuotes: "0" });
    await waitUntil(async () => (await recentRows(app)).length === 1, { message: "the new invoice in the recent list" });
    assert.deepEqual(await recentRows(app), [["INV-0001", "Acme Trading", invoice.due_date, "draft", "R 305.90"]]);

    await app.clickByText("INV-0001", { exact: true, within: "tr[data-invoice-id]" });
    await waitUntil(async () => (await app.route()) === `/invoices/${invoice.id}`, { message: "the invoice's page" });
    await app.clickByText("Mark Paid", { exact: true });
    await app.answerQuestion(true);
    await app.waitForText("Invoice marked as paid");

    await backToDashboard(app);
    await expectFigures(app, { outstanding: "R 0.00", overdueCount: "0", monthRevenue: "R 305.90", pendingQuotes: "0" });
    await waitUntil(async () => (await recentRows(app))[0]?.[3] === "paid", { message: "the paid badge in the recent list" });
  }));

// Each card's figure against the card's inner box, by the extent of its text itself: not
// past the padding on either side, not clipped by its own box, on one line.
const FIGURE_PROBLEMS = `
const problems = [];
for (const card of document.querySelectorAll("[data-stat]")) {
  const value = card.querySelector("[data-stat-value]");
  const range = document.createRange();
  range.selectNodeContents(value);
  const text = range.getBoundingClientRect();
  const box = card.getBoundingClientRect();
  const style = getComputedStyle(card);
  const inner = [box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft),
    box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight)];
  const name = card.dataset.stat + " " + JSON.stringify(value.textContent);
  if (text.left < inner[0] - 0.5 || text.right > inner[1] + 0.5)
    problems.push(name + " runs out of its card: " + JSON.stringify([text.left, text.right, ...inner].map(Math.round)));
  if (value.scrollWidth > value.clientWidth) problems.push(name + " is cut: " + value.scrollWidth + " > " + value.clientWidth);
  const walker = document.createTreeWalker(value, NodeFilter.SHOW_TEXT);
  const tops = new Set();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const line = document.createRange();
    line.selectNodeContents(node);
    for (const r of line.getClientRects()) tops.add(Math.round(r.top));
  }
  if (tops.size > 1) problems.push(name + " over more than one line");
}
return problems;`;

/** The amount as the page writes it with these separators. */
function written(amount, thousand, decimal) {
  const [whole, cents] = amount.toFixed(2).split(".");
  return `R ${whole.replace(/\B(?=(\d{3})+$)/g, thousand)}${decimal}${cents}`;
}

test("every figure up to R 999 999 999,99 stays whole inside its card at 800 × 600 and 1280 × 800", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-acme", "Acme Trading");
    const stamp = new Date().toISOString();
    // The book's unpaid invoices (Outstanding) and those paid now (This Month) each add up
    // to the amount, one invoice per R 100,000,000 at most, the most a document carries.
    const seedBook = async (amount) => {
      await app.sql("DELETE FROM line_items");
      await app.sql("DELETE FROM invoices");
      const parts = [];
      for (let rest = amount; rest > 0; rest = Math.round((rest - 1e8) * 100) / 100) parts.push(Math.min(rest, 1e8));
      for (const [status, paidAt] of [["sent", null], ["paid", stamp]]) {
        for (const [i, part] of parts.entries()) {
          const id = `${status}-${i}`;
          await app.sql("INSERT INTO invoices (id, number, status, contact_id, issue_date, due_date, paid_at, created_at, updated_at) VALUES (?, ?, ?, 'c-acme', '2026-01-01', '2099-01-01', ?, ?, ?)",
            [id, `INV-${id}`, status, paidAt, stamp, stamp]);
          await app.sql("INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES (?, ?, 'Work', 1, ?, 0, ?)",
            [`l-${id}`, id, part, stamp]);
        }
      }
    };

    for (const [thousand, decimal] of [[",", "."], [" ", ","]]) {
      await app.sql("UPDATE app_settings SET thousand_separator = ?, decimal_separator = ?", [thousand, decimal]);
      for (const amount of [100671.23, 1234567.89, 999999999.99]) {
        await seedBook(amount);
        const shown = written(amount, thousand, decimal);
        for (const [width, height] of [[800, 600], [1280, 800]]) {
          await app.resizeWindow(width, height);
          await app.goto("/");
          await expectFigures(app, { outstanding: shown, overdueCount: "0", monthRevenue: shown, pendingQuotes: "0" });
          await app.waitForPaint();
          assert.deepEqual(await app.executeScript(FIGURE_PROBLEMS), [], `${shown} at ${width} × ${height}`);
        }
      }
    }
  }));
