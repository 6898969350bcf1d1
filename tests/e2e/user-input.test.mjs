// What a person does right after a navigation, and a task they started, reach the page:
// a click on the page just drawn acts, text typed into its form stays and is saved, and
// an export started before moving on writes its file. All of it by real X input, at the
// user's own moment, with nothing waited for first but the page's own drawing.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";

import { STAMP, clickAtCentre, fieldValue, seedContact } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { focusWindow } from "./lib/native.mjs";

/** The moments after a navigation at which the user acts: every 100 ms from 0 to 2 s. */
const DELAYS_MS = Array.from({ length: 21 }, (_, i) => i * 100);

/** Marks the button showing `text` once it is drawn; its selector. */
async function drawnButton(app, text, within = "main") {
  return waitUntil(() => app.executeScript(`
    const b = [...document.querySelectorAll(arguments[1] + " button, " + arguments[1] + " a")]
      .find((e) => e.textContent.trim() === arguments[0] && e.getBoundingClientRect().width > 0);
    if (!b) return null;
    b.setAttribute("data-e2e-target", arguments[0]);
    return '[data-e2e-target="' + arguments[0] + '"]';`, text, within), { interval: 10, message: `the button "${text}" drawn` });
}

test("a click and typing at any moment from 0 to 2 s after a navigation act, and the text is saved", { timeout: 420000 }, (t) =>
  withApp(t, { timeout: 400000 }, async (app) => {
    await focusWindow(app.mainWindow);
    // Each round starts on the page the one before ended on (the dashboard, then the
    // contact just saved), so each one's click on the sidebar's link is a navigation.
    for (const delay of DELAYS_MS) {
      const name = `Round ${delay} Traders`;
      // The navigation, by the sidebar's link; then the page's button at the user's moment.
      await clickAtCentre(app, await drawnButton(app, "Customers", "aside"));
      await clickAtCentre(app, await drawnButton(app, "New Customer"), { afterMs: delay });
      await app.waitForRoute("/customers/new").catch(() => {
        throw new Error(`the click on "New Customer" ${delay} ms after the navigation did not act`);
      });
      const field = "#contact-display_name";
      await waitUntil(() => app.executeScript("return !!document.querySelector(arguments[0])", field),
        { interval: 10, message: "Company Name drawn" });
      await clickAtCentre(app, field, { afterMs: delay, type: name });
      await waitUntil(async () => (await fieldValue(app, field)) === name,
        { message: async () => `the name typed ${delay} ms after the navigation; the field holds ${JSON.stringify(await fieldValue(app, field))}` });
      await clickAtCentre(app, await drawnButton(app, "Create Contact"));
      const [saved] = await waitUntil(async () => {
        const rows = await app.sql("SELECT id FROM contacts WHERE display_name = ?", [name]);
        return rows.length === 1 && rows;
      }, { message: `${name} saved` });
      // The saved contact's page, from which the next round's navigation starts.
      await app.waitForRoute(`/customers/${saved.id}`);
    }
  }));

test("an export started just before a navigation writes its file", { timeout: 240000 }, (t) =>
  withApp(t, { timeout: 220000 }, async (app) => {
    // Enough invoices that the export is still reading when the next page is drawn.
    const COUNT = 60000;
    await seedContact(app, "c-acme", "Acme Ltd");
    await app.sql(`WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
      INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at)
      SELECT 'inv-' || i, printf('INV-%06d', i), 'sent', '2026-01-05', '2026-02-05', 'c-acme', ?, ? FROM n`, [STAMP, STAMP]);
    await focusWindow(app.mainWindow);
    await app.navigate("/invoices");
    await app.waitForText(`INV-${String(COUNT).padStart(6, "0")}`);
    await clickAtCentre(app, await drawnButton(app, "Export CSV"));
    await clickAtCentre(app, await drawnButton(app, "Customers", "aside"));
    await app.waitForRoute("/customers");

    const target = path.join(app.env.documents, "all.csv");
    await app.waitForDialog({ timeout: 60000 });
    await app.answerSaveDialog(target);
    const lines = (await app.waitForFile(target, { timeout: 60000 })).toString("utf8").split("\r\n");
    assert.match(lines[0], /^Invoice Number,/);
    assert.equal(lines.filter((line) => line.startsWith("INV-")).length, COUNT, "every invoice in the file");
  }));
