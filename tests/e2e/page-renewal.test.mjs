// After many page visits the window's page moves into a fresh web process: the old
// process ends, the same page is on screen, and the window works as before. The move
// never takes what the user has in hand: text typed into a form, a search typed into a
// list, a native confirm or save dialog answered late, each by real X input and left
// alone past the visits the move needs.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { seedContact } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { focusWindow, pressKeys, typeText, xdotool } from "./lib/native.mjs";
import { familyGone, processFamily } from "./lib/processes.mjs";

// As web/app/page-renewal.ts counts them.
const RENEW_AFTER_VISITS = 10;
const STAMP = "2026-01-01T00:00:00.000Z";
const TIMEOUT = { timeout: 240000 };

const comm = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null;
  }
};
const webProcesses = (app) => processFamily(app.pid).filter((p) => comm(p.pid) === "WebKitWebProces");

const freshPageShown = (app) =>
  app.executeScript('return window.__beforeRenewal === undefined && document.getElementById("root")?.childElementCount > 0');

/** A fresh view is loading under the window's own: WebDriver sees a second browsing context. */
const freshViewLoading = async (app) => (await app.driver.getAllWindowHandles()).length > 1;

/**
 * A person looking away from what they have typed or opened. Nothing in the program's
 * rule waits on time any more; the page used to move once it had been left alone for 2 s
 * (checked every 0.5 s), so this waits for a fresh view to appear, for at most 5 s, the
 * old quiet time twice over with its check: a page that moves shows itself here.
 */
const LEFT_ALONE_MS = 5000;
async function leaveAlone(app) {
  const until = Date.now() + LEFT_ALONE_MS;
  await waitUntil(async () => Date.now() >= until || (await freshViewLoading(app)),
    { timeout: LEFT_ALONE_MS + 5000, interval: 100, message: "left alone" });
  // A move under way finishes or is given up within its own time-out.
  await waitUntil(async () => !(await freshViewLoading(app)), { timeout: 30000, message: "a fresh view still loading" });
}

/** More visits than the move needs, ending on `route`; then no move is under way. */
async function visitsPastTheMove(app, route) {
  const routes = ["/invoices", "/settings/app", "/quotes", "/customers", "/"];
  for (let i = 1; i <= RENEW_AFTER_VISITS + 2; i++) {
    const next = routes[i % routes.length];
    await app.navigate(next);
    await app.waitForRoute(next);
  }
  await app.navigate(route);
  await app.waitForRoute(route);
  // The move this visit asked for, if any, lands or is given up before the user acts.
  await waitUntil(async () => !(await freshViewLoading(app)), { timeout: 30000, message: "a fresh view still loading" });
  await app.waitForPaint();
}

/** A real click (X pointer) in the middle of the element `selector` matches. */
async function clickAt(app, selector) {
  const point = await waitUntil(() => app.executeScript(`
    const el = document.querySelector(arguments[0]);
    if (!el) return null;
    el.scrollIntoView({ block: "center" });
    const r = el.getBoundingClientRect();
    return r.width > 0 ? [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)] : null;`, selector), { message: `${selector} on screen` });
  await focusWindow(app.mainWindow);
  await xdotool(["mousemove", "--window", app.mainWindow, String(point[0]), String(point[1]), "click", "1"]);
}

const buttonSelector = (app, text) => app.executeScript(`
  const b = [...document.querySelectorAll("button")].find((e) => e.textContent.trim() === arguments[0]);
  if (!b) return null;
  b.setAttribute("data-e2e-target", arguments[0]);
  return '[data-e2e-target="' + arguments[0] + '"]';`, text);

async function clickButton(app, text) {
  const selector = await waitUntil(() => buttonSelector(app, text), { message: `the button "${text}"` });
  await clickAt(app, selector);
}

const valueOf = (app, selector) => app.executeScript("return document.querySelector(arguments[0])?.value ?? null", selector);

test("the page moves into a fresh web process after many visits, and works there", { timeout: 180000 }, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-1", "Acme Ltd");
    const [before] = webProcesses(app);
    assert.ok(before, "a web process runs the page");
    await app.executeScript("window.__beforeRenewal = true");

    const routes = ["/invoices", "/settings/app", "/quotes", "/"];
    for (let i = 1; i < RENEW_AFTER_VISITS - 1; i++) {
      const route = routes[i % routes.length];
      await app.navigate(route);
      await app.waitForRoute(route);
    }
    // The last two by the sidebar's links, as a person moves.
    const [link, linked] = (await app.route()) === "/quotes" ? ["Invoices", "/invoices"] : ["Quotes", "/quotes"];
    await app.clickByText(link, { exact: true, within: "aside" });
    await app.waitForRoute(linked);
    assert.equal(await app.executeScript("return window.__beforeRenewal"), true, "no fresh page before the visits are done");
    await app.clickByText("Customers", { exact: true, within: "aside" });
    await waitUntil(() => freshPageShown(app), { timeout: 30000, message: "the fresh page to take the window" });

    assert.equal(await app.route(), "/customers");
    await app.waitForText("Acme Ltd");
    await waitUntil(() => familyGone([before]), { message: "the old web process to end" });
    const after = webProcesses(app);
    assert.equal(after.length, 1, "one web process");
    assert.notEqual(after[0].pid, before.pid);

    // A step back goes where it went on the old page.
    await app.executeScript("history.back()");
    await app.waitForRoute(linked);

    // Input reaches the fresh page, and its writes reach the book.
    await app.navigate("/customers");
    await app.clickByText("New Customer");
    await app.fill(await app.fieldByLabel("Company Name"), "Beta Traders");
    await app.clickByText("Create Contact", { exact: true });
    await app.waitForText("Contact created");
    const rows = await app.sql("SELECT display_name FROM contacts ORDER BY display_name");
    assert.deepEqual(rows.map((r) => r.display_name), ["Acme Ltd", "Beta Traders"]);
  }));

