// Crash safety: saves and edits through the real window, with the program killed (-9)
// at random moments. After every kill the file is intact and each invoice holds either
// its last acknowledged state (the save showed its toast) or the state of the one save
// that was in flight when the kill came; an invoice being created is absent or has all
// its lines. At the end no invoice lacks lines and no number was spent twice.
//
// VANTREL_E2E_KILLS sets the number of kills (default 4, enough for CI; try 30 locally).
// The kill times come from a seeded generator; the seed is printed, and
// VANTREL_E2E_SEED=<seed> replays the same times.
import assert from "node:assert/strict";
import { randomInt } from "node:crypto";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";

import { pick, seedContact, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp, withTimeout } from "./lib/index.mjs";

const KILLS = Number(process.env.VANTREL_E2E_KILLS || 4);
const SEED = process.env.VANTREL_E2E_SEED ? Number(process.env.VANTREL_E2E_SEED) >>> 0 : randomInt(2 ** 32);
const value = (app, selector) => app.executeScript("return document.querySelector(arguments[0])?.value ?? null", selector);

/** mulberry32: a small generator of floats in [0, 1) from a 32-bit seed. */
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let x = Math.imul(state ^ (state >>> 15), 1 | state);
    x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 2 ** 32;
  };
}

// Acknowledged saves: invoice number -> the descriptions of its lines, as last saved.
const acknowledged = new Map();
// The save whose button was clicked and whose toast has not been seen: { number, lines }.
let inFlight = null;
// Kills that came while a save was in flight, and how many of those saves were kept.
const duringSave = { kills: 0, kept: 0 };

async function save(app, number, lines, button, toast) {
  inFlight = { number, lines };
  await app.clickByText(button, { exact: true });
  await app.waitForText(toast);
  acknowledged.set(number, lines);
  inFlight = null;
}

async function createInvoice(app, tag) {
  await app.goto("/invoices/new");
  const number = await waitUntil(async () => (await value(app, "#invoice-number")) || null, { message: "the proposed number" });
  await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
  await typeOver(app, '[data-line-index="0"] [data-col="description"]', tag);
  await typeOver(app, '[data-line-index="0"] [data-col="quantity"]', "3");
  await typeOver(app, '[data-line-index="0"] [data-col="unit-price"]', "10");
  await save(app, number, [tag], "Create Invoice", "Invoice created");
}

async function addLineToLatest(app, tag) {
  const [latest] = await app.sql("SELECT id, number FROM invoices ORDER BY created_at DESC LIMIT 1");
  if (!latest || !acknowledged.has(latest.number)) return;
  const lines = acknowledged.get(latest.number);
  await app.goto(`/invoices/${latest.id}/edit`);
  await app.waitForText(`Edit ${latest.number}`);
  await waitUntil(async () =>
    (await value(app, `[data-line-index="${lines.length - 1}"] [data-col="description"]`)) === lines.at(-1), { message: "the stored lines" });
  await app.clickByText("Add Line Item", { exact: true });
  const row = `[data-line-index="${lines.length}"]`;
  await typeOver(app, `${row} [data-col="description"]`, tag);
  await typeOver(app, `${row} [data-col="quantity"]`, "1");
  await typeOver(app, `${row} [data-col="unit-price"]`, "5");
  await save(app, latest.number, [...lines, tag], "Save Changes", "Invoice updated");
}

/** Every invoice's line descriptions in order, by number. */
async function storedInvoices(app) {
  const rows = await app.sql(
    "SELECT i.number, li.item_description AS d FROM invoices i LEFT JOIN line_items li ON li.invoice_id = i.id " +
      "ORDER BY i.number, li.sort_order");
  const stored = new Map();
  for (const { number, d } of rows) {
    if (!stored.has(number)) stored.set(number, []);
    if (d !== null) stored.get(number).push(d);
  }
  return stored;
}

// What the book holds after a kill is checked against what was acknowledged and the
// save in flight; then it is what the next round builds on.
async function checkAfterKill(app, round) {
  const stored = await storedInvoices(app);
  const pending = `in flight: ${JSON.stringify(inFlight)}`;
  for (const [number, lines] of acknowledged) {
    const now = stored.get(number);
    const allowed = inFlight?.number === number ? [lines, inFlight.lines] : [lines];
    assert.ok(allowed.some((state) => isDeepStrictEqual(state, now)),
      `after kill ${round + 1}, ${number} holds ${JSON.stringify(now ?? "nothing")}; acknowledged ${JSON.stringify(lines)}, ${pending}`);
  }
  for (const [number, lines] of stored) {
    if (acknowledged.has(number)) continue;
    assert.ok(inFlight?.number === number && isDeepStrictEqual(lines, inFlight.lines),
      `after kill ${round + 1}, ${number} holds ${JSON.stringify(lines)} but was never acknowledged; ${pending}`);
  }
  if (inFlight) {
    duringSave.kills++;
    if (isDeepStrictEqual(stored.get(inFlight.number), inFlight.lines)) duringSave.kept++;
    if (stored.has(inFlight.number)) acknowledged.set(inFlight.number, stored.get(inFlight.number));
  }
  inFlight = null;
}

test(`saves and edits survive ${KILLS} kills at random moments`, { timeout: 120000 + KILLS * 60000 }, (t) =>
  withApp(t, { timeout: 60000 + KILLS * 60000 }, async (app) => {
    const line = `kill times from seed ${SEED} (replay with VANTREL_E2E_SEED=${SEED})`;
    t.diagnostic(line);
    console.log(`crash safety: ${line}`);
    const random = seededRandom(SEED);
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    for (let round = 0; round < KILLS; round++) {
      // Somewhere inside the next few saves (or, late, between them).
      const killAfter = 1000 + random() * 9000;
      let killed = null;
      const timer = setTimeout(() => { killed = app.kill(); }, killAfter);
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
      // The kill waits until the program and its helper processes have ended.
      assert.equal(await (killed ?? app.kill()), 137, "the program died of the kill");
      await app.restart();
      assert.deepEqual(await app.sql("PRAGMA integrity_check"), [{ integrity_check: "ok" }], `after kill ${round + 1}`);
      await checkAfterKill(app, round);
    }

    assert.ok(acknowledged.size > 0, "no save was acknowledged: the kills came too early");
    assert.deepEqual(await app.sql(
      "SELECT number FROM invoices i WHERE NOT EXISTS (SELECT 1 FROM line_items li WHERE li.invoice_id = i.id)"), []);
    assert.deepEqual(await app.sql("SELECT number, COUNT(*) AS n FROM invoices GROUP BY number HAVING n > 1"), []);
    // The counter is past every number in use, so none can be handed out again.
    const [{ next }] = await app.sql("SELECT invoice_next_number AS next FROM business_profile");
    const used = (await app.sql("SELECT number FROM invoices")).map((r) => Number(/(\d+)$/.exec(r.number)[1]));
    assert.ok(used.every((n) => n < next), `next ${next}, used ${used}`);
    t.diagnostic(`${acknowledged.size} acknowledged invoices, ${used.length} stored, ${KILLS} kills ` +
      `(${duringSave.kills} during a save, ${duringSave.kept} of those saves kept), seed ${SEED}`);
  }));
