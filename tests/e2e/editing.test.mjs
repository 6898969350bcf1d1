// Editing keeps what the user typed, on the real window: number fields of the line editor
// and the document discount under real key events, with the default separators and with
// a space and a decimal comma; a figure that cannot be worked out to the cent refused at
// its field, typed or pasted; the invoice form at 800 × 600 and 1024 × 768 (no control
// too narrow, none over another), a 5,000-character name in the lists, list rows
// opened from the keyboard, and a 300-line invoice typed into at a fast typist's pace.
import assert from "node:assert/strict";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";
import { Key } from "selenium-webdriver";

import { STAMP, clickAtCentre, pick, seedContact, totalsBox, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { focusWindow } from "./lib/native.mjs";

const TIMEOUT = { timeout: 240000 };
const LINE = '[data-line-index="0"]';
const PRICE = `${LINE} [data-col="unit-price"]`;
const DISCOUNT = '[data-col="doc-discount"]';
const shown = (text) => ({ text, unreadable: false });
/** A text kept as typed and refused as no number. */
const unreadable = (text) => ({ text, unreadable: true });

// Typed over the field's selected text, then left with Tab. `price`: the line's amount
// (quantity 1) while typing and after leaving; the discount's cases read the taxable
// amount of one line of 100.
const TYPING = [
  { name: ".5", keys: [".5"], focused: shown(".5"), left: shown(".5"), price: [0.5, 0.5] },
  { name: "0.5", keys: ["0.5"], focused: shown("0.5"), left: shown("0.5"), price: [0.5, 0.5] },
  { name: "12.50", keys: ["12.50"], focused: shown("12.50"), left: shown("12.50"), price: [12.5, 12.5] },
  // Under the default separators a comma groups thousands, so "12,50" is no number: it
  // counts as 0 from the moment it is unreadable, and the text stays as typed, refused,
  // also once left.
  { name: "12,50", keys: ["12,50"], focused: unreadable("12,50"), left: unreadable("12,50"), price: [0, 0] },
  { name: "-3", keys: ["-3"], focused: shown("-3"), left: shown("-3"), price: [-3, -3] },
  { name: "1e3", keys: ["1e3"], focused: shown("1e3"), left: shown("1e3"), price: [1000, 1000] },
  { name: "clear and retype", keys: [Key.BACK_SPACE, "7"], focused: shown("7"), left: shown("7"), price: [7, 7] },
  { name: "clear and leave", keys: [Key.BACK_SPACE], focused: shown(""), left: shown("0"), price: [0, 0] },
  { name: "paste", paste: "12.50", focused: shown("12.50"), left: shown("12.50"), price: [12.5, 12.5] },
];

const money = (amount) => {
  const [whole, cents] = Math.abs(amount).toFixed(2).split(".");
  return `${amount < 0 ? "-" : ""}R ${whole.replace(/\B(?=(\d{3})+$)/g, ",")}.${cents}`;
};

/** The field's text, whether it is refused as no number, whether it has the focus, and an amount. */
const fieldState = (app, selector, amountSelector) =>
  app.executeScript(
    `const field = document.querySelector(arguments[0]);
     return { text: field.value, unreadable: field.validationMessage === "Enter a number", focused: document.activeElement === field,
              amount: document.querySelector(arguments[1]).textContent.trim() };`,
    selector,
    amountSelector,
  );

/** Types one case into the field with real key events and leaves it with Tab. */
async function typeCase(app, selector, amountSelector, { keys, paste }) {
  if (paste !== undefined) {
    // Onto the clipboard through the description field, as a user would copy it.
    await typeOver(app, `${LINE} [data-col="description"]`, paste);
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("a").sendKeys("c").keyUp(Key.CONTROL).perform();
  }
  const field = await app.waitForSelector(selector);
  await field.click();
  await field.sendKeys(Key.chord(Key.CONTROL, "a"));
  if (paste !== undefined) await field.sendKeys(Key.chord(Key.CONTROL, "v"));
  else for (const key of keys) await field.sendKeys(key);
  const focused = await fieldState(app, selector, amountSelector);
  await field.sendKeys(Key.TAB);
  const left = await fieldState(app, selector, amountSelector);
  return { focused, left };
}

test("number fields keep the text as typed and the totals follow what parses", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.goto("/invoices/new");
    await app.waitForSelector(PRICE);

    const amount = `${LINE} [data-col="amount"]`;
    for (const testCase of TYPING) {
      const { focused, left } = await typeCase(app, PRICE, amount, testCase);
      const [whileTyping, afterwards] = testCase.price;
      assert.deepEqual(focused, { ...testCase.focused, focused: true, amount: money(whileTyping) }, `unit price ${testCase.name}, typing`);
      assert.deepEqual(left, { ...testCase.left, focused: false, amount: money(afterwards) }, `unit price ${testCase.name}, left`);
    }

    // The document discount on one line of 100 (VAT 15 %): the taxable amount is 100 − d.
    await typeOver(app, PRICE, "100");
    const taxable = '[data-totals="editor"] [data-total="Taxable Amount"] > :last-child';
    for (const testCase of TYPING) {
      const { focused, left } = await typeCase(app, DISCOUNT, taxable, testCase);
      const [whileTyping, afterwards] = testCase.price.map((d) => 100 - d);
      assert.deepEqual(focused, { ...testCase.focused, focused: true, amount: money(whileTyping) }, `discount ${testCase.name}, typing`);
      assert.deepEqual(left, { ...testCase.left, focused: false, amount: money(afterwards) }, `discount ${testCase.name}, left`);
    }

    // A negative quantity is the web view's to refuse when the form is submitted.
    await typeOver(app, `${LINE} [data-col="quantity"]`, "-3");
    assert.equal(await app.executeScript("return document.querySelector('form').checkValidity()"), false);

    // What is stored is what was typed: 0.5 × 12.50 less 2.5 %.
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, `${LINE} [data-col="description"]`, "Half hour");
    await typeOver(app, `${LINE} [data-col="quantity"]`, ".5");
    await typeOver(app, PRICE, "12.50");
    await typeOver(app, DISCOUNT, "2.5");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.deepEqual(await app.sql("SELECT i.discount_percent, l.quantity, l.unit_price FROM invoices i JOIN line_items l ON l.invoice_id = i.id"), [
      { discount_percent: 2.5, quantity: 0.5, unit_price: 12.5 },
    ]);
  }));

