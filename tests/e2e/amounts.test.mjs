// Amounts on the real window, written with a South African bookkeeper's separators (a
// space and a comma): from the very first frame of a start they carry the stored
// separators, and an amount never breaks over two lines.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { test } from "node:test";

import { waitUntil, withApp } from "./lib/index.mjs";

const STAMP = "2026-01-01T00:00:00.000Z";
const TIMEOUT = { timeout: 180000 };

/** An amount as the page writes it with a space and a comma: R 22 812,31. */
const SPACE_COMMA_AMOUNT = /^-?R \d{1,3}( \d{3})*,\d{2}$/;

async function seedInvoice(app, { id, number, lines }) {
  await app.sql("INSERT OR IGNORE INTO contacts (id, role, display_name, created_at, updated_at) VALUES ('c-karoo', 'client', 'Karoo Works', ?, ?)", [STAMP, STAMP]);
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, 'sent', '2026-03-02', '2099-04-01', 'c-karoo', ?, ?)",
    [id, number, STAMP, STAMP]);
  for (const [k, line] of lines.entries()) {
    await app.sql(
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, sort_order, created_at) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)",
      [`${id}-line-${k}`, id, line.description, line.quantity, line.unitPrice, line.taxRate, k, STAMP]);
  }
}

/**
 * Holds the database file locked (SQLite's exclusive lock, from a sqlite3 shell of its
 * own) while the program is not running; resolves once the lock is held. The program's
 * first load then waits for the lock, up to its busy time-out of 5 s.
 */
async function lockDatabase(file) {
  const shell = spawn("sqlite3", [file], { stdio: ["pipe", "pipe", "pipe"] });
  let output = "";
  shell.stdout.on("data", (chunk) => { output += chunk; });
  shell.stderr.on("data", (chunk) => { output += chunk; });
  const ended = new Promise((resolve) => shell.once("exit", resolve));
  shell.stdin.write("PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT 'locked' || 'held';\n");
  await waitUntil(() => output.includes("lockedheld") || shell.exitCode !== null || /Error/.test(output),
    { timeout: 5000, message: "sqlite3 did not lock the database" });
  assert.ok(output.includes("lockedheld") && !/Error/.test(output), `sqlite3 could not lock the database: ${output}`);
  return async () => {
    shell.stdin.end("ROLLBACK;\n.quit\n");
    await ended;
  };
}

// Installed while nothing is drawn yet: notes every text the dashboard's money cards and
// amount cells ever hold, also one replaced before the observer's turn came.
const RECORD_AMOUNTS = `
const root = document.getElementById("root");
const drawnBefore = root.childElementCount;
const texts = (window.__amountTexts = []);
const amountHolder = (node) => {
  const el = node instanceof Element ? node : node.parentElement;
  return el?.closest('[data-stat="outstanding"] [data-stat-value], [data-stat="monthRevenue"] [data-stat-value], td[data-col="amount"]');
};
const note = (text) => { if (text && text.trim() && !texts.includes(text)) texts.push(text); };
const noteTree = (node) => {
  if (node instanceof Text) { if (amountHolder(node)) note(node.data); return; }
  if (!(node instanceof Element)) return;
  const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) if (amountHolder(text)) note(text.data);
};
new MutationObserver((records) => {
  for (const record of records) {
    record.addedNodes.forEach(noteTree);
    if (record.type === "characterData" && amountHolder(record.target)) { note(record.oldValue); note(record.target.data); }
  }
}).observe(root, { childList: true, subtree: true, characterData: true, characterDataOldValue: true });
return drawnBefore;`;

const cardValue = (app, stat) =>
  app.executeScript(`return document.querySelector('[data-stat="${stat}"] [data-stat-value]')?.textContent ?? null`);

test("at start the dashboard draws its first amounts with the stored separators", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ','");
    await seedInvoice(app, { id: "inv-1", number: "INV-0001", lines: [{ description: "Survey", quantity: 1, unitPrice: 22812.31, taxRate: 0 }] });

    // The next start waits for the locked book with nothing drawn, so every amount the
    // dashboard then draws is observed from its first frame.
    await app.closeWindow();
    const unlock = await lockDatabase(app.env.databasePath);
    let drawnBefore;
    try {
      await app.restart();
      drawnBefore = await app.executeScript(RECORD_AMOUNTS);
    } finally {
      await unlock();
    }
    assert.equal(drawnBefore, 0, "the page had drawn before the amounts were observed");

    await waitUntil(async () => (await cardValue(app, "outstanding")) === "R 22 812,31",
      { timeout: 15000, message: "the Outstanding card did not show R 22 812,31" });
    await app.waitForText("R 22 812,31", { within: 'td[data-col="amount"]' });
    assert.equal(await cardValue(app, "monthRevenue"), "R 0,00");
    const texts = await app.executeScript("return window.__amountTexts");
    assert.deepEqual(texts.filter((text) => !SPACE_COMMA_AMOUNT.test(text)), [], `amounts drawn: ${JSON.stringify(texts)}`);
    assert.ok(texts.includes("R 22 812,31") && texts.includes("R 0,00"), `amounts drawn: ${JSON.stringify(texts)}`);
  }));

// The text nodes that hold an amount, each with the number of lines it is laid out on.
const AMOUNT_LINES = `
const pattern = /^[-\\u2212]?R [\\d ]+,\\d{2}$/;
const within = document.querySelector(arguments[0]);
const walker = document.createTreeWalker(within, NodeFilter.SHOW_TEXT);
const found = [];
for (let text = walker.nextNode(); text; text = walker.nextNode()) {
  if (!pattern.test(text.data)) continue;
  const range = document.createRange();
  range.selectNodeContents(text);
  const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
  found.push([text.data, tops.size]);
}
return found;`;

async function expectOneLineAmounts(app, selector, expected) {
  const lines = await app.executeScript(AMOUNT_LINES, selector);
  for (const text of expected) assert.ok(lines.some(([shown]) => shown === text), `${text} in ${JSON.stringify(lines)}`);
  assert.deepEqual(lines.filter(([, count]) => count !== 1), [], `amounts over more than one line in ${selector}`);
}

test("an amount never breaks over two lines", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ','");
    const description = "Pierogi z Łodzi (ł, ś, ż), hand-made, boxed by the dozen for the Karoo Works year-end function";
    await seedInvoice(app, {
      id: "inv-1",
      number: "INV-0001",
      lines: [
        { description, quantity: 1, unitPrice: 18500, taxRate: 15 },
        { description, quantity: 12, unitPrice: 1541.67, taxRate: 15 },
      ],
    });

    await app.resizeWindow(1280, 800);
    await app.goto("/invoices/inv-1");
    await app.waitForText("R 18 500,00");
    await expectOneLineAmounts(app, "main", ["R 18 500,00", "R 21 275,00", "R 18 500,04"]);

    await app.resizeWindow(800, 600);
    await app.goto("/");
    await waitUntil(async () => (await cardValue(app, "outstanding")) === "R 42 550,05",
      { timeout: 15000, message: "the Outstanding card did not show R 42 550,05" });
    await expectOneLineAmounts(app, '[data-stat="outstanding"]', ["R 42 550,05"]);
  }));
