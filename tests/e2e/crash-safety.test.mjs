// Crash safety: saves and edits through the real window, with the program killed (-9)
// at random moments. Afterwards the file is intact, every save that showed its toast is
// there with all its lines, no invoice lacks lines, and no number was spent twice.
//
// VANTREL_E2E_KILLS sets the number of kills (default 4, enough for CI; try 30 locally).
import assert from "node:assert/strict";
import { test } from "node:test";

import { pick, seedContact, typeOver, waitFor } from "./lib/flows.mjs";
import { sleep, withApp, withTimeout } from "./lib/index.mjs";

const KILLS = Number(process.env.VANTREL_E2E_KILLS || 4);
const value = (app, selector) => app.executeScript("return document.querySelector(arguments[0])?.value ?? null", selector);

// Acknowledged saves: invoice number -> the descriptions of its lines, as last saved.
const acknowledged = new Map();

async function createInvoice(app, tag) {
  await app.goto("/invoices/new");
  const number = await waitFor("the proposed number", async () => (await value(app, "#invoice-number")) || null);
  await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
  await typeOver(app, '[data-line-index="0"] [data-col="description"]', tag);
  await typeOver(app, '[data-line-index="0"] [data-col="quantity"]', "3");
  await typeOver(app, '[data-line-index="0"] [data-col="unit-price"]', "10");
  await app.clickByText("Create Invoice", { exact: true });
  await app.waitForText("Invoice created");
  acknowledged.set(number, [tag]);
}

async function addLineToLatest(app, tag) {
  const [latest] = await app.sql("SELECT id, number FROM invoices ORDER BY created_at DESC LIMIT 1");
  if (!latest || !acknowledged.has(latest.number)) return;
  const lines = acknowledged.get(latest.number);
  await app.goto(`/invoices/${latest.id}/edit`);
  await app.waitForText(`Edit ${latest.number}`);
  await waitFor("the stored lines", async () =>
    (await value(app, `[data-line-index="${lines.length - 1}"] [data-col="description"]`)) === lines.at(-1));
  await app.clickByText("Add Line Item", { exact: true });
  const row = `[data-line-index="${lines.length}"]`;
  await typeOver(app, `${row} [data-col="description"]`, tag);
  await typeOver(app, `${row} [data-col="quantity"]`, "1");
  await typeOver(app, `${row} [data-col="unit-price"]`, "5");
  await app.clickByText("Save Changes", { exact: true });
  await app.waitForText("Invoice updated");
  acknowledged.set(latest.number, [...lines, tag]);
}

test(`saves and edits survive ${KILLS} kills at random moments`, { timeout: 120000 + KILLS * 60000 }, (t) =>
  withApp(t, { timeout: 60000 + KILLS * 60000 }, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    for (let round = 0; round < KILLS; round++) {
      if (round > 0) await app.restart();
      // Somewhere inside the next few saves (or, late, between them).
      const killAfter = 1000 + Math.random() * 9000;
      const pid = app.pid;
      const timer = setTimeout(() => { try { process.kill(pid, "SIGKILL"); } catch { /* already gone */ } }, killAfter);
      try {
        await withTimeout((async () => {
          for (let step = 0; ; step++) {
            const tag = `r${round}s${step}`;
            if (step % 3 === 2) await addLineToLatest(app, tag);
            else await createInvoice(app, tag);
          }
        })(), 30000, "saves until the kill");
      } catch { /* the kill cut the flow short */ }
      clearTimeout(timer);
      try { process.kill(pid, "SIGKILL"); } catch { /* already gone */ }
      await app.waitForExit();
      await sleep(100);
    }
    await app.restart();

    assert.deepEqual(await app.sql("PRAGMA integrity_check"), [{ integrity_check: "ok" }]);
    assert.ok(acknowledged.size > 0, "no save was acknowledged: the kills came too early");
    for (const [number, lines] of acknowledged) {
      const stored = await app.sql(
        "SELECT li.item_description AS d FROM line_items li JOIN invoices i ON i.id = li.invoice_id WHERE i.number = ? ORDER BY li.sort_order",
        [number]);
      assert.deepEqual(stored.map((r) => r.d), lines, `${number} as acknowledged`);
    }
    assert.deepEqual(await app.sql(
      "SELECT number FROM invoices i WHERE NOT EXISTS (SELECT 1 FROM line_items li WHERE li.invoice_id = i.id)"), []);
    assert.deepEqual(await app.sql("SELECT number, COUNT(*) AS n FROM invoices GROUP BY number HAVING n > 1"), []);
    // The counter is past every number in use, so none can be handed out again.
    const [{ next }] = await app.sql("SELECT invoice_next_number AS next FROM business_profile");
    const used = (await app.sql("SELECT number FROM invoices")).map((r) => Number(/(\d+)$/.exec(r.number)[1]));
    assert.ok(used.every((n) => n < next), `next ${next}, used ${used}`);
    t.diagnostic(`${acknowledged.size} acknowledged invoices, ${used.length} stored, ${KILLS} kills`);
  }));