test("a figure that cannot be worked out to the cent is refused at its field, and no amount reads Infinity or NaN", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.goto("/invoices/new");
    await app.waitForSelector(PRICE);
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, `${LINE} [data-col="description"]`, "Tiles");
    const QUANTITY = `${LINE} [data-col="quantity"]`;
    const refused = () =>
      app.executeScript(
        `return [...document.querySelectorAll("input[data-col]")].filter((f) => f.validationMessage === "Enter a number").map((f) => f.dataset.col)`);
    const amounts = async () => ({
      editor: Object.fromEntries(await totalsBox(app, '[data-totals="editor"]')),
      form: Object.fromEntries(await totalsBox(app, '[data-totals="document"]')),
      line: await app.executeScript(`return document.querySelector('${LINE} [data-col="total"]').textContent`),
      strange: await app.executeScript(`return /Infinity|NaN/.test(document.body.innerText)`),
    });

    // 1e308 typed into Qty and pasted into Unit Price: no number, each refused, and counted as 0.
    await typeOver(app, QUANTITY, "1e308");
    await typeOver(app, `${LINE} [data-col="description"]`, "1e308");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("a").sendKeys("c").keyUp(Key.CONTROL).perform();
    await typeOver(app, `${LINE} [data-col="description"]`, "Tiles");
    const price = await app.waitForSelector(PRICE);
    await price.click();
    await price.sendKeys(Key.chord(Key.CONTROL, "a"));
    await price.sendKeys(Key.chord(Key.CONTROL, "v"));
    assert.equal(await app.executeScript(`return document.querySelector(arguments[0]).value`, PRICE), "1e308");
    assert.deepEqual(await refused(), ["quantity", "unit-price"]);
    let shown = await amounts();
    assert.equal(shown.strange, false, "no Infinity or NaN on the page");
    assert.equal(shown.editor.Total, "R 0.00");
    assert.equal(shown.form.Total, "R 0.00");
    assert.equal(shown.line, "R 0.00");
    // The save is refused: the web view stops the submit at the first refused field.
    await app.clickByText("Create Invoice", { exact: true });
    await waitUntil(() =>
      app.executeScript("return document.activeElement === document.querySelector(arguments[0])", QUANTITY), { message: "the refused quantity to take the focus" });
    assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM invoices"), [{ n: 0 }]);

    // Each figure readable, their product beyond a hundred million: both refused.
    await typeOver(app, QUANTITY, "20000");
    await typeOver(app, PRICE, "10000");
    assert.deepEqual(await refused(), ["quantity", "unit-price"]);
    shown = await amounts();
    assert.deepEqual([shown.strange, shown.editor.Total, shown.line], [false, "R 0.00", "R 0.00"]);

    // Mended, it counts and saves, to the cent on the detail page.
    await typeOver(app, PRICE, "1000.01");
    assert.deepEqual(await refused(), []);
    shown = await amounts();
    assert.deepEqual([shown.editor.Total, shown.form.Total, shown.line], ["R 23,000,230.00", "R 23,000,230.00", "R 23,000,230.00"]);
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    // The detail page's box, once it has replaced the form's (the form's has no "Total Due").
    const detail = await waitUntil(async () => {
      const rows = Object.fromEntries(await totalsBox(app, '[data-totals="document"]'));
      return rows["Total Due"] === undefined ? null : rows;
    }, { message: "the detail page's totals" });
    assert.equal(detail["Total Due"], "R 23,000,230.00");
    assert.equal(await app.executeScript(`return /Infinity|NaN/.test(document.body.innerText)`), false);
  }));

