// The start page on the real window: a fresh book shows zeros and no invoices; creating
// an invoice and paying it through the pages changes the figures and the recent list
// at once, without a reload (the cached reads are invalidated by the writes).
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
