// The start page on the real window: a fresh book shows zeros and no invoices; creating
// an invoice and paying it through the pages changes the figures and the recent list
// at once, without a reload (the cached reads are invalidated by the writes).
import assert from "node:assert/strict";
import { test } from "node:test";

import { enterWorkedLines, seedContact, seedLicence, typeOver, waitFor } from "./lib/flows.mjs";
import { withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };

/** The four cards' values by figure. */
const figures = (app) =>
  app.executeScript(`return Object.fromEntries([...document.querySelectorAll("[data-stat]")].map((card) =>
    [card.dataset.stat, card.querySelector("[data-stat-value]").textContent]));`);

/** The recent-invoices table as cell texts. */
const recentRows = (app) =>
  app.executeScript(`return [...document.querySelectorAll("tr[data-invoice-id]")].map((tr) =>
    [...tr.cells].map((cell) => cell.textContent));`);

async function expectFigures(app, expected) {
  let shown = null;
  try {
    await waitFor("the figures", async () => {
      shown = await figures(app);
      return JSON.stringify(shown) === JSON.stringify(expected);
    }, 30000);
  } catch {
    assert.deepEqual(shown, expected);
  }
}

const backToDashboard = async (app) => {
  await app.clickByText("Dashboard", { exact: true, within: "aside a" });
  await waitFor("the dashboard", async () => (await app.route()) === "/");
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
    await waitFor("the invoice form", async () => (await app.route()) === "/invoices/new");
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
    await waitFor("the new invoice in the recent list", async () => (await recentRows(app)).length === 1);
    assert.deepEqual(await recentRows(app), [["INV-0001", "Acme Trading", invoice.due_date, "draft", "R 305.90"]]);

    await app.clickByText("INV-0001", { exact: true, within: "tr[data-invoice-id]" });
    await waitFor("the invoice's page", async () => (await app.route()) === `/invoices/${invoice.id}`);
    await app.clickByText("Mark Paid", { exact: true });
    await app.answerQuestion(true);
    await app.waitForText("Invoice marked as paid");

    await backToDashboard(app);
    await expectFigures(app, { outstanding: "R 0.00", overdueCount: "0", monthRevenue: "R 305.90", pendingQuotes: "0" });
    await waitFor("the paid badge in the recent list", async () => (await recentRows(app))[0]?.[3] === "paid");
  }));