test("with a space and a decimal comma, amounts typed as they are shown are read, stored and totalled", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sql("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ','");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.goto("/invoices/new");
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await app.clickByText("Add Line Item", { exact: true });
    const second = '[data-line-index="1"]';
    await app.waitForSelector(`${second} [data-col="unit-price"]`);

    // Typed key by key: "18," and "1 01" on the way are no harm. 18,50 plus its VAT of
    // 2,775, to the cent 2,78, is 21,28; with 1 018,50 and its VAT of 152,78 the total is
    // 1 192,56, the sum of the rounded amounts.
    const lineTotal = `${LINE} [data-col="total"]`;
    const { focused, left } = await typeCase(app, PRICE, lineTotal, { keys: ["18,50"] });
    assert.deepEqual(focused, { text: "18,50", unreadable: false, focused: true, amount: "R 21,28" });
    assert.deepEqual(left, { text: "18,50", unreadable: false, focused: false, amount: "R 21,28" });
    await typeOver(app, `${second} [data-col="unit-price"]`, "1 018,50");
    await waitUntil(async () =>
      (await app.executeScript("return document.querySelector(arguments[0]).textContent", `${second} [data-col="total"]`)) === "R 1 171,28", { message: "the second line's total" });
    for (const [line, description] of [[LINE, "Half day"], [second, "Licence"]]) {
      await typeOver(app, `${line} [data-col="description"]`, description);
    }
    const totals = '[data-totals="editor"]';
    assert.deepEqual((await totalsBox(app, totals)).at(-1), ["Total", "R 1 192,56"]);

    // No number in either form: kept as typed, counted as 0, and the web view refuses the
    // form, pointing at the field.
    await typeOver(app, PRICE, "18,5,0");
    await app.clickByText("Create Invoice", { exact: true });
    await waitUntil(() =>
      app.executeScript("return document.activeElement === document.querySelector(arguments[0])", PRICE), { message: "the refused price to take the focus" });
    assert.deepEqual(await fieldState(app, PRICE, lineTotal), { text: "18,5,0", unreadable: true, focused: true, amount: "R 0,00" });
    assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM invoices"), [{ n: 0 }]);

    await typeOver(app, PRICE, "18,50");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.deepEqual(await app.sql("SELECT item_description, unit_price FROM line_items ORDER BY sort_order"), [
      { item_description: "Half day", unit_price: 18.5 },
      { item_description: "Licence", unit_price: 1018.5 },
    ]);
    // The detail page the save opens shows the same total.
    await waitUntil(async () =>
      isDeepStrictEqual((await totalsBox(app, '[data-totals="document"]')).at(-1), ["Total Due", "R 1 192,56"]), { message: "the detail page's total" });
  }));

