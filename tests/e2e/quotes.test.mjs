// Quotes on the real window: a quote with the worked-example lines, its list total,
// and its conversion into an invoice through the native Yes/No box (No changes
// nothing, Yes converts once); a quote without customer fails to convert.
import assert from "node:assert/strict";
import { test } from "node:test";

import { STAMP, buttonsShown, enterWorkedLines, fieldValue, seedContact, seedLicence, statusShown, totalsBox, typeOver, workedTotals } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };
const value = fieldValue;
const buttons = (app) => buttonsShown(app, ["Convert to Invoice", "Preview", "Edit"]);
const counts = async (app) =>
  (await app.sql("SELECT (SELECT COUNT(*) FROM invoices) AS invoices, (SELECT invoice_next_number FROM business_profile) AS counter"))[0];

test("a quote is created and converted into an invoice through the native confirm", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await seedLicence(app);

    // ---- create with the worked example ------------------------------------------------
    await app.goto("/quotes/new");
    await waitUntil(async () => (await value(app, "#quote-number")) === "QUO-0001", { message: "the proposed number" });
    await app.waitForSelector('[data-line-index="0"]');
    await enterWorkedLines(app);
    await typeOver(app, '[data-col="doc-discount"]', "5");
    assert.deepEqual(await totalsBox(app, '[data-totals="document"]'), workedTotals("Total"));

    await app.clickByText("Create Quote", { exact: true });
    await app.waitForText("Quote created");
    const [quote] = await app.sql("SELECT * FROM quotes WHERE number = 'QUO-0001'");
    assert.ok(quote, "the quote was stored");
    assert.equal(quote.contact_id, "c-acme");
    await waitUntil(async () => (await app.route()) === `/quotes/${quote.id}`, { message: "the detail page" });
    await app.waitForSelector("[data-status]");
    assert.deepEqual(await totalsBox(app, '[data-totals="document"]'), workedTotals("Total"));
    assert.deepEqual(await buttons(app), ["Convert to Invoice", "Preview", "Edit"]);

    // The list shows what the quote asks for, as the detail page does.
    await app.clickByText("Quotes", { exact: true, within: "a" });
    await app.waitForText("QUO-0001", { within: "tbody" });
    assert.equal(
      await app.executeScript(`return document.querySelector('[data-quote-id="${quote.id}"] [data-col="total"]').textContent.trim()`),
      "R 305.90",
    );

    // An edit form read before the conversion must show its outcome afterwards.
    await app.clickByText("QUO-0001", { within: "tbody" });
    await app.waitForSelector("[data-status]");
    await app.clickByText("Edit", { exact: true, within: '[data-slot="button"]' });
    await app.waitForText("Edit QUO-0001");
    await app.clickByText("Back", { exact: true });
    await app.waitForSelector("[data-status]");

    // ---- convert: No, then Yes --------------------------------------------------------
    const before = await counts(app);
    await app.clickByText("Convert to Invoice", { exact: true });
    await app.answerQuestion(false);
    // The button stays disabled from the click until the conversion has ended, its write included.
    await waitUntil(() => app.executeScript(
      `return [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Convert to Invoice"))?.disabled === false`), { message: "the convert button enabled again" });
    assert.deepEqual(await counts(app), before);
    assert.equal((await app.sql("SELECT status FROM quotes WHERE id = ?", [quote.id]))[0].status, "draft");
    assert.equal(await statusShown(app), "draft");

    await app.clickByText("Convert to Invoice", { exact: true });
    await app.answerQuestion(true);
    await app.waitForText("Invoice created from quote");
    const [invoice] = await app.sql("SELECT * FROM invoices WHERE converted_from_quote_id = ?", [quote.id]);
    assert.ok(invoice, "the invoice was stored");
    assert.equal(invoice.number, "INV-0001");
    assert.equal(invoice.status, "draft");
    await waitUntil(async () => (await app.route()) === `/invoices/${invoice.id}`, { message: "the invoice page" });
    await app.waitForText("Total Due");
    assert.deepEqual(await totalsBox(app, '[data-totals="document"]'), workedTotals("Total Due"));
    assert.deepEqual(await counts(app), { invoices: 1, counter: 2 });
    const [converted] = await app.sql("SELECT status, converted_to_invoice_id FROM quotes WHERE id = ?", [quote.id]);
    assert.deepEqual(converted, { status: "invoiced", converted_to_invoice_id: invoice.id });

    // ---- the quote no longer offers conversion; its edit form knows it ---------------
    await app.navigate(`/quotes/${quote.id}`);
    await waitUntil(async () => (await statusShown(app)) === "invoiced", { message: "the invoiced badge" });
    assert.deepEqual(await buttons(app), ["Preview", "Edit"]);
    await app.clickByText("Edit", { exact: true, within: '[data-slot="button"]' });
    await app.waitForText("Edit QUO-0001");
    await waitUntil(async () =>
      (await app.executeScript('return document.querySelector("#quote-status").textContent.trim()')) === "invoiced", { message: "the invoiced status in the form" });
  }));

test("a quote without customer fails to convert and stays as it was", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sql(
      "INSERT INTO quotes (id, number, status, issue_date, expiry_date, created_at, updated_at) VALUES ('q-1', 'QUO-0042', 'accepted', '2026-01-01', '2026-01-31', ?, ?)",
      [STAMP, STAMP],
    );
    await app.goto("/quotes/q-1");
    await app.waitForSelector("[data-status]");
    assert.deepEqual(await buttons(app), ["Convert to Invoice", "Preview", "Edit"]);
    await app.clickByText("Convert to Invoice", { exact: true });
    await app.answerQuestion(true);
    await app.waitForText("Failed to convert quote");
    assert.equal(await app.route(), "/quotes/q-1");
    assert.deepEqual(await counts(app), { invoices: 0, counter: 1 });
    assert.equal((await app.sql("SELECT status FROM quotes WHERE id = 'q-1'"))[0].status, "accepted");
  }));
