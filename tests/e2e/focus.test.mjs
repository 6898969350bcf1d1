// Where the focus goes under the keys a person presses (real X input): each field Tab
// reaches on a long form is wholly in view, the Void question gives the focus back to
// Void (or, once the invoice is void, to Preview), the Reset All Data question to Reset
// Data, and a page with nothing to Tab to still scrolls by the keys.
import assert from "node:assert/strict";
import { test } from "node:test";

import { STAMP, clickAtCentre } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { focusWindow, pressKeys } from "./lib/native.mjs";

const TIMEOUT = { timeout: 180000 };

// The focused element, and where it is drawn against the page area and the window.
const FOCUSED = `
const el = document.activeElement;
const r = el.getBoundingClientRect();
const main = document.querySelector("main").getBoundingClientRect();
return { id: el.id || el.tagName.toLowerCase(), text: el.textContent.trim().slice(0, 30),
  inMain: !!el.closest("main"),
  whole: r.top >= main.top - 0.5 && r.bottom <= Math.min(main.bottom, innerHeight) + 0.5 };`;

/** Presses Tab through the X server and returns what took the focus. */
async function tab(app, keys = "Tab") {
  await pressKeys(keys);
  await app.waitForQueuedTasks();
  return app.executeScript(FOCUSED);
}

test("each field of the contact form that Tab reaches is wholly in view, at 800 × 600 and at 1280 × 800", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    for (const [width, height] of [[800, 600], [1280, 800]]) {
      await app.resizeWindow(width, height);
      await waitUntil(async () => (await app.executeScript("return innerHeight")) === height, { message: `the page at ${width} × ${height}` });
      await app.goto("/customers/new");
      await app.waitForSelector("#contact-display_name");
      await focusWindow(app.mainWindow);
      await clickAtCentre(app, "#contact-display_name");
      await waitUntil(() => app.executeScript("return document.activeElement.id === 'contact-display_name'"), { message: "Display Name focused" });
      // Down to the last billing field, then back up to the top.
      const seen = [];
      let now;
      do {
        now = await tab(app);
        seen.push(now);
      } while (now.id !== "contact-country" && seen.length < 30);
      do {
        now = await tab(app, "shift+Tab");
        seen.push(now);
      } while (now.id !== "contact-role" && seen.length < 60);
      const fields = seen.filter((f) => f.inMain);
      assert.ok(fields.some((f) => f.id === "contact-address_line1") && now.id === "contact-role", `the fields Tab reached: ${fields.map((f) => f.id)}`);
      assert.deepEqual(fields.filter((f) => !f.whole).map((f) => f.id), [], `fields partly hidden at ${width} × ${height}`);
    }
  }));

test("the Void question gives the focus back to Void when it is dismissed, and to Preview once the invoice is void", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    await app.goto("/");
    await app.sql("INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-1', 'Acme Trading', 'client', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('i-1', 'INV-0001', 'sent', '2026-02-01', '2026-03-03', 'c-1', ?, ?)", [STAMP, STAMP]);
    await app.goto("/invoices/i-1");
    await app.waitForText("INV-0001");
    await focusWindow(app.mainWindow);
    const VOID = "main [data-slot=button].text-destructive";  // the one destructive action
    const DIALOG = '[role="alertdialog"]';
    const focused = () => app.executeScript("return document.activeElement.textContent.trim() || document.activeElement.tagName");

    // Escape, then Cancel: each time back on Void.
    for (const close of [() => pressKeys("Escape"), () => clickAtCentre(app, `${DIALOG} [data-slot="alert-dialog-cancel"]`)]) {
      await clickAtCentre(app, VOID);
      await app.waitForSelector(DIALOG);
      await close();
      await app.waitForNoText("Yes, void this invoice");
      let last;
      await waitUntil(async () => (last = await focused()) === "Void", { message: () => `the focus on Void, not on ${last}` });
    }

    // Voided: Void is gone, and the focus is on Preview rather than lost to the page.
    await clickAtCentre(app, VOID);
    await app.waitForSelector(DIALOG);
    await clickAtCentre(app, `${DIALOG} [data-slot="alert-dialog-action"]`);
    await app.waitForText("Invoice voided");
    await waitUntil(async () => (await app.sql("SELECT status FROM invoices"))[0].status === "void", { message: "the invoice void" });
    await waitUntil(() => app.executeScript("return document.querySelector(arguments[0]) === null", VOID), { message: "Void gone" });
    assert.equal(await focused(), "Preview");
  }));

test("the Reset All Data question gives the focus back to Reset Data when it is dismissed", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    await app.goto("/settings/app");
    const RESET = "main [data-slot=button][data-variant=destructive]";
    const DIALOG = '[role="alertdialog"]';
    await app.waitForSelector(RESET);
    await focusWindow(app.mainWindow);
    for (const close of [() => pressKeys("Escape"), () => clickAtCentre(app, `${DIALOG} [data-slot="alert-dialog-cancel"]`)]) {
      await clickAtCentre(app, RESET);
      await app.waitForSelector(DIALOG);
      await close();
      await waitUntil(() => app.executeScript("return document.querySelector(arguments[0]) === null", DIALOG), { message: "the question closed" });
      let last;
      await waitUntil(async () => (last = await app.executeScript("return document.activeElement.textContent.trim() || document.activeElement.tagName")) === "Reset Data",
        { message: () => `the focus on Reset Data, not on ${last}` });
    }
  }));

test("the categories page, with nothing in it to Tab to, is reached by Tab and scrolls by Down, PageDown, Space, Home and End", TIMEOUT, (t) =>
  withApp(t, TIMEOUT, async (app) => {
    await app.goto("/");
    await app.sql("UPDATE app_settings SET show_advanced_features = 1");
    await app.goto("/categories");
    await app.waitForSelector("main tr[data-category-id]");
    const scroll = () => app.executeScript("const m = document.querySelector('main'); return [m.scrollTop, m.scrollHeight - m.clientHeight]");
    const [, most] = await scroll();
    assert.ok(most > 0, "the categories are taller than the page area");

    await focusWindow(app.mainWindow);
    let reached = false;
    for (let presses = 0; presses < 30 && !reached; presses++) {
      await pressKeys("Tab");
      reached = await app.executeScript("return document.activeElement === document.querySelector('main')");
    }
    assert.ok(reached, "Tab reaches the page area");

    // Each key from the top, and Home back there; End to the last category.
    for (const key of ["Down", "Next", "space"]) {
      await pressKeys(key);
      await waitUntil(async () => (await scroll())[0] > 0, { message: `${key} scrolls the page` });
      await pressKeys("Home");
      await waitUntil(async () => (await scroll())[0] === 0, { message: "Home back at the top" });
    }
    await pressKeys("End");
    await waitUntil(async () => { const [top, end] = await scroll(); return top >= end - 1; }, { message: "End reaches the last category" });
  }));