/** Resizes the window over WebDriver and waits until the page has the new width. */
async function resizeWindow(app, width, height) {
  await app.driver.manage().window().setRect({ width, height });
  await waitUntil(async () => {
    const inner = await app.executeScript("return [window.innerWidth, window.innerHeight]");
    return Math.abs(inner[0] - width) <= 16 && Math.abs(inner[1] - height) <= 64;
  }, { message: `the page ${width} px wide` });
}

// Every control of the form, the line editor's column heads and the totals boxes: each
// brought into view by scrolling, then its box must lie in the window, be wide enough to
// use, and be what is drawn at its centre; and no two of them overlap where they are seen.
const LAYOUT_PROBLEMS = `
const form = document.querySelector("form");
const controls = [...form.querySelectorAll('input, textarea, button, [role="combobox"]')]
  .filter((el) => el.getClientRects().length > 0);
// The column heads over the lines, or in a narrow editor each field's own label.
const heads = [...document.querySelectorAll("[data-column-heads] > span, [data-cell-label]")]
  .filter((el) => el.textContent && el.getClientRects().length > 0);
const boxes = [...document.querySelectorAll("[data-totals]")];
const name = (el) => el.getAttribute("aria-label") || el.id || el.dataset.col || el.dataset.totals
  || el.textContent.trim().slice(0, 24) || el.tagName;
const minWidth = (el) => el.dataset.col === "description" ? 120 : el.tagName === "TEXTAREA" ? 120
  : el.getAttribute("role") === "combobox" ? 100 : el.tagName === "INPUT" ? 44 : 20;
const problems = [];
for (const el of [...controls, ...heads, ...boxes]) {
  el.scrollIntoView({ block: "center", inline: "center" });
  const r = el.getBoundingClientRect();
  if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
    problems.push(name(el) + " outside the window " + JSON.stringify([r.left, r.top, r.right, r.bottom]));
  if (controls.includes(el) && r.width < minWidth(el)) problems.push(name(el) + " only " + r.width + " px wide");
  if (heads.includes(el) && el.scrollWidth > el.clientWidth + 1) problems.push("column head " + name(el) + " overflows");
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  if (!hit || !(el.contains(hit) || hit.contains(el))) problems.push(name(el) + " covered by " + (hit ? hit.outerHTML.slice(0, 80) : "nothing"));
}
// Where each is seen: its box cut by every scrolling ancestor and the window.
const seen = (el) => {
  let r = el.getBoundingClientRect();
  let box = { l: r.left, t: r.top, r: r.right, b: r.bottom };
  for (let a = el.parentElement; a; a = a.parentElement) {
    if (getComputedStyle(a).overflow === "visible") continue;
    const c = a.getBoundingClientRect();
    box = { l: Math.max(box.l, c.left), t: Math.max(box.t, c.top), r: Math.min(box.r, c.right), b: Math.min(box.b, c.bottom) };
  }
  return { l: Math.max(box.l, 0), t: Math.max(box.t, 0), r: Math.min(box.r, innerWidth), b: Math.min(box.b, innerHeight) };
};
const all = [...controls, ...heads];
const scrollers = [document.querySelector("main"), ...form.querySelectorAll("*")]
  .filter((el) => el.scrollHeight > el.clientHeight || el.scrollWidth > el.clientWidth)
  .filter((el) => getComputedStyle(el).overflow !== "visible");
for (const position of [0, 1e6]) {
  {
    for (const scroller of scrollers) {
      scroller.scrollTop = position;
      scroller.scrollLeft = position;
    }
    const seenBoxes = all.map(seen);
    for (let i = 0; i < all.length; i++) for (let j = i + 1; j < all.length; j++) {
      if (all[i].contains(all[j]) || all[j].contains(all[i])) continue;
      const a = seenBoxes[i], b = seenBoxes[j];
      const w = Math.min(a.r, b.r) - Math.max(a.l, b.l), h = Math.min(a.b, b.b) - Math.max(a.t, b.t);
      if (w > 1 && h > 1) problems.push(name(all[i]) + " overlaps " + name(all[j]));
    }
  }
}
return [...new Set(problems)];`;

const LONG_NAME = "Khumalo".repeat(715).slice(0, 5000);

