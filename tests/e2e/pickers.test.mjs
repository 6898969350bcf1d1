// The pickers on the real window with more options than the list shows: the keys reach
// the options not drawn yet and scroll them into view, the wheel scrolls the list, and
// what is chosen by key or by pointer is the option shown.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { POPOVER, STAMP } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { xdotool } from "./lib/native.mjs";

const TIMEOUT = { timeout: 180000 };
const COUNT = 400;
const name = (i) => `Customer ${String(i).padStart(3, "0")}`;

async function seedCustomers(app) {
  const rows = Array.from({ length: COUNT }, (_, i) => [`c-${i}`, name(i), "client", STAMP, STAMP]);
  await app.sql(
    `INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ${rows.map(() => "(?, ?, ?, ?, ?)").join(", ")}`,
    rows.flat());
}

// The active entry's text and whether it lies inside the list's visible box; the entries drawn.
const LIST_STATE = `
  const list = document.querySelector('${POPOVER} [data-slot="command-list"]');
  const active = list?.querySelector('[data-slot="command-item"][aria-selected="true"]');
  const box = list?.getBoundingClientRect(), at = active?.getBoundingClientRect();
  return { active: active?.textContent ?? null, drawn: list ? list.querySelectorAll('[data-slot="command-item"]').length : 0,
    inView: !!(at && at.top >= box.top - 1 && at.bottom <= box.bottom + 1),
    described: document.querySelector('${POPOVER} [data-slot="command-input"]')?.getAttribute("aria-activedescendant") === active?.id };`;

const listState = (app) => app.executeScript(LIST_STATE);
const trigger = '[data-picker="contact"]';
const triggerText = (app) => app.executeScript(`return document.querySelector('${trigger}').textContent.trim()`);

async function openCustomerPicker(app) {
  await (await app.waitForSelector(trigger)).click();
  await waitUntil(async () => (await listState(app)).active === name(0), { message: "the list's first entry" });
}

test("the Customer picker's keys reach options that are not drawn yet", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedCustomers(app);
    await app.goto("/invoices/new");
    await openCustomerPicker(app);
    assert.ok((await listState(app)).drawn < 60, "only the entries in view are drawn");
    const input = await app.waitForSelector(`${POPOVER} [data-slot="command-input"]`);

    for (const [what, keys, expected] of [["End", [Key.END], COUNT - 1], ["Up twice", [Key.UP, Key.UP], COUNT - 3],
      ["Home", [Key.HOME], 0], ["Down 30 times", Array(30).fill(Key.DOWN), 30]]) {
      for (const key of keys) await input.sendKeys(key);
      await waitUntil(async () => {
        const state = await listState(app);
        return state.active === name(expected) && state.inView && state.described;
      }, { message: `${what} makes ${name(expected)} active and shows it` });
    }
    await input.sendKeys(Key.ENTER);
    await waitUntil(async () => (await triggerText(app)) === name(30), { message: "the chosen customer on the trigger" });
  }));

test("the Customer picker's list scrolls under the wheel and a click chooses what it shows", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedCustomers(app);
    await app.goto("/invoices/new");
    await openCustomerPicker(app);
    const box = await app.executeScript(`const r = document.querySelector('${POPOVER} [data-slot="command-list"]').getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
    await xdotool(["mousemove", "--window", app.mainWindow, String(box[0]), String(box[1])]);
    await xdotool(["click", "--repeat", "40", "--delay", "20", "5"]);
    // Until the list has come to rest (the same position on two reads 150 ms apart).
    let last = -1;
    await waitUntil(async () => {
      const top = await app.executeScript(`return document.querySelector('${POPOVER} [data-slot="command-list"]').scrollTop`);
      const still = top > 0 && top === last;
      last = top;
      return still;
    }, { message: "the list at rest after the wheel", interval: 150 });
    // The entry under the pointer, far enough down that it was not drawn at first.
    const shown = await waitUntil(async () => {
      const texts = await app.executeScript(`return [...document.querySelectorAll('${POPOVER} [data-slot="command-item"]')]
        .filter((e) => { const r = e.getBoundingClientRect(); return r.top <= ${box[1]} && r.bottom > ${box[1]}; })
        .map((e) => e.textContent)`);
      return texts.length && texts[0] !== name(0) && Number(texts[0].slice(-3)) > 20 ? texts[0] : null;
    }, { message: "entries further down drawn" });
    await app.clickByText(shown, { exact: true, within: `${POPOVER} [data-slot="command-item"]` });
    await waitUntil(async () => (await triggerText(app)) === shown, { message: "the clicked customer on the trigger" });
  }));

test("a list long enough to rank its first keys ahead answers keys typed as soon as it opens", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const LONG = 1500;
    // "c" puts the customers before the accounts (a word's start beats its middle).
    const longName = (i) => `${i % 2 ? "Customer" : "Account"} ${String(i).padStart(4, "0")}`;
    const rows = Array.from({ length: LONG }, (_, i) => [`c-${i}`, longName(i), "client", STAMP, STAMP]);
    await app.sql(
      `INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ${rows.map(() => "(?, ?, ?, ?, ?)").join(", ")}`,
      rows.flat());
    await app.goto("/invoices/new");
    const drawnTexts = () => app.executeScript(`return [...document.querySelectorAll('${POPOVER} [data-slot="command-item"]')]
      .map((e) => e.textContent)`);

    // Typed at once, while the first keys are being ranked ahead; then chosen by Enter.
    await (await app.waitForSelector(trigger)).click();
    const input = await app.waitForSelector(`${POPOVER} [data-slot="command-input"]`);
    await input.sendKeys("c");
    await waitUntil(async () => {
      const texts = await drawnTexts();
      return texts.length > 5 && texts.every((text, i) => text === longName(2 * i + 1));
    }, { message: "the customers first for \"c\", in the order read" });
    await input.sendKeys("ustomer 0043", Key.ENTER);
    await waitUntil(async () => (await triggerText(app)) === longName(43), { message: "the best match chosen" });

    // The entries drawn after a search show its matches; a click chooses the one it is on.
    await (await app.waitForSelector(trigger)).click();
    await (await app.waitForSelector(`${POPOVER} [data-slot="command-input"]`)).sendKeys("customer 14");
    // "Customer 1401" to "Customer 1499" first (the "14" at a word's start), in the order read.
    const third = await waitUntil(async () => {
      const texts = await drawnTexts();
      return texts.length > 3 && texts[0] === longName(1401) ? texts[2] : null;
    }, { message: "the matches of \"customer 14\"" });
    assert.equal(third, longName(1405));
    await app.clickByText(third, { exact: true, within: `${POPOVER} [data-slot="command-item"]` });
    await waitUntil(async () => (await triggerText(app)) === third, { message: "the clicked customer on the trigger" });
  }));