test("text typed into a form and left alone stays, after more visits than the move needs, and is saved", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await visitsPastTheMove(app, "/customers/new");
    await clickAt(app, "#contact-notes");
    await typeText("Call before delivery");
    await waitUntil(async () => (await valueOf(app, "#contact-notes")) === "Call before delivery", { message: "the notes typed" });
    await leaveAlone(app);
    assert.equal(await valueOf(app, "#contact-notes"), "Call before delivery", "the notes typed are still there");

    const name = await app.fieldByLabel("Company Name");
    await app.fill(name, "Gamma Stores");
    await app.clickByText("Create Contact", { exact: true });
    await app.waitForText("Contact created");
    assert.deepEqual(await app.sql("SELECT display_name, notes FROM contacts"), [{ display_name: "Gamma Stores", notes: "Call before delivery" }]);
  }));

test("a list's search typed and left alone stays", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-acme", "Acme Ltd");
    await seedContact(app, "c-beta", "Beta Traders");
    await visitsPastTheMove(app, "/customers");
    await app.waitForText("Beta Traders");
    await clickAt(app, 'input[placeholder="Search customers…"]');
    await typeText("Acme");
    await app.waitForNoText("Beta Traders");
    await leaveAlone(app);
    assert.equal(await valueOf(app, 'input[placeholder="Search customers…"]'), "Acme");
    const text = await app.executeScript('return document.querySelector("main").innerText');
    assert.ok(text.includes("Acme Ltd") && !text.includes("Beta Traders"), `the list still shows the search's matches alone: ${text}`);
  }));

test("a native confirm answered late is applied: Mark Paid", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-acme", "Acme Ltd");
    await app.sql("INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
      "VALUES ('inv-1', 'INV-0001', 'sent', '2026-01-05', '2026-02-05', 'c-acme', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
      "VALUES ('inv-1-line', 'inv-1', 'Consulting', 1, 100, 15, 0, ?)", [STAMP]);
    await visitsPastTheMove(app, "/invoices/inv-1");
    await clickButton(app, "Mark Paid");
    const box = await app.waitForDialog();
    await leaveAlone(app);
    await focusWindow(box);
    await pressKeys("alt+y");
    await waitUntil(async () =>
      (await app.sql("SELECT status FROM invoices WHERE id = 'inv-1'"))[0].status === "paid", { message: "the invoice marked paid" });
    await app.waitForText("Invoice marked as paid");
  }));

test("a native save dialog answered late writes its file: Export CSV", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-acme", "Acme Ltd");
    await app.sql("INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
      "VALUES ('inv-1', 'INV-0001', 'sent', '2026-01-05', '2026-02-05', 'c-acme', ?, ?)", [STAMP, STAMP]);
    await visitsPastTheMove(app, "/invoices");
    await app.waitForText("INV-0001");
    const target = path.join(app.env.documents, "late.csv");
    await clickButton(app, "Export CSV");
    await app.waitForDialog();
    await leaveAlone(app);
    await app.answerSaveDialog(target);
    const text = (await app.waitForFile(target, { timeout: 30000 })).toString("utf8");
    assert.match(text, /^Invoice Number,/);
    assert.match(text, /\r\nINV-0001,Acme Ltd,/);
  }));

// The shell's own count, whatever the page decides: a request made while the page's
// confirm box is open is refused, and the bridge lists the call as waiting.
test("the shell refuses a move while a call of the page waits for its answer", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const asked = await app.begin('return window.confirm("Keep this page?")');
    const box = await app.waitForDialog();
    // Reads of the page's own may be on their way too.
    const waiting = () => app.executeScript('return window.__webshell.waiting().filter((c) => c !== "plugin:sql|select")');
    assert.deepEqual(await waiting(), ["plugin:dialog|message"]);
    const refused = await app.invoke("plugin:webview|renew_web_process", { path: "/" });
    assert.deepEqual([refused.ok, refused.error], [false, "a call of the page is waiting for its answer"]);
    assert.equal(await freshViewLoading(app), false);
    await focusWindow(box);
    await pressKeys("alt+y");
    assert.deepEqual(await asked.result(), { ok: true, value: true });
    assert.deepEqual(await waiting(), []);
    assert.deepEqual(await app.invoke("plugin:webview|renew_web_process", { path: "/" }), { ok: true, value: null });
    await waitUntil(async () => !(await freshViewLoading(app)) &&
      (await app.executeScript('return document.getElementById("root")?.childElementCount > 0')), { timeout: 30000, message: "the fresh page to take the window" });
  }));