for (const [width, height] of [[800, 600], [1024, 768]]) {
  test(`at ${width} × ${height} the invoice form is usable and a 5,000-character name leaves the list's columns on screen`, TIMEOUT, (t) =>
    withApp(t, async (app) => {
      await app.goto("/");
      await seedContact(app, "c-acme", "Acme Trading");
      await app.sql("INSERT INTO contacts (id, display_name, company_name, email, role, created_at, updated_at) VALUES ('c-long', ?, ?, ?, 'client', ?, ?)", [
        LONG_NAME, LONG_NAME, `${LONG_NAME}@example.test`, STAMP, STAMP,
      ]);
      await app.sql(
        "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
          "VALUES ('i-long', 'INV-0042', 'sent', '2026-02-01', '2026-03-03', 'c-long', ?, ?)",
        [STAMP, STAMP],
      );
      await app.sql(
        "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
          "VALUES ('l-long', 'i-long', 'Work', 1, 1234.5, 0, 0, ?)",
        [STAMP],
      );
      await resizeWindow(app, width, height);

      await app.goto("/invoices/new");
      await app.waitForSelector(PRICE);
      await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
      await app.clickByText("Add Line Item", { exact: true });
      await app.waitForSelector('[data-line-index="1"]');
      assert.deepEqual(await app.executeScript(LAYOUT_PROBLEMS), []);

      // The list: the long name is cut, shown whole on hover, and the amounts stay in view.
      const onScreen = `
        const cell = document.querySelector(arguments[0]);
        const r = cell.getBoundingClientRect();
        return r.left >= 0 && r.right <= innerWidth && r.width > 0 && r.height < 60;`;
      await app.goto("/invoices");
      await app.waitForText("INV-0042");
      assert.equal(await app.executeScript(onScreen, '[data-invoice-id="i-long"] [data-col="total"]'), true, "Total on screen");
      assert.equal(await app.executeScript(onScreen, '[data-invoice-id="i-long"] td:nth-child(4)'), true, "Due on screen, one line");
      assert.equal(await app.executeScript(`return document.querySelector('[data-invoice-id="i-long"] td:nth-child(2)').title`), LONG_NAME);

      await app.goto("/customers");
      await app.waitForText("Acme Trading");
      assert.equal(await app.executeScript(onScreen, '[data-contact-id="c-long"] td:last-child'), true, "Role on screen");
    }));
}

test("at the default size the invoice form keeps its one-row header and unscrolled lines, the lists their padding", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/invoices/new");
    await app.waitForSelector(PRICE);
    const layout = await app.executeScript(`
      const top = (id) => document.getElementById(id).getBoundingClientRect().top;
      const lines = document.querySelector("[data-lines]");
      return { oneRow: top("invoice-number") === top("invoice-due-date"), scrolls: lines.scrollWidth > lines.clientWidth,
               description: document.querySelector('[data-col="description"]').getBoundingClientRect().width };`);
    assert.equal(layout.oneRow, true);
    assert.equal(layout.scrolls, false);
    assert.ok(layout.description > 200, `description ${layout.description} px`);

    // The lists keep their cell padding.
    await seedContact(app, "c-acme", "Acme Trading");
    await app.goto("/customers");
    await app.waitForText("Acme Trading");
    assert.equal(await app.executeScript("return getComputedStyle(document.querySelector('tr[data-contact-id] td')).paddingLeft"), "16px");
  }));

test("list rows take the focus in order and open with Enter", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    for (const [id, number] of [["i-1", "INV-0001"], ["i-2", "INV-0002"]]) {
      await app.sql(
        "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, 'draft', '2026-02-01', '2026-03-03', 'c-acme', ?, ?)",
        [id, number, STAMP, STAMP],
      );
    }
    const focusedRow = () =>
      app.executeScript(`const row = document.activeElement.closest("tr");
        return row && { id: row.dataset.invoiceId || row.dataset.contactId, outline: getComputedStyle(row).outlineStyle };`);
    /** Presses Tab until a row has the focus; returns it. */
    async function tabToRow() {
      for (let presses = 0; presses < 40; presses++) {
        await app.driver.actions().sendKeys(Key.TAB).perform();
        const row = await focusedRow();
        if (row?.id) return row;
      }
      throw new Error("Tab never reached a row");
    }

    await app.goto("/invoices");
    await app.waitForText("INV-0002");
    const rowIds = await app.executeScript("return [...document.querySelectorAll('tr[data-invoice-id]')].map((r) => r.dataset.invoiceId)");
    const first = await tabToRow();
    assert.equal(first.id, rowIds[0]);
    assert.notEqual(first.outline, "none", "a visible focus ring");
    await app.driver.actions().sendKeys(Key.TAB).perform();
    assert.equal((await focusedRow())?.id, rowIds[1]);
    await app.driver.actions().sendKeys(Key.ENTER).perform();
    await waitUntil(async () => (await app.route()) === `/invoices/${rowIds[1]}`, { message: "the invoice's detail page" });
    await app.waitForText("Total Due");

    await app.goto("/customers");
    await app.waitForText("Acme Trading");
    assert.equal((await tabToRow()).id, "c-acme");
    await app.driver.actions().sendKeys(Key.ENTER).perform();
    await waitUntil(async () => (await app.route()) === "/customers/c-acme", { message: "the customer's detail page" });
  }));

// A key typed into one line of a long invoice once cost in proportion to its lines, and
// at 12 keys a second the page fell behind the keys. Every key must arrive, the totals
// follow, and the save keeps every line.
test("a 300-line invoice keeps every key typed at 12 keys a second into a line, and saves every line", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const LINES = 300;
    const MIDDLE = 150;
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.sql(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
        "VALUES ('i-long', 'INV-0300', 'draft', '2026-02-01', '2026-03-03', 'c-acme', ?, ?)",
      [STAMP, STAMP],
    );
    // 300 lines of 1 × 10.00 at 15 %: 11.50 each.
    await app.sql(
      "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < ? - 1) " +
        "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
        "SELECT 'l-' || k, 'i-long', 'Item ' || k, 1, 10, 15, k, ? FROM n",
      [LINES, STAMP],
    );
    await app.goto("/invoices/i-long/edit");
    const line = `[data-line-index="${MIDDLE}"]`;
    await waitUntil(() => app.executeScript("return document.querySelectorAll('[data-line-index]').length === arguments[0]", LINES),
      { message: "the form's 300 lines" });
    await focusWindow(app.mainWindow);
    await app.executeScript("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })", line);

    const typed = " kiln dried, planed all round";
    const shown = () => app.executeScript(
      `const line = document.querySelector(arguments[0]);
       return { description: line.querySelector('[data-col="description"]').value, quantity: line.querySelector('[data-col="quantity"]').value,
                lineTotal: line.querySelector('[data-col="total"]').textContent.trim(),
                total: document.querySelector('[data-totals="document"] [data-total="Total"]').lastElementChild.textContent.trim() };`,
      line);
    let now;
    const untilShown = (expected) =>
      waitUntil(async () => isDeepStrictEqual((now = await shown()), expected), { message: () => `the line shows ${JSON.stringify(now)}` });
    // Each text is checked before the next field is clicked: the engine delivers a click
    // ahead of keys it still holds, which then land in the field clicked.
    await clickAtCentre(app, `${line} [data-col="description"]`, { keys: ["End"], type: typed });
    await untilShown({ description: `Item ${MIDDLE}${typed}`, quantity: "1", lineTotal: "R 11.50", total: "R 3,450.00" });
    await clickAtCentre(app, `${line} [data-col="quantity"]`, { keys: ["ctrl+a"], type: "1234.5" });
    // Line 150: 1,234.5 × 10.00 = 12,345.00 and its VAT 1,851.75; the other 299: 3,438.50.
    const expected = { description: `Item ${MIDDLE}${typed}`, quantity: "1234.5", lineTotal: "R 14,196.75", total: "R 17,635.25" };
    await untilShown(expected);

    await app.clickByText("Save Changes", { exact: true });
    await app.waitForRoute("/invoices/i-long", { timeout: 30000 });
    assert.deepEqual(
      await app.sql("SELECT COUNT(*) AS n, SUM(quantity) AS quantities FROM line_items WHERE invoice_id = 'i-long'"),
      [{ n: LINES, quantities: LINES - 1 + 1234.5 }],
    );
    assert.deepEqual(
      await app.sql("SELECT item_description, quantity FROM line_items WHERE invoice_id = 'i-long' AND sort_order = ?", [MIDDLE]),
      [{ item_description: expected.description, quantity: 1234.5 }],
    );
  }));
